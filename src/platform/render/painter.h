#pragma once

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "platform/display/brush.h"
#include "platform/render/drawlist.h"
#include "platform/render/tessellator.h"

/// A part of a picture laid over four corners.
struct PictureQuad {
  /// Top left, top right, bottom right, bottom left.
  std::array<Vec2, 4> corners;
  /// The part shown, as shares of the picture.
  Rect part{0, 0, 1, 1};
  Color tint = kWhite;
  /// Not needed where the picture fades out before its edges.
  bool smoothEdges = true;

  static std::array<Vec2, 4> cornersOf(const Rect& rect);
};

/// Turns shapes and pictures into the triangles of a draw list. Edges are smoothed by a rim, one
/// pixel wide, that fades out. A painter is a small value: a group hands a changed copy inwards.
class Painter {
 public:
  /// `toTarget` maps the coordinates painted in to pixels of the list's target.
  Painter(DrawList& list, const Transform& toTarget);

  /// A painter for coordinates that `placement` maps to this one's.
  Painter within(const Transform& placement, float alpha) const;

  void addMask(std::shared_ptr<Picture> picture, const Transform& toPicture);
  void addClip(const Rect& rect);
  void setBlend(Blend blend) { pMaterial.blend = blend; }
  void setFilter(const Filter& filter) { pMaterial.filter = filter; }

  /// Target pixels to one unit.
  float magnification() const { return pToTarget.magnification(); }

  void fill(const Mesh& mesh, const Brush& brush);
  void stroke(std::span<const Vec2> points, bool closed, float width, Color color);
  void drawPicture(const std::shared_ptr<Picture>& picture, const PictureQuad& quad);

 private:
  bool outOfSight(std::span<const Vec2> points, float margin) const;
  Vertex vertex(Vec2 target, Color color, Vec2 uv = {}) const;
  void use(const std::shared_ptr<Picture>& picture, bool shrunk, bool solid);
  void addTriangle(const Vertex& a, const Vertex& b, const Vertex& c);
  void addQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d);
  void addSmoothed(std::vector<Vertex> vertices, std::size_t outlineCount,
                   std::span<const int> triangles);
  void addWarped(const PictureQuad& quad);

  DrawList* pList;
  Transform pToTarget;
  float pAlpha = 1;
  Material pMaterial;
};
