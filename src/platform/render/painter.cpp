/*
 * Maps shapes and pictures from the painter's coordinates to target pixels and appends them as
 * triangles to a draw list. A drawing method first drops what lies outside the clip, then makes
 * vertices with premultiplied colours. It must call `use`, which continues or opens a batch,
 * before it adds triangles, because these are counted into the last batch. Copies made by `within`
 * share the list but carry their own placement, opacity and material.
 */
#include "platform/render/painter.h"

#include <cmath>

#include "platform/display/picture.h"

namespace {

/// A corner sharper than this many half-widths is cut short rather than drawn as a spike.
constexpr float kMiterLimit = 3;
/// From this many picture pixels to the screen pixel, plain filtering skips too many of them.
constexpr float kShrunkRatio = 2.6f;
/// A quad that is no parallelogram is drawn as this many cells each way, to hide its diagonal.
constexpr int kWarpCells = 8;

// Points to the left of the way from `from` to `to`, with y running down: going right gives (0,
// -1). Two equal points give zero, which `miters` takes as no edge.
Vec2 normalOf(Vec2 from, Vec2 to) {
  const float span = distance(from, to);
  return span > 0 ? Vec2{to.y - from.y, from.x - to.x} / span : Vec2{};
}

/// For each point, the offset that moves both its edges one unit to their left.
std::vector<Vec2> miters(std::span<const Vec2> points, bool closed) {
  const std::size_t count = points.size();
  std::vector<Vec2> offsets(count);
  for (std::size_t i = 0; i < count; ++i) {
    Vec2 before = normalOf(points[(i + count - 1) % count], points[i]);
    Vec2 after = normalOf(points[i], points[(i + 1) % count]);
    // An open end has only one edge, and a repeated point has an edge of no length; both borrow
    // the normal of the other edge.
    if ((!closed && i == 0) || before == Vec2{}) before = after;
    if ((!closed && i == count - 1) || after == Vec2{}) after = before;
    const Vec2 mean = (before + after) / 2;
    // Dividing the mean by its squared length makes the offset reach one unit along both normals:
    // (0, -1) and (1, 0) have the mean (0.5, -0.5) and give (1, -1). The floor of 1/9 keeps
    // offsets within 3 units and avoids dividing by zero where the line turns straight back.
    offsets[i] = mean / std::max(dot(mean, mean), 1 / (kMiterLimit * kMiterLimit));
  }
  return offsets;
}

float signedArea(std::span<const Vec2> outline) {
  float doubled = 0;
  for (std::size_t i = 2; i < outline.size(); ++i) {
    doubled += cross(outline[i - 1] - outline[0], outline[i] - outline[0]);
  }
  return doubled / 2;
}

// Colours are premultiplied, so all four channels shrink together; a share of 0 leaves nothing
// visible.
Vertex faded(Vertex vertex, Vec2 offset, float share) {
  vertex.position += offset;
  for (auto& channel : vertex.color) channel = static_cast<std::uint8_t>(channel * share);
  return vertex;
}

}  // namespace

std::array<Vec2, 4> PictureQuad::cornersOf(const Rect& rect) {
  return {rect.pointAt({0, 0}), rect.pointAt({1, 0}), rect.pointAt({1, 1}), rect.pointAt({0, 1})};
}

Painter::Painter(DrawList& list, const Transform& toTarget) : pList(&list), pToTarget(toTarget) {
  pMaterial.clip = list.area;
}

Painter Painter::within(const Transform& placement, float alpha) const {
  Painter inner = *this;
  inner.pToTarget = pToTarget * placement;
  inner.pAlpha *= std::min(alpha, 1.f);
  return inner;
}

void Painter::addMask(std::shared_ptr<Picture> picture, const Transform& toPicture) {
  const auto fromTarget = pToTarget.inverse();
  if (!fromTarget || pMaterial.masks.size() == kMaxMasks) return;
  pMaterial.masks.push_back({std::move(picture), toPicture * *fromTarget});
}

void Painter::addClip(const Rect& rect) {
  pMaterial.clip = pMaterial.clip.intersected(pToTarget(rect));
}

