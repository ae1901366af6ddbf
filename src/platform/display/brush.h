#pragma once

#include <memory>
#include <optional>

#include "platform/display/color.h"
#include "platform/display/geometry.h"

class Picture;

/// What a shape is filled with: one colour, a gradient across the shape's box, or a picture
/// stretched over the box and tinted by the colour.
struct Brush {
  struct Gradient {
    Color to;
    /// The way from `color` to `to`; 90 runs downwards.
    float angle = 90;
  };

  Brush(Color color = kWhite) : color(color) {}
  Brush(Color from, Gradient gradient) : color(from), gradient(gradient) {}

  /// A picture turned by `angle` degrees about the box's middle. It is stretched over a square
  /// as wide as the box's diagonal, so that it covers the box at any angle.
  struct Texture {
    std::shared_ptr<Picture> picture;
    float angle = 0;
  };
  Brush(Texture texture, Color tint = kWhite) : color(tint), texture(std::move(texture)) {}

  /// Where a point of the box lies on the texture, from (0, 0) to (1, 1).
  Vec2 textureAt(Vec2 point, const Rect& box) const {
    const float side = std::max(length(box.size()), 1e-6f);
    const Vec2 way = direction(-texture->angle);
    const Vec2 offset = point - box.center();
    const Vec2 turned{offset.x * way.x - offset.y * way.y, offset.x * way.y + offset.y * way.x};
    return turned / side + Vec2{0.5f, 0.5f};
  }

  Color colorAt(Vec2 point, const Rect& box) const {
    if (!gradient) return color;
    const Vec2 way = direction(gradient->angle);
    const float span = std::abs(way.x) * box.width() + std::abs(way.y) * box.height();
    return mix(color, gradient->to, span > 0 ? 0.5f + dot(point - box.center(), way) / span : 0);
  }

  Color color;
  std::optional<Gradient> gradient;
  std::optional<Texture> texture;
};
