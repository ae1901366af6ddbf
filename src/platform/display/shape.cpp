/*
 * Paints rectangles, circles and polygons as meshes whose points lie about the object's own
 * origin, filling first and then stroking along the outline. Rectangles and circles get their
 * outline while painting, because the number of points depends on the painter's magnification; a
 * circle keeps its mesh between frames. A polygon is tessellated once, when it is made, and the
 * same mesh serves its painting, its box and its hit test.
 */
#include "platform/display/shape.h"

#include "platform/render/painter.h"

namespace {

/// A rounded box, with as many points to a corner as it takes to look round at its size on the
/// screen.
std::vector<Vec2> roundedOutline(const Rect& box, float radius, float magnification) {
  // At most half the shorter side, so opposite corners never overlap: a box of 100 by 40 with
  // radius 30 gets 20.
  radius = std::min({radius, box.width() / 2, box.height() / 2});
  // The centres of the corner arcs. A negative radius counts as 0 here, or the box would grow.
  const auto centers = PictureQuad::cornersOf(box.grown(-std::max(radius, 0.f)));
  if (!(radius > 0)) return {centers.begin(), centers.end()};
  // Radius 16 at magnification 4 gives 1.5 * 8 = 12 steps, so 13 points to a corner.
  const int steps =
      static_cast<int>(std::clamp(1.5f * std::sqrt(radius * magnification), 2.f, 96.f));
  std::vector<Vec2> outline;
  for (int corner = 0; corner < 4; ++corner) {
    for (int step = 0; step <= steps; ++step) {
      const Vec2 point =
          centers[corner] + direction(180 + 90 * (corner + 1.f * step / steps)) * radius;
      // Where the radius is half a side, one arc ends where the next begins. Such repeated points
      // are dropped, also where the last arc meets the first point.
      const auto differs = [&](Vec2 other) { return distance(point, other) > radius / 1000; };
      if (outline.empty() || (differs(outline.back()) && differs(outline.front()))) {
        outline.push_back(point);
      }
    }
  }
  return outline;
}

}  // namespace

void Shape::paintMesh(Painter& painter, const Mesh& mesh) const {
  painter.setBlend(blend);
  painter.fill(mesh, fill);
  // Only the first `outlineCount` points form the outline, so the stroke leaves out whatever other
  // points the mesh has.
  painter.stroke(std::span(mesh.points).first(mesh.outlineCount), true, strokeWidth, strokeColor);
}

Rectangle::Rectangle(const Rect& area, Brush fill, float cornerRadius)
    : Shape(std::move(fill)),
      width(area.width()),
      height(area.height()),
      cornerRadius(cornerRadius) {
  setPosition(area.center());
}

void Rectangle::paint(Painter& painter) const {
  paintMesh(painter,
            tessellateConvex(roundedOutline(*box(), cornerRadius, painter.magnification())));
}

Circle::Circle(Vec2 center, float radius, Brush fill) : Shape(std::move(fill)), radius(radius) {
  setPosition(center);
}

void Circle::paint(Painter& painter) const {
  const float magnification = painter.magnification();
  // Compared exactly: a circle whose radius is animated gets a new mesh at every change.
  if (!pOutline || pOutline->radius != radius || pOutline->magnification != magnification) {
    pOutline = Outline{radius, magnification,
                       tessellateConvex(roundedOutline(*box(), radius, magnification))};
  }
  paintMesh(painter, pOutline->mesh);
}

bool Circle::hitTest(Vec2 point, std::vector<Handle<DisplayObject>>&) {
  return length(point) <= radius;
}

Polygon::Polygon(std::vector<Vec2> outline, Brush fill) : Shape(std::move(fill)) {
  setPosition(Rect::enclosing(outline).center());
  // The points become relative to the position just set, so moving the polygon later leaves its
  // mesh as it is.
  for (Vec2& point : outline) point -= position();
  pMesh = tessellate(std::move(outline));
  pBox = Rect::enclosing(pMesh.points);
}

// Counts the edges to the right of the point; an odd number means inside. Where an outline crosses
// itself, a part enclosed twice is therefore outside.
bool Polygon::hitTest(Vec2 point, std::vector<Handle<DisplayObject>>&) {
  bool inside = false;
  for (std::size_t i = 0; i < pMesh.outlineCount; ++i) {
    const Vec2 a = pMesh.points[i];
    const Vec2 b = pMesh.points[(i + 1) % pMesh.outlineCount];
    // Skips edges that do not span the point's height. Level edges go too, which keeps the
    // division below from being by zero, and a corner at exactly that height is not counted twice
    // when the outline passes through it.
    if ((a.y > point.y) == (b.y > point.y)) continue;
    if (point.x < mix(a, b, (point.y - a.y) / (b.y - a.y)).x) inside = !inside;
  }
  return inside;
}
