/*
 * Streams one sound through an OpenAL source using a small ring of buffers. `play` marks every
 * buffer spare, and `feed` takes back the heard ones, refills them through `queuePieces` and
 * `decode`, and restarts the source if needed. `feed` has to be called again before the queue runs
 * out, or the sound has a gap.
 */
#include "platform/audio/voice.h"

#include <AL/al.h>
#include <AL/alext.h>

#include "platform/system/trace.h"

namespace {

/// The share of a mono sound that OpenAL gives to each of two speakers.
constexpr float kMonoGain = 0.6f;

}  // namespace

Voice::Voice() {
  alGenSources(1, &pSource);
  alGenBuffers(kPieces, pBuffers.data());
  // OpenAL caps a source's gain at 1 by default, which would undo the mono correction: full volume
  // needs 1 / 0.6, about 1.67.
  alSourcef(pSource, AL_MAX_GAIN, 1 / kMonoGain);
}

Voice::~Voice() {
  // The source goes first, because OpenAL refuses to delete buffers that are still queued on one.
  alDeleteSources(1, &pSource);
  alDeleteBuffers(kPieces, pBuffers.data());
}

void Voice::play(const SoundHandle& sound, int loops) {
  stop();
  pSound = sound;
  pDecoder.emplace(pSound->bytes);
  if (pDecoder->channels() != 1 && pDecoder->channels() != 2) {
    traceBadResource("Sound is neither mono nor stereo: {}", pSound->name);
    return stop();
  }
  pLoopsLeft = loops;
  pPaused = false;
  pSpare.assign(pBuffers.begin(), pBuffers.end());
  // The gain depends on the channel count, so it is set again for each new decoder.
  setVolume(pVolume);
  feed();
}

void Voice::stop() {
  // Not merely stopped: a stopped source counts whatever is queued on it as heard.
  alSourceRewind(pSource);
  // Detaching empties the whole queue, which OpenAL allows only on a source that is not playing or
  // paused.
  alSourcei(pSource, AL_BUFFER, AL_NONE);
  pDecoder.reset();
  pSound.reset();
}

void Voice::setPaused(bool paused) {
  pPaused = paused;
  paused ? alSourcePause(pSource) : feed();
}

void Voice::setVolume(float volume) {
  pVolume = volume;
  const bool mono = pDecoder && pDecoder->channels() == 1;
  alSourcef(pSource, AL_GAIN, mono ? volume / kMonoGain : volume);
}

void Voice::feed() {
  if (!sounding()) return;
  for (int heard = ask(AL_BUFFERS_PROCESSED); heard > 0; --heard) {
    alSourceUnqueueBuffers(pSource, 1, &pSpare.emplace_back());
  }
  queuePieces();
  // All buffers are still spare after refilling, so everything was heard and the decoder has no
  // more.
  if (pSpare.size() == kPieces) return stop();
  // Also after the queue has run dry.
  if (ask(AL_SOURCE_STATE) != AL_PLAYING) alSourcePlay(pSource);
}

int Voice::ask(int property) const {
  ALint value = 0;
  alGetSourcei(pSource, property, &value);
  return value;
}

void Voice::queuePieces() {
  const ALenum format =
      pDecoder->channels() == 1 ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32;
  std::vector<float> piece;
  for (; !pSpare.empty(); pSpare.pop_back()) {
    // A tenth of a second: 44,100 Hz stereo gives 4,410 * 2 = 8,820 floats.
    piece.resize(pDecoder->sampleRate() / kPiecesPerSecond * pDecoder->channels());
    const auto bytes = static_cast<ALsizei>(decode(piece) * sizeof(float));
    if (bytes == 0) return;
    alBufferData(pSpare.back(), format, piece.data(), bytes, pDecoder->sampleRate());
    alSourceQueueBuffers(pSource, 1, &pSpare.back());
  }
}

std::size_t Voice::decode(std::span<float> samples) {
  std::size_t filled = pDecoder->read(samples);
  while (filled < samples.size() && pLoopsLeft != 0) {
    if (pLoopsLeft != kForever) --pLoopsLeft;
    pDecoder->rewind();
    const std::size_t more = pDecoder->read(samples.subspan(filled));
    // A sound that yields nothing even from its start would otherwise keep an endless loop
    // spinning here.
    if (more == 0) pLoopsLeft = 0;
    filled += more;
  }
  return filled;
}
