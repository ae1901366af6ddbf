/*
 * Relates the centred design area to the real screen, with `gWideScreenCorrection` as the shared
 * value that `drawSideBars` must set before `visibleArea` counts on it.
 */
#include "core/designarea.h"

#include "platform/display/shape.h"
#include "platform/display/stage.h"

float gWideScreenCorrection = 0;

Vec2 designOrigin() { return gStage->center() - kDesignCenter; }

Rect visibleArea() {
  return {gWideScreenCorrection, 0, gStage->width() - gWideScreenCorrection, gStage->height()};
}

Rect visibleDesignArea() { return Transform::translation(-designOrigin())(visibleArea()); }

void drawSideBars() {
  // For content 1500 wide, 750 - 666 leaves bars of 84; up to a width of 1332 it is 0.
  gWideScreenCorrection = std::max(designOrigin().x, 0.f);
  if (gWideScreenCorrection == 0) return;
  for (const float left : {0.f, visibleArea().right}) {
    const Rect bar = Rect::at({left, 0}, {gWideScreenCorrection, gStage->height()});
    gStage->add<Rectangle>(bar, kBlack);
  }
}
