/*
 * Shows a value as a handle on a track and lets a finger set it. Everything is laid out along the
 * x axis of `pTrack`, which is turned for a vertical slider, so the rest of the code knows one
 * direction only. Touches go through `follow`, which works out a value, hands it to `setValue` to
 * move the fill and handle, and reports it if it changed.
 */
#include "platform/widgets/slider.h"

#include "platform/display/image.h"
#include "platform/display/shape.h"
#include "platform/input/touchtracker.h"

namespace {

constexpr Color kTrackColor = Color::hex(0xd5d7dd);
constexpr Color kFillColor = Color::hex(0x3d8fe0);

// The order is that of the frames in the sheet, as each value serves as an index there; `kFrames`
// is their number.
enum Frame { kLeftEnd, kEmpty, kFilled, kRightEnd, kKnob, kFrames };

Image& addFrame(Group& group, const Path& sheet, Frame frame, const Rect& area) {
  auto& image = group.add<Image>(sheet, area.size(), area.center());
  // A stretched frame shows only its middle, or its neighbours would bleed far into it.
  const float margin = frame == kEmpty || frame == kFilled ? 0.25f : 0;
  const auto left = static_cast<float>(frame);
  // For `kEmpty`, frame 1, this picks 0.25 to 0.35 of the sheet's width rather than the full 0.2
  // to 0.4.
  image.setPicture(image.picture(),
                   {(left + margin) / +kFrames, 0, (left + 1 - margin) / +kFrames, 1});
  return image;
}

}  // namespace

// The travel is at least 1, since `follow` divides by it.
Slider::Slider(const SliderOptions& options)
    : pTrack(pDisplayGroup.add<Group>()),
      pTravel(std::max(options.length - options.thickness, 1.f)) {
  pDisplayGroup.setPosition(options.center);
  if (options.orientation == Orientation::Vertical) pTrack.rotation = -90;
  pTrack.add<Rectangle>(Rect::around({}, {options.length, options.thickness}), kTransparent);
  // Either way of drawing sets `pFill` and `pHandle`, which the lines below and `setValue` rely
  // on.
  options.sheet ? drawFromSheet(*options.sheet, options.thickness) : drawPlainly(options.thickness);
  pFill->anchor.x = 0;
  pFill->x = -pTravel / 2;
  setValue(options.value);

  const auto follow = [this](const Touch& touch) { this->follow(touch); };
  trackTouches(pScope, pDisplayGroup, {.onPress = follow, .onMove = follow});
  pDisplayGroup.onTap(pScope, [] {});
}

void Slider::drawPlainly(float thickness) {
  const float bar = thickness / 4;
  pTrack.add<Rectangle>(Rect::around({}, {pTravel + bar, bar}), kTrackColor, bar / 2);
  // Rounds the left end of the fill, whose own rectangle is square and shrinks to nothing at 0.
  pTrack.add<Circle>(Vec2{-pTravel / 2, 0}, bar / 2, kFillColor);
  pFill = pTrack.add<Rectangle>(Rect::around({}, {pTravel, bar}), kFillColor);
  auto& handle = pTrack.add<Circle>(Vec2{}, thickness / 2 - 1);
  handle.strokeColor = kFillColor;
  handle.strokeWidth = 2;
  pHandle = handle;
}

void Slider::drawFromSheet(const Path& sheet, float thickness) {
  const Vec2 square{thickness, thickness};
  const Vec2 end{pTravel / 2, 0};
  addFrame(pTrack, sheet, kLeftEnd, Rect::around(-end, square));
  addFrame(pTrack, sheet, kRightEnd, Rect::around(end, square));
  addFrame(pTrack, sheet, kEmpty, Rect::around({}, {pTravel, thickness}));
  pFill = addFrame(pTrack, sheet, kFilled, Rect::around({}, {pTravel, thickness}));
  pHandle = addFrame(pTrack, sheet, kKnob, Rect::around({}, square));
}

void Slider::setValue(float value) {
  // Written so that a value that is not a number also becomes 0.
  pValue = value > 0 ? std::min(value, kMost) : 0;
  pFill->xScale = pValue / kMost;
  pHandle->x = (pValue / kMost - 0.5f) * pTravel;
}

void Slider::follow(const Touch& touch) {
  const float before = pValue;
  // With a length of 200 and a thickness of 32 the travel is 168, so a touch at x = 42 gives 0.25
  // + 0.5, a value of 75. Touches past the ends are limited by `setValue`.
  setValue(std::round((pTrack.contentToLocal(touch.position).x / pTravel + 0.5f) * kMost));
  if (pValue != before) pChanges.emit(pValue);
}
