/*
 * Draws a background, a bar and a frame of the same area, and shows progress through the bar's
 * vertical scale alone. That scale is also the stored value: fill() reads it, and both update
 * methods end in fillTo(), which clamps and animates it.
 */
#include "core/booksystem/sceneitems/progressbar.h"

#include "util/easing.h"

namespace {

constexpr float kCornerRadius = 10;
constexpr float kLeastFill = 0.00001f;

}  // namespace

void ProgressBar::onBuild(const XmlNode& xml) {
  const Rect area = Rect::around({}, {xml.number("width", 58), xml.number("height", 480)});
  pDisplayGroup.add<Rectangle>(area, Color::hex(0xf6adcd));

  pBar = pDisplayGroup.add<Rectangle>(area, Color::hex(0xee3c80), kCornerRadius);
  // Scaling works from the anchor, so the lower edge stays put. At the default height of 480 it
  // lies at y = 240.
  pBar->anchor.y = 1;
  pBar->y = area.bottom;

  // Added last, so the stroke lies over the edges of the bar.
  auto& frame = pDisplayGroup.add<Rectangle>(area, kTransparent, kCornerRadius);
  frame.strokeWidth = 9;
  frame.strokeColor = Color::hex(0xa86635);
}

void ProgressBar::reset() { pBar->yScale = 0.0001f; }

void ProgressBar::update(int iteration, int maxIterations) {
  // The divisor is at least 1, so a maximum of 0 divides by 1. Step 3 of 4 fills 0.75.
  fillTo(static_cast<float>(iteration) / static_cast<float>(std::max(maxIterations, 1)));
}

// Counts from the scale shown at this moment: at 0.5, a percent of 25 aims for 0.75, and -25 for
// 0.25.
void ProgressBar::updatePercent(float percent) { fillTo(fill() + percent / 100); }

void ProgressBar::fillTo(float share) {
  // An older tween would go on setting the same scale against the new one.
  pBar->cancelTweens();
  pScope.tween(*pBar,
               {.yScale = std::clamp(share, kLeastFill, 1.f), .time = 300, .easing = easeOut});
}
