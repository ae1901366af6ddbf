#pragma once

#include "platform/display/geometry.h"

enum class TouchPhase { Began, Moved, Ended, Cancelled };

/// One phase of one finger's touch. Positions are in content coordinates.
struct Touch {
  int id = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;
  /// Where the finger came down.
  Vec2 start;
  /// Whether the finger has gone further than a tap allows, so that no tap follows this touch.
  bool strayed = false;

  bool began() const { return phase == TouchPhase::Began; }
  bool moved() const { return phase == TouchPhase::Moved; }
  /// Ended or cancelled.
  bool over() const { return !began() && !moved(); }
};

/// Follows a touch that was short and stayed in place, whatever became of the touch.
struct Tap {
  Vec2 position;
};
