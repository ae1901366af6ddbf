/*
 * Records sound from OpenAL's default capture device into memory and writes it as a file at the
 * end. Each `listen` moves what the device has gathered into `pHeard`; `stop` does so a last time,
 * closes the device, then encodes and saves.
 */
#include "platform/desktop/microphone.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <vector>

#include "platform/audio/encoder.h"
#include "platform/system/files.h"
#include "platform/system/trace.h"

namespace {

constexpr int kRate = 44100;
/// What the device keeps between two steps, with room to spare for a slow one.
constexpr int kBufferedSamples = kRate / 2;

class MicrophoneRecording final : public Recording {
 public:
  MicrophoneRecording(ALCdevice* device, Path file) : pDevice(device), pFile(std::move(file)) {
    alcCaptureStart(pDevice);
  }

  ~MicrophoneRecording() override { close(); }

  void listen() override {
    // The device is null once closed, so a late call does nothing.
    if (!pDevice) return;
    ALCint available = 0;
    alcGetIntegerv(pDevice, ALC_CAPTURE_SAMPLES, 1, &available);
    if (available <= 0) return;
    std::vector<ALshort> samples(available);
    alcCaptureSamples(pDevice, samples.data(), available);
    // Scales 16 bits to the range from -1 to just below 1: 16384 becomes 0.5.
    for (const ALshort sample : samples) pHeard.push_back(sample / 32768.f);
  }

  bool stop() override {
    // This must come before `close`, which discards whatever the device still holds.
    listen();
    close();
    const auto bytes = encodeSound(pHeard, kRate, pFile.name);
    if (!bytes) return false;
    const Outcome written = gFiles->write(pFile, *bytes);
    if (!written) trace("The recording could not be kept: {}", *written.error);
    return static_cast<bool>(written);
  }

 private:
  void close() {
    if (!pDevice) return;
    alcCaptureStop(pDevice);
    alcCaptureCloseDevice(pDevice);
    pDevice = nullptr;
  }

  ALCdevice* pDevice;
  Path pFile;
  std::vector<float> pHeard;
};

}  // namespace

namespace microphone {

bool present() {
  const ALCchar* devices = alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER);
  return devices && *devices;
}

std::unique_ptr<Recording> record(const Path& file) {
  // The buffer holds half a second, so `listen` must come round more often than that or sound is
  // lost.
  ALCdevice* device = alcCaptureOpenDevice(nullptr, kRate, AL_FORMAT_MONO16, kBufferedSamples);
  if (!device) return nullptr;
  return std::make_unique<MicrophoneRecording>(device, file);
}

}  // namespace microphone
