#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <span>

// Lengths are in content units, x to the right and y downwards. Angles are in degrees, clockwise.

inline constexpr float kPi = std::numbers::pi_v<float>;

constexpr float radians(float degrees) { return degrees * kPi / 180; }
constexpr float degrees(float radians) { return radians * 180 / kPi; }

/// A point, an offset or a size.
struct Vec2 {
  float x = 0;
  float y = 0;

  constexpr Vec2 operator+(Vec2 other) const { return {x + other.x, y + other.y}; }
  constexpr Vec2 operator-(Vec2 other) const { return {x - other.x, y - other.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float factor) const { return {x * factor, y * factor}; }
  constexpr Vec2 operator/(float divisor) const { return {x / divisor, y / divisor}; }
  constexpr Vec2& operator+=(Vec2 other) { return *this = *this + other; }
  constexpr Vec2& operator-=(Vec2 other) { return *this = *this - other; }
  bool operator==(const Vec2&) const = default;
};

constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
constexpr float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
constexpr Vec2 mix(Vec2 from, Vec2 to, float share) { return from + (to - from) * share; }
inline float length(Vec2 v) { return std::sqrt(dot(v, v)); }
inline float distance(Vec2 a, Vec2 b) { return length(a - b); }
/// The offset of length 1 in the same direction; none for no offset.
inline Vec2 unit(Vec2 v) {
  const float size = std::hypot(v.x, v.y);
  return size > 0 ? v / size : Vec2{};
}

/// The offset of length 1 at that angle from the x axis.
inline Vec2 direction(float angle) { return {std::cos(radians(angle)), std::sin(radians(angle))}; }

float distanceToSegment(Vec2 point, Vec2 from, Vec2 to);

/// An upright rectangle.
struct Rect {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;

  static constexpr Rect around(Vec2 center, Vec2 size) { return at(center - size / 2, size); }
  static constexpr Rect at(Vec2 topLeft, Vec2 size) {
    return {topLeft.x, topLeft.y, topLeft.x + size.x, topLeft.y + size.y};
  }
  static Rect enclosing(std::span<const Vec2> points);

  constexpr float width() const { return right - left; }
  constexpr float height() const { return bottom - top; }
  constexpr Vec2 size() const { return {width(), height()}; }
  constexpr Vec2 topLeft() const { return {left, top}; }
  constexpr Vec2 center() const { return pointAt({0.5f, 0.5f}); }
  /// (0, 0) gives the top left corner and (1, 1) the bottom right one.
  constexpr Vec2 pointAt(Vec2 share) const {
    return {left + width() * share.x, top + height() * share.y};
  }

  /// Edges count as inside, and touching as overlapping.
  constexpr bool contains(Vec2 p) const {
    return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
  }
  constexpr bool overlaps(const Rect& other) const {
    return left <= other.right && other.left <= right && top <= other.bottom && other.top <= bottom;
  }

  constexpr Rect grown(float by) const { return {left - by, top - by, right + by, bottom + by}; }
  Rect united(const Rect& other) const;
  /// Of no size when the two do not overlap.
  Rect intersected(const Rect& other) const;

  bool operator==(const Rect&) const = default;
};

/// An affine map of the plane: where it takes the two axes and the origin.
struct Transform {
  Vec2 xAxis{1, 0};
  Vec2 yAxis{0, 1};
  Vec2 origin;

  static Transform translation(Vec2 offset) { return {.origin = offset}; }
  /// Scales, then rotates, then moves.
  static Transform placement(Vec2 position, float rotation, Vec2 scale);

  constexpr Vec2 operator()(Vec2 point) const { return origin + xAxis * point.x + yAxis * point.y; }
  /// The upright box around the mapped rectangle.
  Rect operator()(const Rect& rect) const;
  /// The map that applies `inner` first.
  Transform operator*(const Transform& inner) const;

  /// None when the map flattens the plane.
  std::optional<Transform> inverse() const;
  /// How much longer lengths become, at the most.
  float magnification() const { return std::max(length(xAxis), length(yAxis)); }

  bool operator==(const Transform&) const = default;
};
