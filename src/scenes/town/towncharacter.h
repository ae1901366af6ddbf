#pragma once

#include <optional>

#include "core/booksystem/sceneitems/animationitem.h"
#include "scenes/town/streetmotion.h"

/// Pompom in front of the street. She turns the way it moves, blinks, jumps when she is tapped,
/// and leads the street along when she is pulled.
class TownCharacter final {
 public:
  /// Puts her off the left edge. The item and the motion must outlive her.
  TownCharacter(AnimationItem& item, StreetMotion& motion);

  /// She takes no input until she has arrived. `onPull` runs whenever a finger moves her.
  void walkIn(const Callback& onArrival, const Callback& onPull);
  /// Once a frame, after the street has moved.
  void step();

  Vec2 position() const { return pFigure.position(); }

 private:
  void takeInput(const Callback& onPull);
  void face(float speed);
  /// The name of that sequence for the way she faces.
  std::string facing(const std::string& sequence) const;
  void jump();
  void land();
  void blink();
  void blinkAfter(Milliseconds delay);

  AnimationItem& pItem;
  Group& pFigure;
  Scope& pScope;
  StreetMotion& pMotion;
  const float pOriginalY;
  bool pJumping = false;
  /// While she is pulled: how far the finger is to the right of her.
  std::optional<float> pGrip;
  Ticket pBlinkTimer;
};
