#pragma once

#include <memory>
#include <string>

#include "platform/system/path.h"
#include "platform/time/clock.h"

/// A sound file, as it was when it was loaded.
struct Sound {
  std::string name;
  std::string bytes;
  Milliseconds duration = 0;
};

/// A sound is released when its last holder lets go; a channel holds what it plays.
using SoundHandle = std::shared_ptr<const Sound>;

/// Null, with a trace line, when the file is missing or is no sound.
SoundHandle loadSound(const Path& file);
