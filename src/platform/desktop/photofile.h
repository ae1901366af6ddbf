#pragma once

#include <string>

#include "platform/display/bitmap.h"

// The user's own pictures, outside the app's directories. Both may run on any thread.

/// The photo the right way up, and shrunk if it is larger than any screen needs. Empty when the
/// file is no picture.
Bitmap readPhoto(const std::string& file);

/// Adds a PNG named after the date and time to the folder, which is made if need be. It never
/// replaces another.
[[nodiscard]] bool addPhoto(const Bitmap& picture, const std::string& folder);
