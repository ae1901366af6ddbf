/*
 * Strokes an open line through its points, and takes hits within half its width of any segment.
 */
#include "platform/display/line.h"

#include "platform/render/painter.h"

std::optional<Rect> Line::box() const {
  if (points.empty()) return std::nullopt;
  return Rect::enclosing(points).grown(width / 2);
}

void Line::paint(Painter& painter) const {
  painter.setBlend(blend);
  painter.stroke(points, false, width, color);
}

bool Line::hitTest(Vec2 point, std::vector<Handle<DisplayObject>>&) {
  const auto hit = [&](Vec2 from, Vec2 to) {
    return distanceToSegment(point, from, to) <= width / 2;
  };
  // Tests neighbouring points in pairs, so fewer than two points are never hit.
  return std::ranges::adjacent_find(points, hit) != points.end();
}
