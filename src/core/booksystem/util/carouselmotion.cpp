#include "core/booksystem/util/carouselmotion.h"

#include <numeric>

#include "platform/input/input.h"
#include "platform/input/touchtracker.h"

namespace {

constexpr std::size_t kHistoryLength = 10;
/// How far the row can be pulled beyond an end, and how fast it starts back.
constexpr float kSlack = 100;
constexpr float kReturnSpeed = 10;

/// The speed for a slow release that lies a share of a page to the left of a place: gently to a
/// place that is near, else briskly the way the finger went.
float nudgeFor(float share, float releaseSpeed) {
  if (share < 0.01f || share > 0.99f) return 0;
  if (share < 0.1f) return 1;
  if (share < 0.3f) return 5;
  if (share > 0.9f && share < 0.99f) return -1;
  if (share > 0.7f && share < 0.9f) return -5;
  return releaseSpeed < 0 ? -15 : 15;
}

}  // namespace

CarouselMotion::CarouselMotion(DisplayObject& row, const CarouselRules& rules, Callback onMove)
    : pRow(row), pRules(rules), pOnMove(std::move(onMove)) {}

void CarouselMotion::start(Scope& scope) {
  trackTouches(scope, pRow,
               {.accepts = [this](const Touch&) { return !pDisabled; },
                .onPress = [this](const Touch& touch) { grab(touch.position.x); },
                .onMove = [this](const Touch& touch) { pFingerPosition = touch.position.x; },
                .onRelease = [this](const Touch&) { letGo(); }});
  scope.listen(pRow.touches(), [](const Touch&) { return true; });
  scope.everyFrame([this] { onEnterFrame(); });
}

float CarouselMotion::lastPlace() const {
  return -static_cast<float>(std::max(pPlaces - 1, 0)) * pRules.spacing;
}

void CarouselMotion::place(float x) {
  pRow.x = x;
  if (pOnMove) pOnMove();
}

void CarouselMotion::move(float distance) {
  const float wanted = pRow.x - distance;
  const float allowed = std::clamp(wanted, lastPlace() - kSlack, kSlack);
  if (allowed != wanted) {
    pCurrentSpeed = std::copysign(kReturnSpeed, allowed - wanted);
    pGlide.reset();
  }
  place(allowed);
}

void CarouselMotion::halt() {
  pCurrentSpeed = 0;
  pGlide.reset();
  pRow.cancelTweens();
}

void CarouselMotion::grab(float finger) {
  halt();
  pHeld = true;
  pSpeedHistory.clear();
  pFingerPosition = pOldFingerPosition = finger;
}

void CarouselMotion::letGo() {
  pHeld = false;
  const float sum = std::accumulate(pSpeedHistory.begin(), pSpeedHistory.end(), 0.f);
  pCurrentSpeed = pSpeedHistory.empty() ? 0 : sum / static_cast<float>(pSpeedHistory.size());
  if (pRules.nudges && std::abs(pCurrentSpeed) < pRules.glideSpeed) nudge();
  // Nothing rests beyond an end, even when it was held still there.
  if (pCurrentSpeed == 0 && pRow.x > 0) pCurrentSpeed = -kReturnSpeed;
  if (pCurrentSpeed == 0 && pRow.x < lastPlace()) pCurrentSpeed = kReturnSpeed;
}

void CarouselMotion::nudge() {
  const float places = pRow.x / pRules.spacing;
  pCurrentSpeed = nudgeFor(std::ceil(places) - places, pCurrentSpeed);
  if (pCurrentSpeed == 0) place(std::round(places) * pRules.spacing);
}

void CarouselMotion::onEnterFrame() {
  if (pHeld) {
    gInput->hasFocus(pRow) ? followFinger() : letGo();
  } else if (std::abs(pCurrentSpeed) > pRules.glideSpeed) {
    pCurrentSpeed -= std::copysign(pRules.friction, pCurrentSpeed);
    move(-pCurrentSpeed);
  } else if (pGlide) {
    glide();
  } else if (pCurrentSpeed != 0) {
    move(-pCurrentSpeed);
    planGlide();
  }
}

void CarouselMotion::followFinger() {
  pSpeedHistory.push_back(pFingerPosition - pOldFingerPosition);
  if (pSpeedHistory.size() > kHistoryLength) pSpeedHistory.pop_front();
  pOldFingerPosition = pFingerPosition;
  move(-pSpeedHistory.back());
}

void CarouselMotion::planGlide() {
  const float x = pRow.x;
  float target = (std::ceil(x / pRules.spacing) - (pCurrentSpeed < 0 ? 1 : 0)) * pRules.spacing;
  if (x > 0 || x < lastPlace() + pRules.lastPlacePull) {
    target = x > 0 ? 0 : lastPlace();
    pCurrentSpeed = kReturnSpeed;
  }
  target = std::clamp(target, lastPlace(), 0.f);
  if (target == x) return halt();
  pCurrentSpeed = std::copysign(pCurrentSpeed, target - x);
  pGlide = Glide{x, target, pCurrentSpeed};
}

// Ends by the time too: between two frames, a short glide can pass its target and turn round.
void CarouselMotion::glide() {
  const Glide now = *pGlide;
  const float frames = 2 * (now.target - now.start) / now.startSpeed;
  const float share = static_cast<float>(++pGlide->frame) / frames;
  if (share >= 1 || std::abs(pRow.x - now.target) <= 1) {
    halt();
    return place(now.target);
  }
  place(std::lerp(now.start, now.target, easeOutQuad(share)));
}
