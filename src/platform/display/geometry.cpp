/*
 * Measures distance to a segment, builds boxes and composes affine maps. A mapped rectangle
 * becomes the upright box around its four mapped corners, so turning one can enlarge it.
 */
#include "platform/display/geometry.h"

#include <array>

float distanceToSegment(Vec2 point, Vec2 from, Vec2 to) {
  const Vec2 along = to - from;
  const float squared = dot(along, along);
  // Held between 0 and 1, so a point past an end measures to that end; a segment of no length
  // measures to its start.
  const float share = squared > 0 ? std::clamp(dot(point - from, along) / squared, 0.f, 1.f) : 0;
  return distance(point, from + along * share);
}

Rect Rect::enclosing(std::span<const Vec2> points) {
  if (points.empty()) return {};
  Rect box = at(points.front(), {});
  for (const Vec2 point : points) box = box.united(at(point, {}));
  return box;
}

Rect Rect::united(const Rect& other) const {
  return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
          std::max(bottom, other.bottom)};
}

Rect Rect::intersected(const Rect& other) const {
  if (!overlaps(other)) return {};
  return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
          std::min(bottom, other.bottom)};
}

Transform Transform::placement(Vec2 position, float rotation, Vec2 scale) {
  const Vec2 x = rotation == 0 ? Vec2{1, 0} : direction(rotation);
  // The second axis is the first turned 90 degrees: at rotation 90 they are (0, 1) and (-1, 0)
  // before scaling.
  return {x * scale.x, Vec2{-x.y, x.x} * scale.y, position};
}

Rect Transform::operator()(const Rect& rect) const {
  const Transform& map = *this;
  return Rect::enclosing(std::array{map(rect.topLeft()), map(Vec2{rect.right, rect.top}),
                                    map(Vec2{rect.right, rect.bottom}),
                                    map(Vec2{rect.left, rect.bottom})});
}

Transform Transform::operator*(const Transform& inner) const {
  // Axes are offsets and must not pick up this map's origin; only the inner origin does.
  const Transform linear{xAxis, yAxis, {}};
  return {linear(inner.xAxis), linear(inner.yAxis), (*this)(inner.origin)};
}

std::optional<Transform> Transform::inverse() const {
  const float determinant = cross(xAxis, yAxis);
  if (!std::isnormal(determinant)) return std::nullopt;
  Transform back{Vec2{yAxis.y, -xAxis.y} / determinant, Vec2{-yAxis.x, xAxis.x} / determinant, {}};
  // The origin of `back` is still zero here, so this applies the linear part alone.
  back.origin = -back(origin);
  return back;
}
