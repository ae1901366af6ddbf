#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/time/clock.h"

struct sf_private_tag;

/// Reads the samples out of an MP3, Ogg or WAV file that lies in memory and outlives the decoder.
/// A broken file has no duration and no samples.
class Decoder {
 public:
  explicit Decoder(std::string_view file);
  ~Decoder();
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  int channels() const { return pChannels; }
  int sampleRate() const { return pSampleRate; }
  Milliseconds duration() const { return pDuration; }

  /// Fills `samples`, channels interleaved, and gives how many it filled; fewer at the file's end.
  std::size_t read(std::span<float> samples);
  void rewind();

 private:
  struct Callbacks;

  std::string_view pFile;
  std::int64_t pPosition = 0;
  sf_private_tag* pOpened = nullptr;
  int pChannels = 0;
  int pSampleRate = 0;
  Milliseconds pDuration = 0;
};
