#pragma once

#include <optional>

#include "platform/display/color.h"
#include "platform/display/geometry.h"

/// What a shape is filled with: one colour, or a gradient across the shape's box.
struct Brush {
  struct Gradient {
    Color to;
    /// The way from `color` to `to`; 90 runs downwards.
    float angle = 90;
  };

  Brush(Color color = kWhite) : color(color) {}
  Brush(Color from, Gradient gradient) : color(from), gradient(gradient) {}

  Color colorAt(Vec2 point, const Rect& box) const {
    if (!gradient) return color;
    const Vec2 way = direction(gradient->angle);
    const float span = std::abs(way.x) * box.width() + std::abs(way.y) * box.height();
    return mix(color, gradient->to, span > 0 ? 0.5f + dot(point - box.center(), way) / span : 0);
  }

  Color color;
  std::optional<Gradient> gradient;
};
