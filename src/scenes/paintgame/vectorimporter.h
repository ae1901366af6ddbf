#pragma once

#include <optional>
#include <vector>

#include "platform/display/group.h"
#include "platform/display/shape.h"
#include "platform/system/jsontable.h"

/// A colouring page: the shapes of a JSON file drawn as filled regions and lines, in file order.
///
/// The file is an array of shapes, each an array of one-key objects in path order: segments
/// (`line` [x1, y1, x2, y2] and the cubic `bezier` [x0, y0, x1, y1, x2, y2, x3, y3], of which only
/// the first segment's start is read) and properties (`fill` and `stroke` as [r, g, b] from 0 to
/// 255, `strokeWidth`, `opacity` in percent, and any other key, which is kept). A shape with a fill
/// and more than two points is a region; any other shape is a line.
///
/// Made with `Group::add` in the group that it belongs to. A file that is missing or does not
/// decode leaves the page empty, without `bounds`.
class VectorImporter final : public Group {
 public:
  struct Parameters {
    /// In the resource directory. Without one the page stays empty.
    std::optional<Path> file;
    float x = 0;
    float y = 0;
    float rotation = 0;
    /// Both ways.
    float scale = 1;
    /// The points of a curve between its ends.
    int bezierSubdivisions = 5;
    /// On every stroke width.
    float strokeWidthScalar = 1;
    /// Draws a region whose path does not come back to its start as a line, without its fill.
    bool makeOpenShapesLines = false;
    /// Moves every shape so that the middle of their joint bounds lies on the page's origin.
    bool autoCenter = false;
    /// The page's own opacity, which is also that of every shape that gives none.
    std::optional<float> alpha;
  };

  /// The smallest and largest coordinates, in the page's coordinates.
  struct Bounds {
    float xMin = 1e9f;
    float yMin = 1e9f;
    float xMax = -1e9f;
    float yMax = -1e9f;

    bool operator==(const Bounds&) const = default;
  };

  /// One shape as it was drawn.
  struct DrawnShape {
    /// The polygon or the line, a child of the page.
    Handle<DisplayObject> object;
    /// The same object when it is a filled region, else empty.
    Handle<Polygon> region;
    Bounds bounds;
    /// Every key of the shape other than its segments, as the file gave it.
    Json properties;
  };

  explicit VectorImporter(Parameters parameters);

  /// As given at construction.
  const Parameters parameters;
  /// Those of all the shapes, once a file has been read.
  std::optional<Bounds> bounds;

  const std::vector<DrawnShape>& shapes() const { return pShapes; }

  /// The middle of `bounds`; none for a page that did not load.
  std::optional<Vec2> getCenter() const;
  /// The width and height of `bounds`; none for a page that did not load.
  std::optional<Vec2> getSize() const;

 private:
  struct Outline;

  bool load(const Path& file);
  std::optional<Outline> readShape(const Json& shape) const;
  /// A colour of three channels; one that is there but cannot be read is counted as unreadable.
  std::optional<Color> colorOf(const Json& properties, const std::string& key) const;
  void draw(const Outline& outline);

  /// How many parts of the page being read could not be, for one trace line about it.
  mutable int pUnreadable = 0;

  std::vector<DrawnShape> pShapes;
};
