/*
 * Loops a picture through tilted poses by tweening the offsets of its corners, with `rock`
 * chaining each step to the next. The steps move the picture while `hide` fades the group around
 * it, so the two sets of tweens work on different objects.
 */
#include "core/booksystem/scenegames/instructions/accelerometerhint.h"

#include "util/easing.h"

namespace {

constexpr Image::CornerOffsets kFlat{};
constexpr Image::CornerOffsets kAway{.topLeft = {30, 30}, .topRight = {-30, 30}};
constexpr Image::CornerOffsets kTowards{.topLeft = {-30, 0}, .topRight = {30, 0}};
constexpr Image::CornerOffsets kLeft{.topLeft = {30, 30}, .bottomLeft = {30, -30}};
constexpr Image::CornerOffsets kRight{.topRight = {-30, 30}, .bottomRight = {-30, -30}};

constexpr Image::CornerOffsets kSteps[] = {kAway, kFlat, kTowards, kFlat,
                                           kLeft, kFlat, kRight,   kFlat};

std::vector<TweenGoal> goalsFor(Image::CornerOffsets& corners, const Image::CornerOffsets& pose) {
  using Corners = Image::CornerOffsets;
  std::vector<TweenGoal> goals;
  for (const auto corner :
       {&Corners::topLeft, &Corners::topRight, &Corners::bottomRight, &Corners::bottomLeft}) {
    // The goals point into the live corners, so these must outlast the tween. All four corners get
    // a goal, even where the pose leaves one at zero; otherwise a corner bent by the step before
    // would stay bent.
    goals.push_back({&(corners.*corner).x, (pose.*corner).x});
    goals.push_back({&(corners.*corner).y, (pose.*corner).y});
  }
  return goals;
}

}  // namespace

AccelerometerHint::AccelerometerHint(Vec2 position)
    : pPicture(pDisplayGroup.add<Image>("resource/common/accelerometericon.png", Vec2{453, 337})) {
  pDisplayGroup.setPosition(position);
  pDisplayGroup.visible = false;
}

void AccelerometerHint::startAnimation() {
  pDisplayGroup.visible = true;
  // Ends a loop already running, which would otherwise go on beside the new one.
  pPicture.cancelTweens();
  rock(0);
}

void AccelerometerHint::hide() { pScope.tween(pDisplayGroup, {.alpha = 0, .time = 500}); }

void AccelerometerHint::rock(std::size_t step) {
  pScope.tween(pPicture, {.also = goalsFor(pPicture.corners, kSteps[step]),
                          .time = 500,
                          .easing = easeOut,
                          .onComplete = [this, step] { rock((step + 1) % std::size(kSteps)); }});
}
