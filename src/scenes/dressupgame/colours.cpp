/*
 * Stateless arithmetic that turns slider values into colours and brightness offsets.
 */
#include "scenes/dressupgame/colours.h"

#include <cmath>

Color colorAlong(std::span<const Color> colors, float value) {
  if (colors.empty()) return kWhite;
  const int last = static_cast<int>(colors.size()) - 1;
  if (last == 0) return colors.front();
  // Four colours give a step of 33: value 50 mixes the second and third at 17/33, and the last
  // colour is reached at 99.
  const float step = std::round(100.f / static_cast<float>(last));
  const int k = static_cast<int>(std::floor(value / step));
  if (k < 0) return colors.front();
  if (k >= last) return colors.back();
  return mix(colors[k], colors[k + 1], (value - k * step) / step);
}

float darkening(float minValue, float maxValue, float value) {
  return (maxValue - minValue) * (-value / 100);
}

Color scaled(Color color, float factor) {
  return {color.r * factor, color.g * factor, color.b * factor, color.a};
}
