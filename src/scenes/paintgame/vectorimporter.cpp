/*
 * Turns a JSON page of shapes into polygons and lines that are children of this object. Loading
 * has two passes: readShape first makes an outline of each shape, and once their joint bounds are
 * known and, if asked for, centred, draw creates the objects. What cannot be read is skipped and
 * counted in pUnreadable, which load resets at its start and reports once at its end.
 */
#include "scenes/paintgame/vectorimporter.h"

#include <algorithm>
#include <cmath>

#include "platform/display/line.h"
#include "platform/system/trace.h"

namespace {

/// Enough for any curve of a page; more would only cost.
constexpr int kMostSubdivisions = 100;
/// Beyond this a coordinate is no longer a place on a page.
constexpr double kFarthest = 1e7;

/// Points are kept in full precision until they are drawn, since a path is closed only when it
/// ends exactly where it began.
struct Point {
  double x;
  double y;

  bool operator==(const Point&) const = default;
};

/// The value as exactly `count` numbers that can be drawn, or none.
std::optional<std::vector<double>> numbersOf(const Json& value, std::size_t count) {
  if (!value.is_array() || value.size() != count) return std::nullopt;
  std::vector<double> numbers;
  for (const Json& number : value) {
    if (!number.is_number()) return std::nullopt;
    numbers.push_back(number.get<double>());
    // The negated comparison also turns away a NaN, which fails every comparison; kFarthest itself
    // is refused too.
    if (!(std::abs(numbers.back()) < kFarthest)) return std::nullopt;
  }
  return numbers;
}

/// The start of a cubic curve, `inner` points at even steps of its parameter, and its end.
std::vector<Point> sampleCurve(const std::vector<double>& c, int inner) {
  // With `inner` 3 the parameter takes 0.25, 0.5 and 0.75, giving five points in all; with 0 the
  // curve becomes a straight line. At 0.5 the four control points weigh 1/8, 3/8, 3/8 and 1/8.
  std::vector<Point> samples{{c[0], c[1]}};
  for (int i = 1; i <= inner; ++i) {
    const double t = static_cast<double>(i) / (inner + 1);
    const double s = 1 - t;
    const double a = s * s * s;
    const double b = 3 * s * s * t;
    const double d = 3 * s * t * t;
    const double e = t * t * t;
    samples.push_back(
        {a * c[0] + b * c[2] + d * c[4] + e * c[6], a * c[1] + b * c[3] + d * c[5] + e * c[7]});
  }
  // The end is copied, not computed, because rounding could keep a path from matching its start
  // exactly.
  samples.push_back({c[6], c[7]});
  return samples;
}

std::vector<Vec2> toVectors(const std::vector<Point>& points) {
  std::vector<Vec2> vectors;
  // One place more than needed, for the start point that draw repeats on a closed line.
  vectors.reserve(points.size() + 1);
  for (const Point& point : points) {
    vectors.push_back({static_cast<float>(point.x), static_cast<float>(point.y)});
  }
  return vectors;
}

}  // namespace

// A shape between reading and drawing; it can still be moved, as no display object exists yet.
struct VectorImporter::Outline {
  std::vector<Point> points;
  Json properties = Json::object();
  std::optional<Color> fill;
  /// The path came back to its start, whose repeated point is dropped.
  bool closed = false;
  Bounds bounds;
};

// The argument has the member's name and is moved from, so the body must go through
// `this->parameters`.
VectorImporter::VectorImporter(Parameters parameters) : parameters(std::move(parameters)) {
  setPosition({this->parameters.x, this->parameters.y});
  rotation = this->parameters.rotation;
  setScale(this->parameters.scale);
  if (this->parameters.alpha) alpha = std::clamp(*this->parameters.alpha, 0.f, 1.f);
  const auto& file = this->parameters.file;
  if (file && !load(*file)) traceBadResource("Missing or broken page: {}", file->name);
}

std::optional<Vec2> VectorImporter::getCenter() const {
  if (!bounds) return std::nullopt;
  return Vec2{(bounds->xMin + bounds->xMax) / 2, (bounds->yMin + bounds->yMax) / 2};
}

std::optional<Vec2> VectorImporter::getSize() const {
  if (!bounds) return std::nullopt;
  return Vec2{bounds->xMax - bounds->xMin, bounds->yMax - bounds->yMin};
}

std::optional<Color> VectorImporter::colorOf(const Json& properties, const std::string& key) const {
  const Json& member = memberOf(properties, key);
  const auto channels = numbersOf(member, 3);
  if (!channels) {
    // A missing or null colour just means none; a value that is there but is not three numbers
    // counts as unreadable.
    pUnreadable += properties.contains(key) && !member.is_null();
    return std::nullopt;
  }
  const auto channel = [&](std::size_t index) {
    // Channels run from 0 to 255: 51 becomes 0.2, and 300 is cut to 1.
    return static_cast<float>(std::clamp((*channels)[index] / 255, 0.0, 1.0));
  };
  return Color{channel(0), channel(1), channel(2)};
}