bool Painter::outOfSight(std::span<const Vec2> points, float margin) const {
  return !pToTarget(Rect::enclosing(points).grown(margin)).overlaps(pMaterial.clip);
}

Vertex Painter::vertex(Vec2 target, Color color, Vec2 uv) const {
  // The opacity goes into every channel: red 1 and green 0.5 at alpha 0.5 become 128 and 64, with
  // 128 for alpha. No colour channel exceeds the alpha, which the blending counts on.
  const float opacity = std::clamp(color.a * pAlpha, 0.f, 1.f) * 255;
  const auto channel = [opacity](float share) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(share, 0.f, 1.f) * opacity));
  };
  return {target, uv, {channel(color.r), channel(color.g), channel(color.b), channel(1)}};
}

void Painter::use(const std::shared_ptr<Picture>& picture, bool shrunk, bool solid) {
  pMaterial.picture = picture;
  pMaterial.generation = picture ? picture->generation() : 0;
  pMaterial.shrunk = shrunk;
  pMaterial.solid = solid && pMaterial.masks.empty() && pMaterial.blend == Blend::Normal;
  // Only the last batch can be continued, since triangles must be drawn in the order painted.
  if (pList->batches.empty() || pList->batches.back().material != pMaterial) {
    pList->batches.push_back({pMaterial});
  }
}

void Painter::addTriangle(const Vertex& a, const Vertex& b, const Vertex& c) {
  for (const Vertex* corner : {&a, &b, &c}) pList->vertices.push_back(*corner);
  // The batches share one vertex array and are told apart by these counts alone, so both must grow
  // together.
  pList->batches.back().vertexCount += 3;
}

void Painter::addQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
  addTriangle(a, b, c);
  addTriangle(a, c, d);
}

// The outline moves half a pixel inwards and the rim reaches half a pixel outwards, so an edge
// that lies between two pixels stays sharp.
void Painter::addSmoothed(std::vector<Vertex> vertices, std::size_t outlineCount,
                          std::span<const int> triangles) {
  std::vector<Vec2> outline(outlineCount);
  for (std::size_t i = 0; i < outlineCount; ++i) outline[i] = vertices[i].position;
  const Vec2 size = Rect::enclosing(outline).size();
  // A shape thinner than a pixel is drawn fainter instead: at a height of 0.25 both edges move in
  // by 0.125 and meet, at a quarter of the opacity.
  const float thickness = std::min({size.x, size.y, 1.f});
  // The offsets point left of the outline's direction, which is outside for one way round and
  // inside for the other.
  const float outwards = signedArea(outline) > 0 ? 0.5f : -0.5f;
  const std::vector<Vec2> offsets = miters(outline, true);

  std::vector<Vertex> rim(outlineCount);
  for (std::size_t i = 0; i < outlineCount; ++i) {
    // The rim starts from the vertex as it was, before the next line moves it inwards.
    rim[i] = faded(vertices[i], offsets[i] * outwards, 0);
    vertices[i] = faded(vertices[i], offsets[i] * -outwards * thickness, thickness);
  }
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    addTriangle(vertices[triangles[i]], vertices[triangles[i + 1]], vertices[triangles[i + 2]]);
  }
  for (std::size_t i = 0; i < outlineCount; ++i) {
    const std::size_t next = (i + 1) % outlineCount;
    addQuad(vertices[i], rim[i], rim[next], vertices[next]);
  }
}

void Painter::fill(const Mesh& mesh, const Brush& brush) {
  if (mesh.triangles.empty() || (brush.color.a <= 0 && !brush.gradient)) return;
  if (outOfSight(mesh.points, 0)) return;
  const Rect box = Rect::enclosing(mesh.points);
  std::vector<Vertex> vertices;
  vertices.reserve(mesh.points.size());
  const bool textured = brush.texture && brush.texture->picture;
  for (const Vec2 point : mesh.points) {
    vertices.push_back(vertex(pToTarget(point), brush.colorAt(point, box),
                              textured ? brush.textureAt(point, box) : Vec2{}));
  }
  use(textured ? brush.texture->picture : nullptr, false, false);
  addSmoothed(std::move(vertices), mesh.outlineCount, mesh.triangles);
}

