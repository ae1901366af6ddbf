#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/display/blend.h"
#include "platform/display/color.h"
#include "platform/display/filter.h"
#include "platform/display/geometry.h"

class Picture;

struct Vertex {
  /// In pixels of the target, from its top left corner.
  Vec2 position;
  Vec2 uv;
  /// Multiplied by its opacity.
  std::array<std::uint8_t, 4> color;

  bool operator==(const Vertex&) const = default;
};

/// How many masks can shape one object: its own and those of the groups around it.
inline constexpr std::size_t kMaxMasks = 4;

struct PlacedMask {
  std::shared_ptr<Picture> picture;
  /// From pixels of the target to (0, 0)..(1, 1) of the picture.
  Transform fromTarget;

  bool operator==(const PlacedMask&) const = default;
};

/// All that triangles must share to be drawn in one go.
struct Material {
  /// Null for plain colour.
  std::shared_ptr<Picture> picture;
  Blend blend = Blend::Normal;
  Filter filter;
  std::vector<PlacedMask> masks;
  /// In pixels of the target.
  Rect clip;
  /// The picture is drawn so small that it needs reduced copies to look smooth.
  bool shrunk = false;
  /// Nothing but the picture's own transparency lets the background through.
  bool solid = false;
  /// The picture's, which counts on when its pixels are made finer.
  int generation = 0;

  bool operator==(const Material&) const = default;
};

struct Batch {
  Material material;
  int vertexCount = 0;

  bool operator==(const Batch&) const = default;
};

/// One frame as plain triangles. Two equal lists give the same pixels, which is how the window
/// knows that it need not draw.
struct DrawList {
  int width = 0;
  int height = 0;
  /// The target starts out black, and `background` inside `area`.
  Rect area;
  Color background = kTransparent;
  std::vector<Vertex> vertices;
  std::vector<Batch> batches;

  bool operator==(const DrawList&) const = default;
};

/// Where `after` may look different from `before`, in whole pixels: a few boxes around the
/// triangles that differ, before and after, which changes far apart keep apart. An object that
/// came or went marks only itself. None when the two lists are not alike enough to tell, as when
/// the target changed; then all of it is to be drawn.
std::optional<std::vector<Rect>> changedAreas(const DrawList& before, const DrawList& after);
