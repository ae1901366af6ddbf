#pragma once

#include "platform/audio/sound.h"

/// Makes the channels heard. It only follows orders: `Audio` keeps the state and the time.
/// Channels are numbered from 1 to `Audio::kChannels`.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;

  /// Replaces what the channel has. `loops` is as for `Audio::play`.
  virtual void play(int channel, const SoundHandle& sound, int loops) = 0;
  virtual void stop(int channel) = 0;
  virtual void setPaused(int channel, bool paused) = 0;
  virtual void setVolume(int channel, float volume) = 0;
  /// Called once in every step.
  virtual void step() = 0;
};
