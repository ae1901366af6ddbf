/*
 * Holds colours as plain floats whose operations run at compile time too; neither building nor
 * mixing clamps, so values can leave 0 to 1.
 */
#pragma once

#include <cstdint>

/// Red, green, blue and opacity, each from 0 to 1.
struct Color {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 1;

  /// From 0xRRGGBB.
  static constexpr Color hex(std::uint32_t rgb) {
    return {(rgb >> 16 & 0xff) / 255.f, (rgb >> 8 & 0xff) / 255.f, (rgb & 0xff) / 255.f};
  }

  constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }

  bool operator==(const Color&) const = default;
};

// Opacity is mixed like the colours: black to `kTransparent` at 0.25 gives opacity 0.75.
constexpr Color mix(Color from, Color to, float share) {
  return {from.r + (to.r - from.r) * share, from.g + (to.g - from.g) * share,
          from.b + (to.b - from.b) * share, from.a + (to.a - from.a) * share};
}

inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kWhite{1, 1, 1};
inline constexpr Color kTransparent{0, 0, 0, 0};
