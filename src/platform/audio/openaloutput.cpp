#include "platform/audio/openaloutput.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "platform/audio/audio.h"
#include "platform/audio/voice.h"

namespace {

/// After this long a silence the mixer is stopped, since it costs time even with nothing to mix.
constexpr int kStepsBeforeSleep = 3 * kStepsPerSecond;

/// Shuts the standard error stream while it lives. Every sound system that is tried in vain
/// complains there, and not all of them can be told not to.
class MutedErrors {
 public:
  MutedErrors() {
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (pSaved >= 0) ::dup2(nowhere, STDERR_FILENO);
    ::close(nowhere);
  }
  ~MutedErrors() {
    ::dup2(pSaved, STDERR_FILENO);
    ::close(pSaved);
  }

 private:
  const int pSaved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
};

}  // namespace

struct OpenAlOutput::Device {
  /// Takes over `opened`, which may be null. The attributes end with 0.
  Device(ALCdevice* opened, const ALCint* attributes)
      : device(opened), context(opened ? alcCreateContext(opened, attributes) : nullptr) {
    if (context) alcMakeContextCurrent(context);
  }

  ~Device() {
    if (context) {
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
  }

  static std::unique_ptr<OpenAlOutput> outputOn(ALCdevice* opened, const ALCint* attributes) {
    auto device = std::make_unique<Device>(opened, attributes);
    if (!device->context) return nullptr;
    return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(std::move(device)));
  }

  ALCdevice* const device;
  ALCcontext* const context;
};

std::unique_ptr<OpenAlOutput> OpenAlOutput::openDefault() {
  const MutedErrors muted;
  // Left to itself, OpenAL colours the sound for headphones as if it came from a place.
  const ALCint attributes[] = {ALC_HRTF_SOFT, ALC_FALSE, 0};
  return Device::outputOn(alcOpenDevice(nullptr), attributes);
}

std::unique_ptr<OpenAlOutput> OpenAlOutput::openLoopback() {
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,  //
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_FLOAT_SOFT,  //
                               ALC_FREQUENCY,
                               kLoopbackRate,
                               0};
  return Device::outputOn(alcLoopbackOpenDeviceSOFT(nullptr), attributes);
}

OpenAlOutput::OpenAlOutput(std::unique_ptr<Device> device) : pDevice(std::move(device)) {
  for (int i = 0; i < Audio::kChannels; ++i) pVoices.push_back(std::make_unique<Voice>());
}

OpenAlOutput::~OpenAlOutput() = default;

void OpenAlOutput::play(int channel, const SoundHandle& sound, int loops) {
  wake();
  voice(channel).play(sound, loops);
}

void OpenAlOutput::stop(int channel) { voice(channel).stop(); }

void OpenAlOutput::setPaused(int channel, bool paused) {
  if (!paused) wake();
  voice(channel).setPaused(paused);
}

void OpenAlOutput::setVolume(int channel, float volume) { voice(channel).setVolume(volume); }

void OpenAlOutput::step() {
  for (const auto& voice : pVoices) voice->feed();
  if (pSilentSteps == kStepsBeforeSleep || std::ranges::any_of(pVoices, &Voice::sounding)) return;
  if (++pSilentSteps == kStepsBeforeSleep) alcDevicePauseSOFT(pDevice->device);
}

void OpenAlOutput::wake() {
  if (std::exchange(pSilentSteps, 0) == kStepsBeforeSleep) alcDeviceResumeSOFT(pDevice->device);
}

void OpenAlOutput::render(std::span<float> samples) {
  alcRenderSamplesSOFT(pDevice->device, samples.data(), static_cast<ALCsizei>(samples.size() / 2));
}
