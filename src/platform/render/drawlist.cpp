#include "platform/render/drawlist.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

float areaOf(const Rect& box) { return box.width() * box.height(); }

/// Boxes that overlap become one. Each box costs a pass over the list, so beyond a few the two
/// that waste the least when joined are joined, until few enough are left.
void addBox(std::vector<Rect>& boxes, Rect box) {
  constexpr std::size_t kMostBoxes = 6;
  while (true) {
    for (auto other = boxes.begin(); other != boxes.end();) {
      if (other->overlaps(box)) {
        box = box.united(*other);
        boxes.erase(other);
        other = boxes.begin();
      } else {
        ++other;
      }
    }
    if (boxes.size() < kMostBoxes) break;
    // The box is joined to the one it wastes the least with, or two of the others are.
    boxes.push_back(box);
    std::pair<std::size_t, std::size_t> best{0, 1};
    float least = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      for (std::size_t j = i + 1; j < boxes.size(); ++j) {
        const float waste = areaOf(boxes[i].united(boxes[j])) - areaOf(boxes[i]) - areaOf(boxes[j]);
        if (waste < least) least = waste, best = {i, j};
      }
    }
    box = boxes[best.first].united(boxes[best.second]);
    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(best.second));
    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(best.first));
  }
  boxes.push_back(box);
}

}  // namespace

std::optional<std::vector<Rect>> changedAreas(const DrawList& before, const DrawList& after) {
  if (before.width != after.width || before.height != after.height || before.area != after.area ||
      before.background != after.background)
    return std::nullopt;
  std::vector<Rect> changed;
  const Rect whole{0, 0, static_cast<float>(after.width), static_cast<float>(after.height)};
  const auto add = [&](std::span<const Vertex> vertices) {
    if (vertices.empty()) return;
    const Rect box = pixelsAround(vertices).intersected(whole);
    if (box.width() > 0 && box.height() > 0) addBox(changed, box);
  };
  // Each triangle on its own, so that a sprite's new frame marks only the sprite.
  const auto addEach = [&](std::span<const Vertex> vertices) {
    for (std::size_t at = 0; at + 3 <= vertices.size(); at += 3) add(vertices.subspan(at, 3));
  };
  // A pixel that no differing triangle touches is covered by the same triangles in the same order
  // before and after, so it keeps its colour. Two runs of triangles are therefore matched from
  // both ends, and only what lies between is marked.
  const auto compare = [&](std::span<const Vertex> old, std::span<const Vertex> now) {
    if (old.size() == now.size()) {
      for (std::size_t at = 0; at + 3 <= old.size(); at += 3) {
        const auto a = old.subspan(at, 3);
        const auto b = now.subspan(at, 3);
        if (!std::equal(a.begin(), a.end(), b.begin())) add(a), add(b);
      }
      return;
    }
    std::size_t front = 0;
    while (front + 3 <= std::min(old.size(), now.size()) &&
           std::equal(old.begin() + front, old.begin() + front + 3, now.begin() + front))
      front += 3;
    std::size_t back = 0;
    while (front + back + 3 <= std::min(old.size(), now.size()) &&
           std::equal(old.end() - back - 3, old.end() - back, now.end() - back - 3))
      back += 3;
    addEach(old.subspan(front, old.size() - front - back));
    addEach(now.subspan(front, now.size() - front - back));
  };

  // The batches are matched from both ends too: an object that came or went is a batch more or
  // less in the middle.
  const auto& oldBatches = before.batches;
  const auto& newBatches = after.batches;
  const std::size_t fewer = std::min(oldBatches.size(), newBatches.size());
  std::size_t front = 0;
  while (front < fewer && oldBatches[front].material == newBatches[front].material) ++front;
  std::size_t back = 0;
  while (front + back < fewer && oldBatches[oldBatches.size() - 1 - back].material ==
                                     newBatches[newBatches.size() - 1 - back].material)
    ++back;
  const auto batchVertices = [](const DrawList& list) {
    std::vector<std::span<const Vertex>> runs;
    std::span<const Vertex> rest = list.vertices;
    for (const Batch& batch : list.batches) {
      runs.push_back(rest.first(static_cast<std::size_t>(batch.vertexCount)));
      rest = rest.subspan(runs.back().size());
    }
    return runs;
  };
  const auto oldRuns = batchVertices(before);
  const auto newRuns = batchVertices(after);
  for (std::size_t i = 0; i < front; ++i) compare(oldRuns[i], newRuns[i]);
  for (std::size_t i = 0; i < back; ++i)
    compare(oldRuns[oldRuns.size() - 1 - i], newRuns[newRuns.size() - 1 - i]);
  const bool paired = oldBatches.size() == newBatches.size();
  for (std::size_t i = front; i + back < oldRuns.size(); ++i) {
    if (paired && newBatches[i].material == oldBatches[i].material) {
      compare(oldRuns[i], newRuns[i]);
    } else {
      addEach(oldRuns[i]);
    }
  }
  for (std::size_t i = front; i + back < newRuns.size(); ++i) {
    if (!paired || newBatches[i].material != oldBatches[i].material) addEach(newRuns[i]);
  }
  return changed;
}
