#pragma once

#include <optional>
#include <vector>

#include "platform/display/component.h"
#include "platform/display/group.h"

/// Draws a colouring page kept as JSON: an array of shapes, each an array of one-key objects
/// (`line`, `bezier`, `fill`, `stroke`, `strokeWidth`, `opacity`). A shape with a fill is a
/// filled polygon, any other a line; later shapes lie on top. The importer knows nothing of
/// painting.
class VectorImporter final : public Component {
 public:
  struct Options {
    /// In the resource directory. Without one, or when it cannot be read, the page stays empty.
    std::optional<Path> file;
    Vec2 position;
    float rotation = 0;
    float scale = 1;
    /// Inner samples of each Bezier segment.
    int bezierSubdivisions = 5;
    float strokeWidthScalar = 1;
    /// Draws a filled shape whose path does not come back to its start as a line.
    bool makeOpenShapesLines = false;
    /// Moves the shapes so that the middle of their joint bounds lies on the origin.
    bool autoCenter = false;
    /// The opacity of a shape that gives none.
    float alpha = 1;
  };

  struct Bounds {
    float xMin = 1e9f;
    float yMin = 1e9f;
    float xMax = -1e9f;
    float yMax = -1e9f;
  };

  /// One drawn shape: a `Polygon` for a region, a `Line` for the rest.
  struct DrawnShape {
    Handle<DisplayObject> object;
    Bounds bounds;
    bool region = false;
  };

  explicit VectorImporter(Options options);

  /// Of the middle of the joint bounds; only for a page that loaded.
  Vec2 getCenter() const;
  Vec2 getSize() const;

  const Options pOptions;
  /// The joint bounds of the shapes, after centring; none when the page did not load.
  std::optional<Bounds> bounds;
  /// In file order.
  std::vector<DrawnShape> shapes;

 private:
  bool load(const Path& file);
};
