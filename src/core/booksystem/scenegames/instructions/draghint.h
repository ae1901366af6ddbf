#pragma once

#include "platform/display/stage.h"

/// A pulsing hand that shows the child to drag. It starts out hidden.
class DragHint final : public Component {
 public:
  enum class Kind { AnyWay, Sideways };

  explicit DragHint(Vec2 position = gStage->center(), Kind kind = Kind::AnyWay);

  /// Fades in from nothing, also after `hide`, and pulses until hidden.
  void startAnimation();
  void hide();

 private:
  void pulse(bool brighter);

  bool pHiding = false;
};
