/*
 * Moves a content group inside a clipped view by changing one coordinate of it. A drag follows the
 * finger and samples it once a frame; its end turns the samples into a speed, and `coast` then
 * runs each frame until the content rests within its ends. Coasting and timed scrolls live in
 * `pMotion`, which is emptied before a new motion starts, so that two never move the content at
 * once.
 */
#include "platform/widgets/scrollview.h"

#include "platform/display/shape.h"
#include "platform/input/input.h"
#include "platform/input/touchtracker.h"

namespace {

constexpr std::size_t kTrailSteps = 4;
constexpr float kTopSpeed = 120;
constexpr float kRestingSpeed = 0.5f;
/// The share of its speed that a fling keeps from step to step, within the ends and beyond them.
constexpr float kGlide = 0.93f;
constexpr float kBrake = 0.45f;
/// The share of the finger's way that the content follows beyond an end.
constexpr float kStretch = 0.35f;
/// The share of the way back that is gone in each step.
constexpr float kSpring = 0.3f;

Group& addContent(Group& view, const ScrollViewOptions& options) {
  view.setPosition(options.area.topLeft());
  view.clip = Rect::at({}, options.area.size());
  view.add<Rectangle>(*view.clip, options.background);
  return view.add<Group>();
}

}  // namespace

ScrollView::ScrollView(const ScrollViewOptions& options)
    : pOptions(options), pContent(addContent(pDisplayGroup, options)) {
  place(startPosition());
  trackTouches(pScope, pDisplayGroup,
               {.onPress = [this](const Touch& touch) { beginDrag(touch); },
                .onMove = [this](const Touch& touch) { drag(touch); },
                .onRelease = [this](const Touch& touch) { endDrag(touch.phase); }});
}

float ScrollView::along(Vec2 point) const {
  return pOptions.orientation == Orientation::Vertical ? point.y : point.x;
}

float ScrollView::fingerAt(const Touch& touch) const {
  return along(pDisplayGroup.contentToLocal(touch.position));
}

float ScrollView::endPosition() const {
  // Empty content counts as extent 0. In a view 400 high, content reaching to 1000 with 20 of
  // padding after it ends at -620; content reaching to 100 would give 280, so the start position
  // is taken instead.
  const float extent = along(pContent.box().value_or(Rect{}).pointAt({1, 1}));
  return std::min(startPosition(), along(pOptions.area.size()) - extent - pOptions.paddingAfter);
}

float ScrollView::overshoot(float position) const {
  return position - std::clamp(position, endPosition(), startPosition());
}

void ScrollView::place(float position) {
  (pOptions.orientation == Orientation::Vertical ? pContent.y : pContent.x) = position;
}

void ScrollView::scrollTo(float position) {
  pMotion.cancelAll();
  place(position);
}

void ScrollView::scrollTo(float position, Milliseconds time, Callback onComplete) {
  pMotion.cancelAll();
  Tween glide{.time = time, .easing = easeInOutQuad, .onComplete = std::move(onComplete)};
  (pOptions.orientation == Orientation::Vertical ? glide.y : glide.x) = position;
  pMotion.tween(pContent, std::move(glide));
}

void ScrollView::takeFocus(const Touch& touch) {
  // A finished touch would never bring the release that ends the drag, and a view that has the
  // focus is being dragged already.
  if (touch.over() || gInput->hasFocus(pDisplayGroup)) return;
  gInput->setFocus(pDisplayGroup, touch);
  beginDrag(touch);
}

void ScrollView::beginDrag(const Touch& touch) {
  pMotion.cancelAll();
  pFinger = fingerAt(touch);
  pTrail = {pFinger};
  // A press during a drag restarts the trail from the new finger, but listeners hear of no second
  // beginning.
  if (pDragging.active()) return;
  pDragging = pScope.everyFrame([this] { measureDrag(); });
  pDrags.emit(TouchPhase::Began);
}

void ScrollView::drag(const Touch& touch) {
  const float finger = fingerAt(touch);
  // Worked out as if nothing resisted, so that the content retraces its way under the finger.
  const float stretched = overshoot(position());
  // Undoes the resistance, adds the finger's step and applies the resistance again. With the start
  // at 0 and the content at 7, the free position is 7 / 0.35 = 20; a step of 10 makes it 30, and
  // the content goes to 10.5.
  const float free = position() - stretched + stretched / kStretch + finger - pFinger;
  place(free - overshoot(free) * (1 - kStretch));
  pFinger = finger;
  pDrags.emit(TouchPhase::Moved);
}

void ScrollView::measureDrag() {
  // A touch taken away brings no release, so the lost focus ends the drag here.
  if (!gInput->hasFocus(pDisplayGroup)) return endDrag(TouchPhase::Cancelled);
  pTrail.push_back(pFinger);
  if (pTrail.size() > kTrailSteps) pTrail.pop_front();
}

void ScrollView::endDrag(TouchPhase phase) {
  pDragging.cancel();
  // Four samples span three steps: from 0 to 30 is a speed of 10. The lower bound of 1 keeps a
  // lone sample from dividing by zero.
  const float steps = std::max(static_cast<float>(pTrail.size()) - 1, 1.f);
  const float speed = phase == TouchPhase::Ended ? (pFinger - pTrail.front()) / steps : 0;
  pSpeed = overshoot(position()) == 0 ? std::clamp(speed, -kTopSpeed, kTopSpeed) : 0;
  pMotion.cancelAll();
  // Runs even at speed 0, since content left beyond an end still has to spring back.
  pMotion.everyFrame([this] { coast(); });
  pDrags.emit(phase);
}

void ScrollView::coast() {
  const float beyond = overshoot(position());
  if (std::abs(pSpeed) < kRestingSpeed && std::abs(beyond) < 1) {
    // Lands exactly within the ends, and by emptying `pMotion` also stops this callback.
    return scrollTo(std::clamp(position(), endPosition(), startPosition()));
  }
  pSpeed *= beyond == 0 ? kGlide : kBrake;
  // From 10 beyond an end and without speed, the steps lead to 7, then 4.9, and so on.
  place(position() + pSpeed - beyond * kSpring);
}
