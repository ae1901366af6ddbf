/*
 * Animates a figure who stays near one spot while the street scrolls, and lets a finger pull her
 * to drive it. walkIn brings her on screen and opens her to touches only on arrival. After that,
 * step links her to the street's motion: while she is held, her distance from home sets the speed,
 * and while she is loose, the speed sets how far she strays from home. Jumps and blinks run on
 * tweens and a timer.
 */
#include "scenes/town/towncharacter.h"

#include "platform/input/touchtracker.h"
#include "platform/system/random.h"
#include "util/easing.h"

namespace {

constexpr float kOffScreenX = -100;
constexpr float kHomeX = 300;
constexpr float kLeeway = 50;
/// The most that she moves by herself in a frame.
constexpr float kPace = 10;
constexpr float kJumpHeight = 150;
/// She bobs by so much, once in 2 pi strides of the street.
constexpr float kBob = 2;
constexpr float kStride = 60;

float nearHome(float x) { return std::clamp(x, kHomeX - kLeeway, kHomeX + kLeeway); }

}  // namespace

TownCharacter::TownCharacter(AnimationItem& item, StreetMotion& motion)
    : pItem(item),
      pFigure(item.pDisplayGroup),
      pScope(pFigure.scope()),
      pMotion(motion),
      pOriginalY(pFigure.y) {
  // Squash and stretch keep her feet in place.
  if (item.pMainSprite) item.pMainSprite->anchor.y = 1;
  pFigure.x = kOffScreenX;
}

void TownCharacter::walkIn(const Callback& onArrival, const Callback& onPull) {
  const auto arrive = [=, this] {
    takeInput(onPull);
    onArrival();
  };
  pScope.tween(pFigure, {.x = kHomeX, .time = 1500, .easing = easeOut, .onComplete = arrive});
  blink();
}

void TownCharacter::takeInput(const Callback& onPull) {
  // Keeping the finger's offset stops her from leaping to it. Pressed at 320 while she stands at
  // 300, the grip is 20; a finger at 400 then asks for 380, which nearHome limits to 350.
  const auto grip = [this](const Touch& touch) { pGrip = touch.position.x - pFigure.x; };
  const auto pull = [this, onPull](const Touch& touch) {
    pFigure.x = nearHome(touch.position.x - pGrip.value_or(0));
    onPull();
  };
  const auto letGo = [this](const Touch&) { pGrip.reset(); };
  trackTouches(pScope, pFigure, {.onPress = grip, .onMove = pull, .onRelease = letGo});
  pFigure.onTap(pScope, [this] { jump(); });
}

void TownCharacter::step() {
  if (pGrip) {
    // Pulled right to 350 she gives a speed of -50, which scrolls the street onward. Held at home
    // she gives 0, which stops it.
    pMotion.pCurrentSpeed = kHomeX - pFigure.x;
  } else {
    pFigure.x += std::clamp(nearHome(kHomeX + pMotion.pCurrentSpeed) - pFigure.x, -kPace, kPace);
  }
  face(pMotion.pCurrentSpeed);
  // The bob follows the scroll, so it rests when the street does: the offset is 2 at scroll 0 and
  // about -2 at 188. During a jump the tweens own her height.
  if (!pJumping) pFigure.y = pOriginalY + kBob * std::cos(pMotion.scroll() / kStride);
}

void TownCharacter::face(float speed) {
  // At rest she keeps facing the way she last went.
  if (speed == 0) return;
  pFigure.xScale = speed > 0 ? -1 : 1;
  pItem.startAnimation(facing("idle"));
}

std::string TownCharacter::facing(const std::string& sequence) const {
  return pFigure.xScale < 0 ? sequence + "_left" : sequence;
}

void TownCharacter::jump() {
  if (pJumping) return;
  pJumping = true;
  // A blink that came due in mid-air would replace the jump animation; land starts the timer
  // again.
  pBlinkTimer.cancel();
  pItem.startAnimation(facing("jump"));
  pFigure.yScale = 0.9f;
  const float groundY = pFigure.y;
  pScope.tween(
      pFigure,
      {.y = groundY - kJumpHeight, .yScale = 1.1f, .time = 300, .delay = 50, .easing = easeOut});
  // The rise ends at 50 + 300 = 350 ms, which is when this tween and the fall both begin.
  pScope.tween(pFigure, {.yScale = 1, .time = 50, .delay = 350});
  pScope.tween(
      pFigure,
      {.y = groundY, .time = 500, .delay = 350, .easing = easeOutBounce, .onComplete = [this] {
         land();
       }});
}

void TownCharacter::land() {
  pJumping = false;
  pItem.startAnimation(facing("idle"));
  blinkAfter(3000);
}

void TownCharacter::blink() {
  pItem.startAnimation(facing("blink"), facing("idle"));
  blinkAfter(2000 + gRandom->upTo(2000));
}

void TownCharacter::blinkAfter(Milliseconds delay) {
  // Both land and blink schedule the next blink, so dropping the old timer keeps a single chain
  // running.
  pBlinkTimer.cancel();
  pBlinkTimer = pScope.after(delay, [this] { blink(); });
}
