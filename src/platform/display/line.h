#pragma once

#include <vector>

#include "platform/display/blend.h"
#include "platform/display/color.h"
#include "platform/display/displayobject.h"

/// A line through points of its own coordinates, with flat ends. It has no anchor: at position
/// (0, 0) the points are its group's.
class Line final : public DisplayObject {
 public:
  explicit Line(std::vector<Vec2> points, float width = 1, Color color = kWhite)
      : points(std::move(points)), width(width), color(color) {}

  std::vector<Vec2> points;
  float width;
  Color color;
  Blend blend = Blend::Normal;

  std::optional<Rect> box() const override;

 private:
  void paint(Painter& painter) const override;
  bool hitTest(Vec2 point, std::vector<Handle<DisplayObject>>&) override;
  bool anchoredByBox() const override { return false; }
};
