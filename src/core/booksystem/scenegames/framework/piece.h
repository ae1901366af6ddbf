#pragma once

#include <functional>

#include "platform/display/group.h"

/// How a piece looks in the hand and at rest. A scale left out stays as it is.
struct DragStyle {
  std::optional<float> heldScale = 1;
  float heldAlpha = 0.7f;
  std::optional<float> placedScale = 1;
  float homeScale = 1;
  /// A piece that is askew at home turns upright in the hand.
  std::optional<float> homeRotation;
  bool sidewaysOnly = false;
  Easing liftEasing = linear;
  Easing easing = easeOutQuad;
};

/// Something that the child drags. Put its pictures into its display group, and derive from it to
/// keep what else the game knows about it.
///
/// One finger holds it at a time. Taking it cancels its tweens and brings it to the front; a
/// cancelled touch drops it like any other.
class Piece : public Component {
 public:
  /// `canMove` is asked when it is taken and when it is let go. If the answer has turned to no by
  /// then, the piece goes back to where it was taken and is not dropped.
  void deal(Vec2 home, DragStyle style, std::function<bool()> canMove);

  Callback onPick;
  Callback onMove;
  Callback onDrop;

  /// Taken and let go like any other, but it does not follow the finger.
  bool pinned = false;

  /// Both in the coordinates of the group that it lies in.
  Vec2 position() const { return pDisplayGroup.position(); }
  Vec2 home() const { return pHome; }

  void moveTo(Vec2 place, Milliseconds time = 100);
  void returnHome();
  /// Puts it into another group without moving it on the screen.
  void moveInto(Group& parent);

  /// From now on it takes no touches.
  void lock() { pTouches.cancel(); }
  /// For a copy: it takes no more touches, goes home, and is removed.
  void dismiss(Milliseconds time = 200, float alpha = 1);
  /// For a copy: goes home and is removed there, unless a finger catches it on its way. A caught
  /// copy is the finger's again, as if it had just been taken.
  void flyBack(Milliseconds time = 200);
  /// For a copy made under the finger: takes over a touch that began on something else.
  void grab(const Touch& touch);

 private:
  void pick(const Touch& touch);
  void follow(const Touch& touch);
  void drop();
  Vec2 fingerAt(const Touch& touch) const;
  void glide(Tween tween);
  void vanishHome(Milliseconds time, float alpha);
  std::optional<float> upright() const;

  Vec2 pHome;
  DragStyle pStyle;
  std::function<bool()> pCanMove;
  Vec2 pPickedAt;
  Vec2 pGrip;
  Ticket pTouches;
};