void Painter::stroke(std::span<const Vec2> points, bool closed, float width, Color color) {
  if (points.size() < 2 || width <= 0 || color.a <= 0 || outOfSight(points, width)) return;
  // Each point becomes a rib across the line: rim, core, core, rim.
  const float pixels = width * magnification();
  const float core = std::max(pixels - 1, 0.f) / 2;
  const float thickness = std::min(pixels, 1.f);
  std::vector<Vec2> path(points.size());
  std::ranges::transform(points, path.begin(), [this](Vec2 point) { return pToTarget(point); });
  // Worked out from points already in pixels, so the rim stays one pixel wide at any scale.
  const std::vector<Vec2> offsets = miters(path, closed);
  const auto rib = [&](std::size_t i) {
    const Vertex middle = vertex(path[i], color);
    const Vec2 side = offsets[i];
    return std::array{faded(middle, side * (core + 1), 0), faded(middle, side * core, thickness),
                      faded(middle, -side * core, thickness), faded(middle, -side * (core + 1), 0)};
  };
  use(nullptr, false, false);
  // An open line has one piece fewer than it has points; a closed one joins the last to the first.
  for (std::size_t i = 0; i < path.size() - (closed ? 0 : 1); ++i) {
    const auto from = rib(i);
    const auto to = rib((i + 1) % path.size());
    for (std::size_t k = 0; k < 3; ++k) addQuad(from[k], from[k + 1], to[k + 1], to[k]);
  }
}

void Painter::drawPicture(const std::shared_ptr<Picture>& picture, const PictureQuad& quad) {
  if (!picture || outOfSight(quad.corners, 0)) return;
  const auto uvs = PictureQuad::cornersOf(quad.part);
  std::array<Vertex, 4> v;
  for (std::size_t i = 0; i < 4; ++i) v[i] = vertex(pToTarget(quad.corners[i]), quad.tint, uvs[i]);
  const Vec2 across = v[1].position - v[0].position;
  const Vec2 down = v[3].position - v[0].position;
  const Vec2 pixels{std::abs(quad.part.width()) * picture->size().x,
                    std::abs(quad.part.height()) * picture->size().y};
  // Both directions must be shrunk. 100 picture pixels on 30 count, as 100 exceeds 78; on 40 they
  // do not.
  const bool shrunk =
      pixels.x > kShrunkRatio * length(across) && pixels.y > kShrunkRatio * length(down);
  if (pixels.x > 0 && pixels.y > 0)
    picture->drawnAt(std::max(length(across) / pixels.x, length(down) / pixels.y));
  const bool warped = distance(v[1].position + down, v[2].position) > 0.5f;
  const bool upright = across.y == 0 && down.x == 0;

  // An upright quad gets no faded rim, and its corners share one tint, so the first one's alpha
  // speaks for all four.
  use(picture, shrunk, upright && !warped && v[0].color[3] == 255);
  if (warped) {
    addWarped(quad);
  } else if (upright || !quad.smoothEdges) {
    addQuad(v[0], v[1], v[2], v[3]);
  } else {
    addSmoothed({v.begin(), v.end()}, 4, std::array{0, 1, 2, 0, 2, 3});
  }
}

void Painter::addWarped(const PictureQuad& quad) {
  const auto at = [&](int column, int row) {
    const Vec2 share = Vec2{static_cast<float>(column), static_cast<float>(row)} / kWarpCells;
    const auto& c = quad.corners;
    // Goes along the top and bottom edges first, then between the two; `c[3]` comes before `c[2]`
    // because the corners go round.
    const Vec2 point = mix(mix(c[0], c[1], share.x), mix(c[3], c[2], share.x), share.y);
    return vertex(pToTarget(point), quad.tint, quad.part.pointAt(share));
  };
  for (int row = 0; row < kWarpCells; ++row) {
    for (int column = 0; column < kWarpCells; ++column) {
      addQuad(at(column, row), at(column + 1, row), at(column + 1, row + 1), at(column, row + 1));
    }
  }
}
