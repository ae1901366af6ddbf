/*
 * Reads a whole sound file into memory and asks a decoder for its duration; a zero duration counts
 * as broken, so a non-null handle has a positive one.
 */
#include "platform/audio/sound.h"

#include "platform/audio/decoder.h"
#include "platform/system/files.h"
#include "platform/system/trace.h"

SoundHandle loadSound(const Path& file) {
  auto bytes = gFiles->read(file);
  const Milliseconds duration = bytes ? Decoder(*bytes).duration() : 0;
  if (duration <= 0) {
    traceBadResource("{} sound: {}", bytes ? "Broken" : "Missing", file.name);
    return nullptr;
  }
  return std::make_shared<Sound>(file.name, std::move(*bytes), duration);
}
