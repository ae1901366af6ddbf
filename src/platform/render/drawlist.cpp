#include "platform/render/drawlist.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace {

/// Pixels that a triangle's edge reaches are drawn whole, so the box takes in every pixel it
/// touches.
Rect pixelsAround(std::span<const Vertex> vertices) {
  Rect box{vertices.front().position.x, vertices.front().position.y, vertices.front().position.x,
           vertices.front().position.y};
  for (const Vertex& vertex : vertices) {
    box.left = std::min(box.left, vertex.position.x);
    box.top = std::min(box.top, vertex.position.y);
    box.right = std::max(box.right, vertex.position.x);
    box.bottom = std::max(box.bottom, vertex.position.y);
  }
  return {std::floor(box.left) - 1, std::floor(box.top) - 1, std::ceil(box.right) + 1,
          std::ceil(box.bottom) + 1};
}

/// Boxes that overlap become one, and beyond a few all do: each box costs a pass over the list.
void addBox(std::vector<Rect>& boxes, Rect box) {
  constexpr std::size_t kMostBoxes = 6;
  for (auto other = boxes.begin(); other != boxes.end();) {
    if (other->overlaps(box)) {
      box = box.united(*other);
      boxes.erase(other);
      other = boxes.begin();
    } else {
      ++other;
    }
  }
  boxes.push_back(box);
  if (boxes.size() <= kMostBoxes) return;
  Rect all = boxes.front();
  for (const Rect& each : boxes) all = all.united(each);
  boxes = {all};
}

}  // namespace

std::optional<std::vector<Rect>> changedAreas(const DrawList& before, const DrawList& after) {
  if (before.width != after.width || before.height != after.height || before.area != after.area ||
      before.background != after.background || before.batches.size() != after.batches.size())
    return std::nullopt;
  std::vector<Rect> changed;
  const Rect whole{0, 0, static_cast<float>(after.width), static_cast<float>(after.height)};
  const auto add = [&](std::span<const Vertex> vertices) {
    if (vertices.empty()) return;
    const Rect box = pixelsAround(vertices).intersected(whole);
    if (box.width() > 0 && box.height() > 0) addBox(changed, box);
  };
  std::span<const Vertex> restBefore = before.vertices;
  std::span<const Vertex> restAfter = after.vertices;
  for (std::size_t i = 0; i < before.batches.size(); ++i) {
    const Batch& old = before.batches[i];
    const Batch& now = after.batches[i];
    const auto oldVertices = restBefore.first(static_cast<std::size_t>(old.vertexCount));
    const auto newVertices = restAfter.first(static_cast<std::size_t>(now.vertexCount));
    restBefore = restBefore.subspan(oldVertices.size());
    restAfter = restAfter.subspan(newVertices.size());
    if (old.material != now.material || old.vertexCount != now.vertexCount) {
      add(oldVertices);
      add(newVertices);
      continue;
    }
    // Triangle by triangle, so that a sprite's new frame marks only the sprite.
    for (std::size_t at = 0; at + 3 <= oldVertices.size(); at += 3) {
      const auto a = oldVertices.subspan(at, 3);
      const auto b = newVertices.subspan(at, 3);
      if (std::equal(a.begin(), a.end(), b.begin())) continue;
      add(a);
      add(b);
    }
  }
  return changed;
}
