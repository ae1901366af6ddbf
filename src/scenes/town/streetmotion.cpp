/*
 * Moves the scroll position once a frame, by the finger's motion during a drag and otherwise by a
 * speed that friction wears down. grab starts a drag, dragTo only records the finger's place until
 * the next step applies it, and letGo turns the mean of the last motions into the speed of the
 * glide.
 */
#include "scenes/town/streetmotion.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr float kFriction = 4;
constexpr float kFastestFling = 100;
constexpr float kSpeedOffEnd = 25;
constexpr std::size_t kFramesRemembered = 5;

}  // namespace

void StreetMotion::moveScene(float delta) {
  const float wanted = pScroll + delta;
  pScroll = std::clamp(wanted, 0.f, kLength);
  // A glide at -30 that runs into the far end continues at 10, back towards the start.
  if (pScroll != wanted) pCurrentSpeed /= -3;
}

void StreetMotion::step() {
  if (pDragged) return followFinger();
  // Friction never takes more than the speed itself, so 3 becomes exactly 0 and not -1.
  pCurrentSpeed -= std::clamp(pCurrentSpeed, -kFriction, kFriction);
  moveScene(-pCurrentSpeed);
}

void StreetMotion::grab(float fingerX) {
  pDragged = true;
  pCurrentSpeed = 0;
  pSpeedHistory.clear();
  pFingerPosition = pOldFingerPosition = fingerX;
}

void StreetMotion::letGo() {
  pDragged = false;
  pCurrentSpeed = std::clamp(meanFingerSpeed(), -kFastestFling, kFastestFling);
  // Near an end this replaces the fling, whichever way the finger was moving.
  if (nearStart()) pCurrentSpeed = -kSpeedOffEnd;
  if (pScroll > kLength - kEndZone) pCurrentSpeed = kSpeedOffEnd;
}

void StreetMotion::followFinger() {
  const float motion = pFingerPosition - pOldFingerPosition;
  pOldFingerPosition = pFingerPosition;
  pSpeedHistory.push_back(motion);
  if (pSpeedHistory.size() > kFramesRemembered) pSpeedHistory.pop_front();
  moveScene(-motion);
  pCurrentSpeed = meanFingerSpeed();
}

float StreetMotion::meanFingerSpeed() const {
  if (pSpeedHistory.empty()) return 0;
  return std::accumulate(pSpeedHistory.begin(), pSpeedHistory.end(), 0.f) / pSpeedHistory.size();
}
