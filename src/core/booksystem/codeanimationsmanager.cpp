/*
 * Runs three endless effects on display objects, chosen by an action's callback name: a straight
 * run that wraps around, a gentle sway, and bursts of flicker. `addAnimation` picks the effect,
 * whose method checks the parameters and returns false if they are unfit, so that the action
 * traces them. All timing hangs on `pAnimations`, and without it nothing is added. Objects are
 * held by handles that are tested at each step, because an object may go before its animation
 * does.
 */
#include "core/booksystem/codeanimationsmanager.h"

#include "platform/system/random.h"

CodeAnimationManager* gCodeAnimationsManager = nullptr;

namespace {

constexpr float kFullTurn = 2 * kPi;
constexpr int kFlashesInBurst = 11;
constexpr int kLongestFlash = 75;

// Must pass before `drawSpeed` or `Sway` is used, since both dereference their parameters
// unchecked.
bool hasFourNumbers(const TriggerAction& action) {
  return action.number(0) && action.number(1) && action.number(2) && action.number(3);
}

/// A whole number above `low` and up to `high`; `otherwise` when there is none.
float drawAbove(int low, int high, int otherwise) {
  return static_cast<float>(high > low ? gRandom->between(low + 1, high) : otherwise);
}

float drawSpeed(const TriggerAction& action) {
  // Parameters 20 and 40 give a whole number from 21 to 40, and equal ones give the first.
  return drawAbove(*action.integer(2), *action.integer(3), *action.integer(2));
}

/// One axis of a float.
struct Sway {
  explicit Sway(const TriggerAction& action)
      : angle(static_cast<float>(gRandom->upTo(360)) / kFullTurn),
        angleSpeed(drawSpeed(action) / kFullTurn / 20),
        amplitude(drawAbove(*action.integer(0), *action.integer(1), *action.integer(1))) {}

  // Whole turns are taken off, rather than the angle set to 0, so that the object does not jump.
  float next() {
    const float offset = std::sin(angle) * amplitude;
    angle = std::fmod(angle + angleSpeed, kFullTurn);
    return offset;
  }

  float angle;
  // Radians added each frame: a drawn speed of 10 gives about 0.08, so one full swing takes some
  // 79 frames.
  float angleSpeed;
  float amplitude;
};

}  // namespace

void CodeAnimationManager::addAnimation(DisplayObject& object, const TriggerAction& action) {
  if (!pAnimations) return;
  // Any name other than "ticker" and "float" is treated as thunder.
  const bool added = action.callback == "ticker"  ? addTicker(object, action)
                     : action.callback == "float" ? addFloat(object, action)
                                                  : addThunder(object, action);
  if (!added) action.traceBadParameters();
}

bool CodeAnimationManager::addTicker(const Handle<DisplayObject>& object,
                                     const TriggerAction& action) {
  const auto way = action.text(4);
  const bool sideways = way == "left" || way == "right";
  if (!hasFourNumbers(action) || (!sideways && way != "top" && way != "bottom")) return false;
  const auto axis = sideways ? &DisplayObject::x : &DisplayObject::y;
  // Left and top need a negative step, as they lead to smaller coordinates. A drawn speed of 30
  // moves the object by 3 each frame.
  const float speed = drawSpeed(action) / (way == "left" || way == "top" ? -10 : 10);
  pAnimations->everyFrame(
      [=, lower = *action.number(0), upper = *action.number(1), place = (*object).*axis]() mutable {
        place += speed;
        // Passing one bound puts the object at the other: between 0 and 100, a place of 102
        // becomes 0 and one of -1 becomes 100.
        place = place < lower ? upper : place > upper ? lower : place;
        if (object) (*object).*axis = place;
      });
  return true;
}

bool CodeAnimationManager::addFloat(const Handle<DisplayObject>& object,
                                    const TriggerAction& action) {
  if (!hasFourNumbers(action)) return false;
  Sway x(action);
  Sway y(action);
  // Offsets are added to the position held when the effect began, not to the last one, so the
  // object never drifts away.
  pAnimations->everyFrame([=, center = object->position()]() mutable {
    if (object) object->setPosition(center + Vec2{x.next(), y.next()});
  });
  return true;
}

bool CodeAnimationManager::addThunder(const Handle<DisplayObject>& object,
                                      const TriggerAction& action) {
  const float period = action.number(0).value_or(0);
  if (period <= 0) return false;
  pAnimations->every(period, [this, object] { flash(object, kFlashesInBurst); });
  return true;
}

void CodeAnimationManager::flash(const Handle<DisplayObject>& object, int flashesLeft) {
  pAnimations->after(gRandom->upTo(kLongestFlash), [=, this] {
    if (!object) return;
    // Each step flips the object, but the last one hides it whatever its state, so a burst ends
    // with it invisible.
    object->visible = !object->visible && flashesLeft > 1;
    if (flashesLeft > 1) flash(object, flashesLeft - 1);
  });
}
