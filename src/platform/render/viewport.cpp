/*
 * Chooses the content size for a screen's shape, and maps between its units and window pixels.
 * Both directions rest on `area`, as `toContent` inverts `toPixels`.
 */
#include "platform/render/viewport.h"

namespace {

constexpr int kLeastWidth = 1280;
constexpr int kLeastHeight = 750;

float ceilingOf(int numerator, int denominator) {
  return static_cast<float>((numerator + denominator - 1) / denominator);
}

}  // namespace

Vec2 contentSizeFor(int pixelWidth, int pixelHeight) {
  const int longSide = std::max({pixelWidth, pixelHeight, 1});
  const int shortSide = std::max(std::min(pixelWidth, pixelHeight), 1);
  // A screen is wide from 17:10. Whole numbers keep 1334 x 750 from rounding up to 1335.
  const int wideness = longSide * 10 - shortSide * 17;
  // 1920 x 1080 is wide and gives 1334 x 750, the width rounded up from 1333.3; 1024 x 768 is
  // squarish and gives 1280 x 960.
  return {wideness < 0 ? kLeastWidth : ceilingOf(kLeastHeight * longSide, shortSide),
          wideness > 0 ? kLeastHeight : ceilingOf(kLeastWidth * shortSide, longSide)};
}

float Viewport::pixelsPerUnit() const {
  return std::min(width / contentSize.x, height / contentSize.y);
}

Rect Viewport::area() const {
  const Vec2 window{static_cast<float>(width), static_cast<float>(height)};
  const Vec2 bars = (window - contentSize * pixelsPerUnit()) / 2;
  // The 0.01 keeps a bar that float rounding left just below a whole number from losing a pixel.
  // With 1334 x 750 units in 1920 x 1080, the bar of 0.27 becomes 0 and the area fills the window.
  const Vec2 corner{std::floor(bars.x + 0.01f), std::floor(bars.y + 0.01f)};
  return Rect::at(corner, window - corner * 2);
}

Transform Viewport::toPixels() const {
  const Rect target = area();
  return Transform::placement(target.topLeft(), 0,
                              {target.width() / contentSize.x, target.height() / contentSize.y});
}

Vec2 Viewport::toContent(Vec2 pixel) const {
  return toPixels().inverse().value_or(Transform{})(pixel);
}
