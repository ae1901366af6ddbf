#pragma once

#include <vector>

#include "platform/display/geometry.h"

/// A shape cut into triangles.
struct Mesh {
  /// The outline in order, then the points where it crosses itself.
  std::vector<Vec2> points;
  std::size_t outlineCount = 0;
  /// Three indices into `points` for each triangle.
  std::vector<int> triangles;
};

Mesh tessellateConvex(std::vector<Vec2> outline);

/// Takes any outline; where it crosses itself, what is enclosed an odd number of times is inside.
Mesh tessellate(std::vector<Vec2> outline);
