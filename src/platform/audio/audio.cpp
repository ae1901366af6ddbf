/*
 * Keeps the state of the sound channels and counts down the time each sound has left, while an
 * optional output is told what to make heard. `play` fills a channel, `step` runs it down, and
 * both a natural finish and `stop` go through `end`. That frees the channel at once but only
 * queues the completion, which `step` calls.
 */
#include "platform/audio/audio.h"

#include <limits>
#include <utility>

Audio* gAudio = nullptr;

int Audio::freeChannel() const {
  for (int channel = pReserved + 1; channel <= kChannels; ++channel) {
    if (!active(channel)) return channel;
  }
  return 0;
}

int Audio::play(const SoundHandle& sound, PlayOptions options) {
  const int channel = options.channel != 0 ? options.channel : freeChannel();
  if (!sound || !exists(channel) || active(channel)) return 0;
  const int loops = std::max(options.loops, kForever);
  pChannels[channel].sound = sound;
  pChannels[channel].paused = false;
  // Two loops of a 1000 ms sound leave 3000 ms. Infinity stays infinity however much `step`
  // subtracts.
  pChannels[channel].left =
      loops == kForever ? std::numeric_limits<double>::infinity() : sound->duration * (loops + 1.0);
  if (pOutput) pOutput->play(channel, sound, loops);
  // The output pauses, as the app is suspended, while the channel's own flag stays false and lets
  // the sound go on afterwards.
  if (pSuspended) setPaused(channel, false);
  pStarted.emit(channel);
  return channel;
}

int Audio::play(const SoundHandle& sound, PlayOptions options, Scope& scope,
                Completion completion) {
  const int channel = play(sound, options);
  if (channel == 0) return 0;
  pChannels[channel].completion = std::make_shared<CallbackJob<Completion>>(std::move(completion));
  scope.adopt(pChannels[channel].completion);
  return channel;
}

void Audio::stop(int channel) {
  if (!active(channel)) return;
  if (pOutput) pOutput->stop(channel);
  end(channel, false);
}

void Audio::stopAll() {
  for (int channel = 1; channel <= kChannels; ++channel) stop(channel);
}

void Audio::setPaused(int channel, bool paused) {
  if (!active(channel)) return;
  pChannels[channel].paused = paused;
  if (pOutput) pOutput->setPaused(channel, paused || pSuspended);
}

void Audio::setSuspended(bool suspended) {
  pSuspended = suspended;
  // Sends each flag again unchanged; `setPaused` mixes in the suspension, so a sound paused by
  // itself stays paused afterwards.
  for (int channel = 1; channel <= kChannels; ++channel)
    setPaused(channel, pChannels[channel].paused);
}

void Audio::setVolume(int channel, float volume) {
  if (!exists(channel)) return;
  pChannels[channel].volume = std::clamp(volume, 0.f, 1.f);
  if (pOutput) pOutput->setVolume(channel, pChannels[channel].volume);
}

float Audio::volume(int channel) const { return exists(channel) ? pChannels[channel].volume : 0; }

SoundHandle Audio::soundOn(int channel) const {
  return exists(channel) ? pChannels[channel].sound : nullptr;
}

void Audio::end(int channel, bool completed) {
  SoundEnd ending{channel, std::exchange(pChannels[channel].sound, nullptr), completed};
  if (auto job = std::exchange(pChannels[channel].completion, nullptr)) {
    pEnded.emplace_back(std::move(job), std::move(ending));
  }
}

void Audio::step() {
  if (pOutput) pOutput->step();
  for (int channel = 1; channel <= kChannels; ++channel) {
    if (!playing(channel) || pSuspended) continue;
    pChannels[channel].left -= kStepTime;
    // The tolerance absorbs rounding from repeated subtraction, which could otherwise cost an
    // extra step.
    if (pChannels[channel].left < 1e-4) end(channel, true);
  }
  // Takes the list away first, so sounds that a callback stops wait for the next step instead of
  // changing the list being walked.
  for (const auto& [job, ending] : std::exchange(pEnded, {})) {
    if (job->live()) job->callback(ending);
  }
}
