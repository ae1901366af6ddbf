#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/display/group.h"
#include "platform/display/image.h"
#include "platform/display/shape.h"
#include "platform/system/jsontable.h"
#include "util/xmlnode.h"

/// Why a stroke went wrong.
enum class WrongTrace { Lifted = 1, LeftShape = 2, WrongWay = 3 };

enum class ShapeEventType {
  StartPath,
  ActivateNextPoint,
  PathCompleted,
  Completed,
  Wrong,
  EndEditing
};

/// The payload of a "traceableshape" event on the shape's display group.
struct ShapeEvent {
  ShapeEventType type;
  /// Only for `Wrong`.
  std::optional<WrongTrace> cause;
};

inline constexpr char kShapeEvent[] = "traceableshape";

/// The files and sizes that one shape is made of. Paths lie in the resource directory.
struct ShapeSetup {
  std::string id;
  /// The shape file: its mask and its paths of guide points.
  Path shapeFile;
  /// The folder that the file's mask is named in.
  Path maskFolder;
  /// None for a shape shown only as a faint silhouette of its mask.
  std::optional<Path> picture;
  Path pointPicture;
  Path endPointPicture;
  Vec2 box;
  Vec2 pointSize;
  bool showPoints = true;
};

/// One shape that the child traces with a finger, path by path, each from its first guide point to
/// its last in one stroke. Lifting the finger, leaving the shape or going the wrong way turns the
/// stroke red, and a second later the whole shape starts again. It reports what happens as
/// `ShapeEvent`s and plays nothing of its own.
///
/// The group's origin is the middle of the shape box; whoever makes the shape places it, then calls
/// `init` and `startTracing`. In recording mode an author taps points onto the shape instead, and
/// saves them as a new shape file in the documents directory.
class TraceableShape : public Component {
 public:
  TraceableShape(ShapeSetup setup, bool editing = false);

  void init();
  void startTracing();
  void stopTracing();

  /// False when the file is missing, or holds no point to trace: such a shape never completes.
  bool usable() const { return pUsable; }
  const ShapeSetup& setup() const { return pSetup; }

 protected:
  /// What the two kinds of shape do differently.
  virtual void onPointReached();
  virtual void onPathDone() {}
  virtual void onWrong() {}
  /// Where a touch lies, in the group's coordinates.
  virtual Vec2 sampleAt(const Touch& touch) const;
  virtual void markRecordedPoint(Vec2 at);
  /// Whether touches on the box around the shape go no further.
  bool pBackgroundKeepsTouches = false;

  Rectangle& pShape;

 private:
  struct Stroke {
    std::vector<Vec2> samples;
    std::vector<Handle<DisplayObject>> pieces;
  };

  void readShapeFile();
  void addPoints();
  void send(ShapeEventType type, std::optional<WrongTrace> cause = {});

  void activateNextPoint();
  Image* activePoint() const;
  void deactivatePoint();
  void fadePoint();
  bool onTouchPoint(const Touch& touch);
  bool reachedBy(const Touch& touch) const;
  bool onShapeTouch(const Touch& touch);
  bool onBackgroundTouch(const Touch& touch);
  void addSample(Vec2 at);
  bool goesTheWrongWay() const;
  void wrongTrace(WrongTrace cause);
  void restartShape();
  void changeTraceColor(Color color);

  void recordPoint(const Touch& touch);
  void onEditNextPath();
  void onFinishEditing();

  ShapeSetup pSetup;
  bool pIsEditingPoints;
  bool pUsable = false;
  Json pShapeData;
  Rectangle& pBackground;
  /// Per path, its guide point pictures in order.
  std::vector<std::vector<Image*>> pPaths;
  /// Per path, the points that an author recorded.
  std::vector<std::vector<Vec2>> pRecorded;
  /// From 1.
  int pCurrentPath = 1;
  /// Within the current path, from 1; 0 before the first activation.
  int pCurrentPoint = 0;
  int pDirectionSamples = 0;
  bool pTracing = false;
  /// One per stroke; stroke k belongs to path k.
  std::vector<Stroke> pStrokes;
  /// The moment and place of the move that reached a point last.
  std::optional<std::pair<Milliseconds, Vec2>> pReachedBy;
  Ticket pPointTouches;
  Ticket pShapeTouches;
  Ticket pTimer;
};

/// A shape of the tracing game, from its `<shape>` element and the item's `<referencepoints>`.
ShapeSetup shapeSetupFromXml(const XmlNode& shape, const Path& shapesFolder,
                             const XmlNode* referencePoints, const Path& resourcesPath);
