#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/audio/audiooutput.h"

class Voice;

/// Plays the channels through OpenAL. There can be one at a time.
class OpenAlOutput final : public AudioOutput {
 public:
  static constexpr int kLoopbackRate = 44'100;

  /// The machine's default sound device. Null, without a word, when it has none.
  static std::unique_ptr<OpenAlOutput> openDefault();
  /// A device that is not heard, and moves on only when it is asked to `render`.
  static std::unique_ptr<OpenAlOutput> openLoopback();
  ~OpenAlOutput() override;

  void play(int channel, const SoundHandle& sound, int loops) override;
  void stop(int channel) override;
  void setPaused(int channel, bool paused) override;
  void setVolume(int channel, float volume) override;
  void step() override;

  /// For a loopback device: mixes the next samples, left and right in turn.
  void render(std::span<float> samples);

 private:
  struct Device;

  explicit OpenAlOutput(std::unique_ptr<Device> device);

  Voice& voice(int channel) { return *pVoices.at(channel - 1); }
  void wake();

  std::unique_ptr<Device> pDevice;
  std::vector<std::unique_ptr<Voice>> pVoices;
  int pSilentSteps = 0;
};
