#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/display/bitmap.h"

/// The first Video4Linux device in the folder that streams pictures in a format that we read.
std::optional<std::string> findCamera(const std::string& deviceFolder);

/// Takes a photo once the camera has had a moment to find its exposure; empty when that fails.
/// It lasts a second or more, and may run on any thread.
Bitmap photograph(const std::string& device);

/// A frame in which each two pixels are the bytes Y, U, Y, V; empty when it is cut short.
Bitmap decodeYuyv(std::string_view frame, int width, int height, int bytesPerRow);
