#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "platform/audio/decoder.h"
#include "platform/audio/sound.h"

/// One channel of `OpenAlOutput`: a source of the current context, which is handed its sound a
/// piece at a time, about half a second ahead. Loops are joined while decoding, so they have no
/// seam.
class Voice {
 public:
  Voice();
  ~Voice();
  Voice(const Voice&) = delete;
  Voice& operator=(const Voice&) = delete;

  void play(const SoundHandle& sound, int loops);
  void stop();
  void setPaused(bool paused);
  void setVolume(float volume);

  /// Replaces the pieces that have been heard, and lets go of a sound that is over.
  void feed();
  bool sounding() const { return pSound && !pPaused; }

 private:
  static constexpr int kPieces = 6;
  static constexpr int kPiecesPerSecond = 10;

  int ask(int property) const;
  void queuePieces();
  std::size_t decode(std::span<float> samples);

  unsigned pSource = 0;
  std::array<unsigned, kPieces> pBuffers{};
  /// The buffers that are not in the source's queue.
  std::vector<unsigned> pSpare;
  /// Holds the bytes that the decoder reads.
  SoundHandle pSound;
  std::optional<Decoder> pDecoder;
  int pLoopsLeft = 0;
  bool pPaused = false;
  float pVolume = 1;
};
