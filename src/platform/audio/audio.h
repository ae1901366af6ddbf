#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/audiooutput.h"
#include "platform/audio/sound.h"
#include "platform/time/scope.h"

struct PlayOptions {
  /// 0 is any free channel that is not reserved.
  int channel = 0;
  /// How many more times it plays after the first; may be `kForever`.
  int loops = 0;
};

struct SoundEnd {
  int channel;
  SoundHandle sound;
  /// False when it was stopped.
  bool completed;
};

/// Numbered channels that each play one sound at a time. They run on the app's clock, so sounds
/// end on time whether or not anything can be heard. Orders for a channel that does not exist,
/// such as the 0 of a failed `play`, are ignored.
class Audio {
 public:
  static constexpr int kChannels = 32;
  using Completion = std::function<void(const SoundEnd&)>;

  /// Without an output there is silence.
  explicit Audio(AudioOutput* output) : pOutput(output) {}
  ~Audio() { stopAll(); }

  /// Keeps channels 1 to `count` for sounds that ask for them by number.
  void reserveChannels(int count) { pReserved = count; }

  /// Gives the channel, or 0 when the sound is null or the channel is taken.
  int play(const SoundHandle& sound, PlayOptions options = {});
  /// `completion` runs in a later step, when the sound has ended or has been stopped.
  int play(const SoundHandle& sound, PlayOptions options, Scope& scope, Completion completion);

  void stop(int channel);
  void stopAll();
  void pause(int channel) { setPaused(channel, true); }
  void resume(int channel) { setPaused(channel, false); }

  /// From 0 to 1. It stays with the channel from sound to sound.
  void setVolume(int channel, float volume);
  float volume(int channel) const;

  /// What the channel has, playing or paused; else null.
  SoundHandle soundOn(int channel) const;
  bool active(int channel) const { return soundOn(channel) != nullptr; }
  bool playing(int channel) const { return active(channel) && !pChannels[channel].paused; }

  /// Emitted with the channel whenever a sound starts.
  Signal<void(int)>& started() { return pStarted; }

  /// While the app is suspended nothing is heard, and the channels keep their state.
  void setSuspended(bool suspended);
  void step();

 private:
  using CompletionJob = std::shared_ptr<CallbackJob<Completion>>;

  struct Channel {
    SoundHandle sound;
    Milliseconds left = 0;
    bool paused = false;
    float volume = 1;
    CompletionJob completion;
  };

  static bool exists(int channel) { return channel >= 1 && channel <= kChannels; }
  int freeChannel() const;
  void setPaused(int channel, bool paused);
  void end(int channel, bool completed);

  AudioOutput* pOutput;
  /// The first is not used.
  std::array<Channel, kChannels + 1> pChannels;
  int pReserved = 0;
  bool pSuspended = false;
  std::vector<std::pair<CompletionJob, SoundEnd>> pEnded;
  Signal<void(int)> pStarted;
};

extern Audio* gAudio;
