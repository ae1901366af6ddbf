#pragma once

#include <deque>

/// How far the street is scrolled, and how it glides, follows a finger and bounces off its ends.
/// Speeds are in units per frame and have the finger's sign: a positive one leads back to 0.
class StreetMotion final {
 public:
  static constexpr float kLength = 7000;

  float scroll() const { return pScroll; }
  bool nearStart() const { return pScroll < kEndZone; }
  /// Whether there is more street to the right worth an arrow.
  bool beforeEnd() const { return pScroll < kLength - kEndZone; }

  /// Stops at either end, and turns a third of the speed round there.
  void moveScene(float delta);
  /// Once a frame: follows the finger, or else glides on and slows down.
  void step();

  void grab(float fingerX);
  void dragTo(float fingerX) { pFingerPosition = fingerX; }
  /// Glides on as fast as the finger last moved, or away from an end that is near.
  void letGo();

  float pCurrentSpeed = 0;

 private:
  static constexpr float kEndZone = 100;

  void followFinger();
  float meanFingerSpeed() const;

  float pScroll = 0;
  bool pDragged = false;
  float pFingerPosition = 0;
  float pOldFingerPosition = 0;
  /// The finger's motion in the last few frames, oldest first.
  std::deque<float> pSpeedHistory;
};
