/*
 * Encodes samples by letting libsndfile write into a growing string instead of a file.
 * `encodeSound` picks the format from the name, writes all samples at once and moves the string
 * out after closing. The callbacks share the position in `Memory`, which has to stay in place
 * while the file is open.
 */
#include "platform/audio/encoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdio>

namespace {

struct Memory {
  std::string bytes;
  sf_count_t position = 0;

  static Memory& of(void* memory) { return *static_cast<Memory*>(memory); }
  static sf_count_t length(void* memory) { return std::ssize(of(memory).bytes); }
  static sf_count_t tell(void* memory) { return of(memory).position; }

  static sf_count_t seek(sf_count_t offset, int whence, void* memory) {
    const sf_count_t from = whence == SEEK_SET   ? 0
                            : whence == SEEK_CUR ? tell(memory)
                                                 : length(memory);
    return of(memory).position = std::max<sf_count_t>(from + offset, 0);
  }

  static sf_count_t read(void* into, sf_count_t count, void* memory) {
    Memory& self = of(memory);
    const auto copied = self.bytes.copy(static_cast<char*>(into), count, self.position);
    self.position += static_cast<sf_count_t>(copied);
    return static_cast<sf_count_t>(copied);
  }

  static sf_count_t write(const void* from, sf_count_t count, void* memory) {
    Memory& self = of(memory);
    const auto end = static_cast<std::size_t>(self.position + count);
    // Grows only for what passes the end: with 10 bytes, 4 written at 8 make it 12, while 4
    // written at 0 replace bytes in place, as when a header is rewritten.
    if (self.bytes.size() < end) self.bytes.resize(end);
    std::copy_n(static_cast<const char*>(from), count, self.bytes.begin() + self.position);
    self.position += count;
    return count;
  }
};

// Case counts: "take.AIF" becomes a WAV.
bool isAiff(const std::string& name) { return name.ends_with(".aif") || name.ends_with(".aiff"); }

}  // namespace

std::optional<std::string> encodeSound(std::span<const float> samples, int sampleRate,
                                       const std::string& fileName) {
  SF_VIRTUAL_IO access{Memory::length, Memory::seek, Memory::read, Memory::write, Memory::tell};
  SF_INFO info{.samplerate = sampleRate,
               .channels = 1,
               .format = (isAiff(fileName) ? SF_FORMAT_AIFF : SF_FORMAT_WAV) | SF_FORMAT_PCM_16};
  Memory memory;
  SNDFILE* file = sf_open_virtual(&access, SFM_WRITE, &info, &memory);
  if (!file) return std::nullopt;
  const bool written =
      sf_write_float(file, samples.data(), std::ssize(samples)) == std::ssize(samples);
  // Closing completes the header through the callbacks, so it has to come before the bytes are
  // taken, and it is due even when the write fell short.
  sf_close(file);
  if (!written) return std::nullopt;
  return std::move(memory.bytes);
}
