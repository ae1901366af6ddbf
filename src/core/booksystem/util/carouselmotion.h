#pragma once

#include <deque>
#include <optional>

#include "platform/display/displayobject.h"

/// Speeds are in units to the frame, and positive to the right.
struct CarouselRules {
  /// From one place to the next.
  float spacing = 1;
  /// A fling loses `friction` in every frame until it is no faster than `glideSpeed`.
  float friction = 0;
  float glideSpeed = 0;
  /// Whether a slow release is pushed on to a place.
  bool nudges = false;
  /// A glide that starts this near the last place ends there, whichever way it was going.
  float lastPlacePull = 0;
};

/// Moves a row of evenly spaced places sideways: with the finger, then on with its speed, and at
/// last evenly slowing on to a place. The row's x is 0 at the first place, and less at the others.
class CarouselMotion {
 public:
  /// `onMove` runs whenever the row has been moved.
  CarouselMotion(DisplayObject& row, const CarouselRules& rules, Callback onMove = {});

  /// Follows the touches on the row from now on.
  void start(Scope& scope);
  /// Moves the row left by `distance`, but only a little beyond an end, from where it comes back.
  void move(float distance);
  /// Ends a fling or a glide where it is.
  void halt();

  int pPlaces = 0;
  /// Swallows new touches.
  bool pDisabled = false;

 private:
  struct Glide {
    float start;
    float target;
    float startSpeed;
    int frame = 0;
  };

  float lastPlace() const;
  void place(float x);
  void grab(float finger);
  void letGo();
  void nudge();
  void onEnterFrame();
  void followFinger();
  void planGlide();
  void glide();

  DisplayObject& pRow;
  const CarouselRules pRules;
  const Callback pOnMove;

  bool pHeld = false;
  float pFingerPosition = 0;
  float pOldFingerPosition = 0;
  std::deque<float> pSpeedHistory;
  float pCurrentSpeed = 0;
  std::optional<Glide> pGlide;
};
