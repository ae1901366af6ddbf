/*
 * Turns the movement of focused fingers into a move, a scaling and a turn of one object. Between
 * calls, follow keeps each finger's last position in pFingers. When a known finger moves, carry
 * compares the old positions with the new ones and applies the difference to the object.
 */
#include "platform/input/pinchgesture.h"

#include "platform/display/group.h"
#include "platform/input/input.h"

namespace {

/// Fingers that are closer to their centre than this tell no size or angle.
constexpr float kLeastSpread = 1;

Vec2 centerOf(const std::map<int, Vec2>& fingers) {
  Vec2 sum;
  for (const auto& [id, position] : fingers) sum += position;
  return sum / static_cast<float>(fingers.size());
}

}  // namespace

bool PinchGesture::follow(const Touch& touch) {
  if (touch.began()) gInput->setFocus(*pObject, touch);
  if (!gInput->hasFocus(*pObject, touch)) return false;
  // A finger can be taken away without a last phase, as it is by an alert.
  std::erase_if(pFingers,
                [this](const auto& finger) { return !gInput->hasFocus(*pObject, {finger.first}); });

  // Copied after the purge, so that both maps hold the same fingers when carry runs and its to.at
  // finds each.
  const Fingers before = pFingers;
  pFingers[touch.id] = pObject->parent()->contentToLocal(touch.position);
  if (touch.moved() && before.contains(touch.id)) carry(before, pFingers);
  if (touch.over()) pFingers.erase(touch.id);
  return true;
}

void PinchGesture::carry(const Fingers& from, const Fingers& to) {
  const Vec2 oldCenter = centerOf(from);
  const Vec2 newCenter = centerOf(to);
  float oldSpread = 0;
  float newSpread = 0;
  Vec2 turn;
  for (const auto& [id, position] : from) {
    const Vec2 oldArm = position - oldCenter;
    const Vec2 newArm = to.at(id) - newCenter;
    oldSpread += length(oldArm);
    newSpread += length(newArm);
    // Summed as vectors, so longer arms weigh more and no angles are averaged across the half
    // turn.
    turn += {dot(oldArm, newArm), cross(oldArm, newArm)};
  }

  float growth = 1;
  float angle = 0;
  if (std::min(oldSpread, newSpread) >= kLeastSpread) {
    const float scale = pObject->xScale;
    // From scale 1, a spread going from 100 to 300 under a limit of 2 gives a growth of 2, not 3.
    growth = std::clamp(scale * newSpread / oldSpread, pMinScale, pMaxScale) / scale;
    angle = degrees(std::atan2(turn.y, turn.x));
  }
  const Transform about = Transform::placement(newCenter, angle, {growth, growth});
  pObject->setPosition(about(pObject->position() - oldCenter));
  pObject->setScale(pObject->xScale * growth, pObject->yScale * growth);
  pObject->rotation += angle;
}
