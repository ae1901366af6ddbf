#pragma once

#include <optional>
#include <span>
#include <string>

/// Writes mono samples, from -1 to 1, as a 16-bit file in memory: AIFF when the name ends in
/// ".aif" or ".aiff", else WAV. None when they cannot be encoded.
std::optional<std::string> encodeSound(std::span<const float> samples, int sampleRate,
                                       const std::string& fileName);
