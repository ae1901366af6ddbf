#include "scenes/paintgame/vectorimporter.h"

#include <nlohmann/json.hpp>

#include "platform/display/line.h"
#include "platform/display/shape.h"
#include "platform/system/files.h"

namespace {

using Json = nlohmann::json;

struct ReadShape {
  std::vector<Vec2> points;
  std::optional<Color> fill;
  std::optional<Color> stroke;
  float strokeWidth = 0;
  std::optional<float> opacity;
};

float numberAt(const Json& list, std::size_t index) {
  return list.is_array() && index < list.size() && list[index].is_number()
             ? list[index].get<float>()
             : 0.f;
}

std::optional<Color> colourOf(const Json& value) {
  if (!value.is_array()) return std::nullopt;
  return Color{numberAt(value, 0) / 255, numberAt(value, 1) / 255, numberAt(value, 2) / 255, 1};
}

Vec2 pointAt(const Json& list, std::size_t index) {
  return {numberAt(list, index), numberAt(list, index + 1)};
}

void addBezier(const Json& curve, int subdivisions, std::vector<Vec2>& points) {
  const Vec2 p0 = pointAt(curve, 0);
  const Vec2 p1 = pointAt(curve, 2);
  const Vec2 p2 = pointAt(curve, 4);
  const Vec2 p3 = pointAt(curve, 6);
  if (points.empty()) points.push_back(p0);
  for (int i = 1; i <= subdivisions; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(subdivisions + 1);
    const float u = 1 - t;
    points.push_back(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) +
                     p3 * (t * t * t));
  }
  points.push_back(p3);
}

ReadShape readShape(const Json& shape, int subdivisions) {
  ReadShape read;
  if (!shape.is_array()) return read;
  for (const Json& entry : shape) {
    if (!entry.is_object()) continue;
    for (const auto& [key, value] : entry.items()) {
      if (key == "line") {
        if (read.points.empty()) read.points.push_back(pointAt(value, 0));
        read.points.push_back(pointAt(value, 2));
      } else if (key == "bezier") {
        addBezier(value, subdivisions, read.points);
      } else if (key == "fill") {
        read.fill = colourOf(value);
      } else if (key == "stroke") {
        read.stroke = colourOf(value);
      } else if (key == "strokeWidth" && value.is_number()) {
        read.strokeWidth = value.get<float>();
      } else if (key == "opacity" && value.is_number()) {
        read.opacity = value.get<float>() / 100;
      }
    }
  }
  return read;
}

VectorImporter::Bounds boundsOf(const std::vector<Vec2>& points) {
  VectorImporter::Bounds bounds;
  for (const Vec2 point : points) {
    bounds.xMin = std::min(bounds.xMin, point.x);
    bounds.yMin = std::min(bounds.yMin, point.y);
    bounds.xMax = std::max(bounds.xMax, point.x);
    bounds.yMax = std::max(bounds.yMax, point.y);
  }
  return bounds;
}

void moveBounds(VectorImporter::Bounds& bounds, Vec2 by) {
  bounds.xMin += by.x;
  bounds.xMax += by.x;
  bounds.yMin += by.y;
  bounds.yMax += by.y;
}

}  // namespace

VectorImporter::VectorImporter(Options options) : pOptions(std::move(options)) {
  pDisplayGroup.setPosition(pOptions.position);
  pDisplayGroup.rotation = pOptions.rotation;
  pDisplayGroup.setScale(pOptions.scale);
  if (pOptions.file) load(*pOptions.file);
}

Vec2 VectorImporter::getCenter() const {
  const Bounds b = bounds.value_or(Bounds{});
  return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

Vec2 VectorImporter::getSize() const {
  const Bounds b = bounds.value_or(Bounds{});
  return {b.xMax - b.xMin, b.yMax - b.yMin};
}

bool VectorImporter::load(const Path& file) {
  const auto text = gFiles->read(file);
  if (!text) return false;
  const Json page = Json::parse(*text, nullptr, false);
  if (page.is_discarded() || !page.is_array()) return false;

  struct Kept {
    ReadShape shape;
    bool region;
    Bounds bounds;
  };
  std::vector<Kept> kept;
  Bounds joint;
  for (const Json& entry : page) {
    ReadShape shape = readShape(entry, pOptions.bezierSubdivisions);
    if (shape.points.size() < 2) continue;
    bool region = shape.fill && shape.points.size() != 2;
    if (shape.points.back().x == shape.points.front().x &&
        shape.points.back().y == shape.points.front().y) {
      shape.points.pop_back();
    } else if (region && pOptions.makeOpenShapesLines) {
      shape.fill.reset();
      region = false;
    }
    const Bounds own = boundsOf(shape.points);
    joint.xMin = std::min(joint.xMin, own.xMin);
    joint.yMin = std::min(joint.yMin, own.yMin);
    joint.xMax = std::max(joint.xMax, own.xMax);
    joint.yMax = std::max(joint.yMax, own.yMax);
    kept.push_back({std::move(shape), region, own});
  }
  if (pOptions.autoCenter && !kept.empty()) {
    const Vec2 offset{-(joint.xMin + joint.xMax) / 2, -(joint.yMin + joint.yMax) / 2};
    for (Kept& each : kept) {
      for (Vec2& point : each.shape.points) point += offset;
      moveBounds(each.bounds, offset);
    }
    moveBounds(joint, offset);
  }
  bounds = joint;

  for (Kept& each : kept) {
    const ReadShape& shape = each.shape;
    DisplayObject* drawn = nullptr;
    if (each.region) {
      if (shape.points.size() < 3) continue;
      auto& polygon = pDisplayGroup.add<Polygon>(shape.points, *shape.fill);
      if (shape.stroke) {
        polygon.strokeColor = *shape.stroke;
        polygon.strokeWidth = shape.strokeWidth * pOptions.strokeWidthScalar;
      }
      drawn = &polygon;
    } else {
      if (shape.points.size() < 2) continue;
      auto& line = pDisplayGroup.add<Line>(shape.points);
      if (shape.stroke) {
        line.color = *shape.stroke;
        line.width = shape.strokeWidth * pOptions.strokeWidthScalar;
      }
      drawn = &line;
    }
    drawn->alpha = shape.opacity.value_or(pOptions.alpha);
    shapes.push_back({*drawn, each.bounds, each.region});
  }
  return true;
}
