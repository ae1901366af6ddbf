#pragma once

#include "platform/desktop/desktop.h"

/// Stands in for the camera and for other programs, and notes what was asked of them.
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

  int photosAskedFor = 0;
  std::vector<Bitmap> saved;
  std::vector<Mail> mails;
  std::vector<std::string> links;

  bool hasCamera() const override { return camera.status != Status::Unavailable; }
  bool hasPhotoLibrary() const override { return library.status != Status::Unavailable; }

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
