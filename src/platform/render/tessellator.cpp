/*
 * Cuts outlines into indexed triangles, as a simple fan for convex shapes and through GLU for
 * others. GLU answers through callbacks, which get the mesh as their polygon data and append to
 * it. Outline points keep their indices, and crossings are added behind them.
 */
#include "platform/render/tessellator.h"

#include <GL/glu.h>

#include <array>
#include <cstdint>

namespace {

// The tessellator knows a point by an opaque pointer that must not be null: its index plus one.
void* toToken(std::size_t index) {
  return reinterpret_cast<void*>(index + 1);  // NOLINT(performance-no-int-to-ptr)
}

void onVertex(void* token, void* mesh) {
  const auto index = static_cast<int>(reinterpret_cast<std::uintptr_t>(token) - 1);
  static_cast<Mesh*>(mesh)->triangles.push_back(index);
}

void onCrossing(GLdouble place[3], void* [4], GLfloat[4], void** token, void* mesh) {
  // The size before the push is the new point's index: after an outline of 5 points the first
  // crossing gets index 5, so token 6.
  auto& points = static_cast<Mesh*>(mesh)->points;
  *token = toToken(points.size());
  points.push_back({static_cast<float>(place[0]), static_cast<float>(place[1])});
}

// Asking for edge flags is what makes it hand out separate triangles rather than strips and fans.
void onEdgeFlag(GLboolean) {}

}  // namespace

Mesh tessellateConvex(std::vector<Vec2> outline) {
  Mesh mesh{.outlineCount = outline.size()};
  // Four points give 0 1 2 and 0 2 3; fewer than three give no triangle.
  for (int i = 2; i < std::ssize(outline); ++i) {
    mesh.triangles.insert(mesh.triangles.end(), {0, i - 1, i});
  }
  mesh.points = std::move(outline);
  return mesh;
}

Mesh tessellate(std::vector<Vec2> outline) {
  // Comes first, so that points it makes neighbours are still compared. A, B, B, C, A ends as A,
  // B, C, with an `outlineCount` of 3.
  std::erase_if(outline, [](Vec2 point) { return !std::isfinite(point.x + point.y); });
  outline.erase(std::unique(outline.begin(), outline.end()), outline.end());
  if (outline.size() > 1 && outline.front() == outline.back()) outline.pop_back();
  Mesh mesh{.points = outline, .outlineCount = outline.size()};

  GLUtesselator* cutter = gluNewTess();
  gluTessCallback(cutter, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(onVertex));
  gluTessCallback(cutter, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(onCrossing));
  gluTessCallback(cutter, GLU_TESS_EDGE_FLAG, reinterpret_cast<_GLUfuncptr>(onEdgeFlag));
  gluTessNormal(cutter, 0, 0, 1);
  gluTessBeginPolygon(cutter, &mesh);
  gluTessBeginContour(cutter);
  for (std::size_t i = 0; i < outline.size(); ++i) {
    std::array<GLdouble, 3> place{outline[i].x, outline[i].y, 0};
    gluTessVertex(cutter, place.data(), toToken(i));
  }
  gluTessEndContour(cutter);
  gluTessEndPolygon(cutter);
  gluDeleteTess(cutter);
  return mesh;
}
