#pragma once

#include "core/booksystem/sceneitems/sceneitem.h"
#include "platform/display/shape.h"

/// An upright bar that fills from the bottom. It starts full.
class ProgressBar final : public SceneItem {
 public:
  ProgressBar() : SceneItem("progressbar") {}

  /// Empties the bar at once. A fill that is under way goes on.
  void reset();
  void update(int iteration = 1, int maxIterations = 1);
  /// Adds to the fill, or takes from it.
  void updatePercent(float percent);

  /// From 0 to 1.
  float fill() const { return pBar->yScale; }

  Handle<Rectangle> pBar;

 private:
  void onBuild(const XmlNode& xml) override;
  void fillTo(float share);
};
