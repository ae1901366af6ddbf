#pragma once

#include <cmath>
#include <numbers>

#include "platform/audio/encoder.h"
#include "platform/desktop/desktop.h"
#include "platform/system/files.h"

/// Stands in for the camera and for other programs, and notes what was asked of them.
/// Hears a tone on the app's clock.
class FakeRecording final : public Recording {
 public:
  static constexpr int kRate = 22050;

  FakeRecording(Path file, float hertz)
      : pFile(std::move(file)), pHertz(hertz), pStart(gClock->now()) {}

  void listen() override {}

  bool stop() override {
    std::vector<float> tone(static_cast<std::size_t>((gClock->now() - pStart) * kRate / 1000));
    for (std::size_t i = 0; i < tone.size(); ++i)
      tone[i] = 0.5f * std::sin(2 * std::numbers::pi_v<float> * pHertz * i / kRate);
    const auto bytes = encodeSound(tone, kRate, pFile.name);
    return bytes && gFiles->write(pFile, *bytes);
  }

 private:
  Path pFile;
  float pHertz;
  Milliseconds pStart;
};

class FakeDesktop final : public Desktop {
 public:
  using Status = DesktopReply::Status;

  /// What the camera and the photo library give. `Unavailable` takes the facility away.
  DesktopReply camera{.photo = Bitmap::filled(64, 48, Color::hex(0x59c6f2))};
  DesktopReply library{.photo = Bitmap::filled(48, 64, Color::hex(0x79bb59))};
  /// How saving, mailing and opening a link end.
  Status outcome = Status::Done;
  /// While this is set, no photo arrives.
  bool dawdling = false;
  /// The microphone hears a steady tone of this pitch. Zero takes it away; below zero, it is
  /// there but cannot be opened.
  float microphoneHertz = 330;

  int photosAskedFor = 0;
  std::vector<Bitmap> saved;
  std::vector<Mail> mails;
  std::vector<std::string> links;

  bool hasCamera() const override { return camera.status != Status::Unavailable; }
  bool hasPhotoLibrary() const override { return library.status != Status::Unavailable; }
  bool hasMicrophone() const override { return microphoneHertz != 0; }

  std::unique_ptr<Recording> startRecording(const Path& file) override {
    if (microphoneHertz <= 0) return nullptr;
    return std::make_unique<FakeRecording>(file, microphoneHertz);
  }

 private:
  Errand beginTakingPhoto() override { return deliver(camera); }
  Errand beginPickingPhoto() override { return deliver(library); }
  Errand beginSaving(Bitmap picture) override { return note(saved, std::move(picture)); }
  Errand beginMail(const Mail& mail) override { return note(mails, mail); }
  Errand beginOpening(const std::string& url) override { return note(links, url); }

  Errand deliver(const DesktopReply& reply) {
    ++photosAskedFor;
    return [this, reply] { return dawdling ? std::nullopt : std::optional(reply); };
  }

  template <class T>
  Errand note(std::vector<T>& list, T entry) {
    list.push_back(std::move(entry));
    return replyWith({outcome});
  }
};
