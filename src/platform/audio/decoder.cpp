/*
 * Lets libsndfile read a sound file straight from memory. The callbacks stand in for file access
 * and share one position in the decoder, whose address they get at opening. Without an opened
 * file, `read` gives 0 and `rewind` does nothing.
 */
#include "platform/audio/decoder.h"

#include <sndfile.h>

#include <cstdio>

struct Decoder::Callbacks {
  static Decoder& self(void* decoder) { return *static_cast<Decoder*>(decoder); }
  static sf_count_t length(void* decoder) { return std::ssize(self(decoder).pFile); }
  static sf_count_t tell(void* decoder) { return self(decoder).pPosition; }

  static sf_count_t seek(sf_count_t offset, int whence, void* decoder) {
    const sf_count_t from = whence == SEEK_SET   ? 0
                            : whence == SEEK_CUR ? tell(decoder)
                                                 : length(decoder);
    // Kept within the file because `std::string_view::copy` throws when it starts past the end; at
    // the end itself it copies 0 bytes, which ends the reading.
    return self(decoder).pPosition = std::clamp<sf_count_t>(from + offset, 0, length(decoder));
  }

  static sf_count_t read(void* into, sf_count_t count, void* decoder) {
    const auto copied = self(decoder).pFile.copy(static_cast<char*>(into), count, tell(decoder));
    self(decoder).pPosition += static_cast<std::int64_t>(copied);
    return static_cast<sf_count_t>(copied);
  }
};

Decoder::Decoder(std::string_view file) : pFile(file) {
  SF_VIRTUAL_IO access{Callbacks::length, Callbacks::seek, Callbacks::read, nullptr,
                       Callbacks::tell};
  SF_INFO info{};
  pOpened = sf_open_virtual(&access, SFM_READ, &info, this);
  if (!pOpened) return;
  pChannels = info.channels;
  pSampleRate = info.samplerate;
  // 44100 frames at 22050 per second give 2000 ms; a frame holds one sample for each channel.
  pDuration = 1000.0 * static_cast<double>(info.frames) / info.samplerate;
}

Decoder::~Decoder() {
  if (pOpened) sf_close(pOpened);
}

std::size_t Decoder::read(std::span<float> samples) {
  return pOpened ? sf_read_float(pOpened, samples.data(), std::ssize(samples)) : 0;
}

void Decoder::rewind() {
  if (pOpened) sf_seek(pOpened, 0, SEEK_SET);
}