// Fails only when the file does not give an array. Shapes that cannot be read are left out, and
// the result is still true.
bool VectorImporter::load(const Path& file) {
  pUnreadable = 0;
  const auto page = loadTable(file);
  if (!page || !page->is_array()) return false;

  std::vector<Outline> outlines;
  Bounds joint;
  for (const Json& shape : *page) {
    auto outline = readShape(shape);
    if (!outline) continue;
    joint.xMin = std::min(joint.xMin, outline->bounds.xMin);
    joint.yMin = std::min(joint.yMin, outline->bounds.yMin);
    joint.xMax = std::max(joint.xMax, outline->bounds.xMax);
    joint.yMax = std::max(joint.yMax, outline->bounds.yMax);
    outlines.push_back(std::move(*outline));
  }

  if (parameters.autoCenter) {
    // Of an empty page, the minima and maxima cancel out, and it stays as it is.
    const float dx = -(joint.xMin + joint.xMax) / 2;
    const float dy = -(joint.yMin + joint.yMax) / 2;
    const auto shift = [&](Bounds& box) {
      box = {box.xMin + dx, box.yMin + dy, box.xMax + dx, box.yMax + dy};
    };
    for (Outline& outline : outlines) {
      for (Point& point : outline.points) point = {point.x + dx, point.y + dy};
      shift(outline.bounds);
    }
    shift(joint);
  }
  bounds = joint;
  for (const Outline& outline : outlines) draw(outline);
  // Checked after drawing, since draw reads stroke colours through colorOf and can still add to
  // the count.
  if (pUnreadable > 0)
    traceBadResource("{}: {} of the page's parts cannot be read, and are left out", file.name,
                     pUnreadable);
  return true;
}

std::optional<VectorImporter::Outline> VectorImporter::readShape(const Json& shape) const {
  if (!shape.is_array()) {
    ++pUnreadable;
    return std::nullopt;
  }
  const int inner = std::clamp(parameters.bezierSubdivisions, 0, kMostSubdivisions);
  Outline outline;
  auto& points = outline.points;
  for (const Json& entry : shape) {
    if (!entry.is_object()) {
      ++pUnreadable;
      continue;
    }
    for (const auto& [key, value] : entry.items()) {
      if (key == "line") {
        const auto line = numbersOf(value, 4);
        if (!line) {
          ++pUnreadable;
          continue;
        }
        // A segment's own start is used only for the first one; later segments continue from the
        // last point. Lines (0, 0, 10, 0) and (10, 0, 10, 10) give three points.
        if (points.empty()) points.push_back({(*line)[0], (*line)[1]});
        points.push_back({(*line)[2], (*line)[3]});
      } else if (key == "bezier") {
        const auto curve = numbersOf(value, 8);
        if (!curve) {
          ++pUnreadable;
          continue;
        }
        const auto samples = sampleCurve(*curve, inner);
        points.insert(points.end(), samples.begin() + (points.empty() ? 0 : 1), samples.end());
      } else {
        // Any other key is a property of the whole shape, and a later entry replaces an earlier
        // one of the same name.
        outline.properties[key] = value;
      }
    }
  }
  if (points.size() < 2) {
    ++pUnreadable;
    return std::nullopt;
  }

  outline.fill = colorOf(outline.properties, "fill");
  // Two points enclose no area, so they are drawn as a line.
  if (points.size() == 2) outline.fill.reset();
  if (points.back() == points.front()) {
    // A triangle given as four points keeps three. This comes after the test above, so a filled
    // path that goes out and back still has its fill here.
    points.pop_back();
    outline.closed = true;
  } else if (parameters.makeOpenShapesLines) {
    outline.fill.reset();
  }

  // The box covers the path's points, without the width of the stroke.
  Bounds& box = outline.bounds;
  for (const Point& point : points) {
    box.xMin = std::min(box.xMin, static_cast<float>(point.x));
    box.yMin = std::min(box.yMin, static_cast<float>(point.y));
    box.xMax = std::max(box.xMax, static_cast<float>(point.x));
    box.yMax = std::max(box.yMax, static_cast<float>(point.y));
  }
  return outline;
}

void VectorImporter::draw(const Outline& outline) {
  const Json& properties = outline.properties;
  const auto stroke = colorOf(properties, "stroke");
  const std::string file = parameters.file ? parameters.file->name : "";
  const float strokeWidth = std::max(numberOf(properties, "strokeWidth", file).value_or(0), 0.f) *
                            parameters.strokeWidthScalar;
  const auto opacity = numberOf(properties, "opacity", file);

  DisplayObject* object = nullptr;
  Polygon* region = nullptr;
  std::vector<Vec2> points = toVectors(outline.points);
  if (outline.fill) {
    // Dropping the repeated point can leave too few: a filled path out and back has two left and
    // is not drawn.
    if (points.size() < 3) return;
    region = &add<Polygon>(std::move(points), *outline.fill);
    if (stroke) {
      region->strokeColor = *stroke;
      region->strokeWidth = strokeWidth;
    }
    object = region;
  } else {
    if (points.size() < 2) return;
    // An outline that came back to its start is drawn closed, as it was meant to look.
    if (outline.closed) points.push_back(points.front());
    auto& line = add<Line>(std::move(points));
    // Without a stroke colour, the line keeps its own default colour and width, and strokeWidth is
    // not applied.
    if (stroke) {
      line.color = *stroke;
      line.width = strokeWidth;
    }
    object = &line;
  }
  // Opacity is a percentage, so 50 gives 0.5; a shape without one takes this object's alpha.
  object->alpha = opacity ? std::clamp(*opacity / 100, 0.f, 1.f) : alpha;
  // `region` is null for a line, which tells the shapes that have a fill from those that do not.
  pShapes.push_back({object, region, outline.bounds, properties});
}
