/*
 * Lets a finger carry a display group about, and settles it by tweens when it is let go. `deal`
 * hooks the touches up to `pick`, `follow` and `drop`, which share the grip and the place where
 * the piece was taken. The game decides through its callbacks where a dropped piece ends, usually
 * by `moveTo` or `returnHome`.
 */
#include "core/booksystem/scenegames/framework/piece.h"

#include "platform/input/input.h"
#include "platform/input/touchtracker.h"

void Piece::deal(Vec2 home, DragStyle style, std::function<bool()> canMove) {
  pHome = home;
  pStyle = style;
  pCanMove = std::move(canMove);
  pDisplayGroup.setPosition(home);
  pDisplayGroup.setScale(style.homeScale);
  pTouches = trackTouches(pScope, pDisplayGroup,
                          {.accepts = [this](const Touch&) { return pCanMove(); },
                           .onPress = [this](const Touch& touch) { pick(touch); },
                           .onMove = [this](const Touch& touch) { follow(touch); },
                           .onRelease = [this](const Touch&) { drop(); }});
}

void Piece::grab(const Touch& touch) {
  gInput->setFocus(pDisplayGroup, touch);
  pick(touch);
}

void Piece::pick(const Touch& touch) {
  if (onPick) onPick();
  // `onPick` may have removed the piece, and then nothing of it may be touched.
  if (gone()) return;
  pDisplayGroup.toFront();
  pPickedAt = position();
  // Keeps the piece from jumping under the finger. Taken at (110, 60) while it lies at (100, 50),
  // the grip is (10, 10), so a finger at (150, 60) puts it at (140, 50).
  pGrip = fingerAt(touch) - position();
  glide({.scale = pStyle.heldScale,
         .rotation = upright(),
         .alpha = pStyle.heldAlpha,
         .time = 100,
         .easing = pStyle.liftEasing});
}

void Piece::follow(const Touch& touch) {
  if (pinned) return;
  const Vec2 place = fingerAt(touch) - pGrip;
  pDisplayGroup.setPosition({place.x, pStyle.sidewaysOnly ? pDisplayGroup.y : place.y});
  if (onMove) onMove();
}

void Piece::drop() {
  // The two ways differ in scale: home restores `homeScale`, while a piece taken from elsewhere
  // gets `placedScale` again.
  if (!pCanMove()) return pPickedAt == pHome ? returnHome() : moveTo(pPickedAt);
  // The callback has to settle the piece, which still has the scale and alpha of being held.
  if (onDrop) onDrop();
}

Vec2 Piece::fingerAt(const Touch& touch) const {
  return pDisplayGroup.parent()->contentToLocal(touch.position);
}

void Piece::moveTo(Vec2 place, Milliseconds time) {
  glide({.position = place,
         .scale = pStyle.placedScale,
         .rotation = upright(),
         .alpha = 1,
         .time = time,
         .easing = pStyle.easing});
}

void Piece::returnHome() {
  glide({.position = pHome,
         .scale = pStyle.homeScale,
         .rotation = pStyle.homeRotation,
         .alpha = 1,
         .time = 400,
         .easing = pStyle.easing});
}

void Piece::moveInto(Group& parent) {
  // Read before the insert, since the same local position means another point on the screen under
  // a new parent.
  const Vec2 onScreen = pDisplayGroup.contentPosition();
  parent.insert(pDisplayGroup);
  pDisplayGroup.setPosition(parent.contentToLocal(onScreen));
}

void Piece::dismiss(Milliseconds time, float alpha) {
  // Locked first, so that no finger can stop the flight and with it the removal.
  lock();
  vanishHome(time, alpha);
}

void Piece::flyBack(Milliseconds time) { vanishHome(time, 1); }

void Piece::vanishHome(Milliseconds time, float alpha) {
  // Taking the piece cancels this tween, and with it the removal.
  glide({.position = pHome,
         .scale = pStyle.homeScale,
         .alpha = alpha,
         .time = time,
         .easing = pStyle.easing,
         .onComplete = [this] { destroy(); }});
}

std::optional<float> Piece::upright() const {
  return pStyle.homeRotation ? std::optional(0.f) : std::nullopt;
}

void Piece::glide(Tween tween) {
  // Two tweens running at once would pull the piece both ways.
  pDisplayGroup.cancelTweens();
  pScope.tween(pDisplayGroup, std::move(tween));
}
