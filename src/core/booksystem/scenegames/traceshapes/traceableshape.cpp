/*
 * Guides a finger along a shape's paths and judges its moves. A touch passes through layers: the
 * active guide point, which advances the trace and lets the touch go on; the shape, which collects
 * and draws samples; and the background, which a tracing finger meets once it is off the shape.
 * activateNextPoint moves the state forward by point and path, while wrongTrace and then
 * restartShape take it back to the first path. pTimer keeps touches out between those two, and
 * pTracing holds only from the first point of a path to its last.
 */
#include "core/booksystem/scenegames/traceshapes/traceableshape.h"

#include <cmath>
#include <numbers>

#include "platform/display/line.h"
#include "platform/input/input.h"
#include "platform/system/trace.h"
#include "platform/time/clock.h"
#include "platform/time/tween.h"

namespace {

constexpr Color kStrokeColor{0, 0.5f, 0.71f};
constexpr Color kDoneColor{29 / 255.f, 167 / 255.f, 11 / 255.f};
constexpr Color kWrongColor{0.8f, 0, 0};
constexpr float kStrokeWidth = 20;
// Half the stroke width, so that the discs round off the joints between the line pieces.
constexpr float kJointRadius = 10;
/// The finger's way is judged on the mean of this many samples...
constexpr std::size_t kDirectionWindow = 10;
/// ...once it has gone this many samples past the point it reached last.
constexpr int kSamplesBeforeJudging = 30;
/// How far off the way to the next point the finger may head, in degrees.
constexpr float kLargestTurn = 90;
/// A finger that rests trembling has taken no way: the newer half of the window must lie, on
/// average, this far from the older half before the way is judged. A finger that creeps on at a
/// unit a frame still goes five.
constexpr float kLeastHeadway = 4;
constexpr Milliseconds kRestartDelay = 1000;
constexpr Milliseconds kBlink = 500;
/// Every shape's blinking, so that it can be stopped at once.
constexpr char kBlinkTag[] = "pointfade";

constexpr Vec2 kNextPathSquare{-400, 0};
constexpr Vec2 kFinishSquare{-530, 0};
constexpr float kSquareSide = 100;
constexpr float kRecordMarkRadius = 40;

/// The angle of the way from `from` to `to`, in degrees from 0 to 360, with y pointing up.
float heading(Vec2 from, Vec2 to) {
  // The y difference is negated because y grows downwards on the screen: the way from (0, 0) to
  // (0, 10) gives -90, which is returned as 270.
  float degrees = std::atan2(-(to.y - from.y), to.x - from.x) * 180 / std::numbers::pi_v<float>;
  return degrees < 0 ? degrees + 360 : degrees;
}

std::optional<Vec2> pointOf(const Json& point, std::string_view file) {
  if (!point.is_object()) {
    traceUnreadable(file, "a point", point, "a point");
    return std::nullopt;
  }
  const auto x = numberOf(point, "x", file);
  const auto y = numberOf(point, "y", file);
  if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) return std::nullopt;
  return Vec2{*x, *y};
}

}  // namespace

// pShape is declared before pSetup and must take its box from the parameter, as pSetup does not
// exist yet. pBackground comes later and reads pSetup, because the parameter has been moved from
// by then.
TraceableShape::TraceableShape(ShapeSetup setup, bool editing)
    : pShape(pDisplayGroup.add<Rectangle>(Rect::around({}, setup.box), kBlack)),
      pSetup(std::move(setup)),
      pIsEditingPoints(editing),
      pBackground(pDisplayGroup.add<Rectangle>(Rect::around({}, pSetup.box), kWhite)) {
  // The background was added after the shape and would otherwise lie above it and meet the touches
  // first.
  pBackground.toBack();
  for (Rectangle* area : {&pBackground, &pShape}) {
    area->alpha = 0;
    area->hitWhenUnseen = true;
  }
  if (pIsEditingPoints) {
    pShapeData = {
        {"id", pSetup.id}, {"mask", "mask" + pSetup.id + ".png"}, {"paths", Json::array()}};
  } else {
    readShapeFile();
  }
  if (const auto mask = textOf(pShapeData, "mask", pSetup.shapeFile.name))
    pShape.setMask(pSetup.maskFolder + *mask);
  if (pSetup.picture) pDisplayGroup.add<Image>(*pSetup.picture, pSetup.box);
  addPoints();
  pDisplayGroup.visible = false;
}

void TraceableShape::readShapeFile() {
  const auto table = loadTable(pSetup.shapeFile);
  if (!table || !table->is_object()) {
    traceBadResource("The shape {} has no file {}", pSetup.id, pSetup.shapeFile.name);
    // An empty object lets the rest of the constructor run as usual: no mask is set, no points are
    // added, and pUsable stays false.
    pShapeData = Json::object();
    return;
  }
  pShapeData = *table;
}

void TraceableShape::addPoints() {
  const Json& paths = memberOf(pShapeData, "paths");
  if (!paths.is_array()) {
    if (pShapeData.contains("paths"))
      traceUnreadable(pSetup.shapeFile.name, "paths", paths, "a list");
    return;
  }
  for (const Json& path : paths) {
    if (!path.is_array()) {
      traceUnreadable(pSetup.shapeFile.name, "a path", path, "a list of points");
      continue;
    }
    std::vector<Vec2> points;
    for (const Json& point : path) {
      // A point that can't be read is skipped and the rest are kept, so a path of 5 with a bad
      // last point ends at its fourth, which then gets the end picture.
      if (const auto at = pointOf(point, pSetup.shapeFile.name)) points.push_back(*at);
    }
    // A path without a point could never be begun, so it is left out rather than kept as a wall.
    if (points.empty()) continue;
    auto& pictures = pPaths.emplace_back();
    for (std::size_t i = 0; i < points.size(); ++i) {
      const bool last = i + 1 == points.size();
      auto& point = pDisplayGroup.add<Image>(last ? pSetup.endPointPicture : pSetup.pointPicture,
                                             pSetup.pointSize, points[i]);
      point.visible = false;
      // Points are hidden until their turn, and stay hidden when showPoints is off, yet touches
      // must still find them.
      point.hitWhenUnseen = true;
      pictures.push_back(&point);
    }
  }
  pUsable = !pPaths.empty();
  if (!pUsable && !pIsEditingPoints)
    traceBadResource("The shape {} has no point to trace", pSetup.id);
}

void TraceableShape::init() {
  pDisplayGroup.visible = true;
  pScope.listen(pBackground.touches(),
                [this](const Touch& touch) { return onBackgroundTouch(touch); });
  pShapeTouches =
      pScope.listen(pShape.touches(), [this](const Touch& touch) { return onShapeTouch(touch); });
  if (!pIsEditingPoints) return;
  auto& next = pDisplayGroup.add<Rectangle>(
      Rect::around(kNextPathSquare, {kSquareSide, kSquareSide}), Color{0, 0.7f, 0});
  next.onTap(pScope, [this] { onEditNextPath(); });
  auto& finish = pDisplayGroup.add<Rectangle>(
      Rect::around(kFinishSquare, {kSquareSide, kSquareSide}), Color{0.7f, 0, 0});
  finish.onTap(pScope, [this] { onFinishEditing(); });
}

void TraceableShape::startTracing() {
  // Without a usable path, activateNextPoint would index an empty pPaths.
  if (pUsable && !pIsEditingPoints) activateNextPoint();
}

void TraceableShape::stopTracing() { pShapeTouches.cancel(); }

void TraceableShape::send(ShapeEventType type, std::optional<WrongTrace> cause) {
  pDisplayGroup.dispatch({kShapeEvent, ShapeEvent{type, cause}});
}

Image* TraceableShape::activePoint() const {
  // There is no active point before the first activation, nor after Completed, when pCurrentPath
  // is one past the last path.
  if (pCurrentPath < 1 || pCurrentPath > static_cast<int>(pPaths.size())) return nullptr;
  const auto& path = pPaths[pCurrentPath - 1];
  if (pCurrentPoint < 1 || pCurrentPoint > static_cast<int>(path.size())) return nullptr;
  return path[pCurrentPoint - 1];
}

void TraceableShape::deactivatePoint() {
  pPointTouches.cancel();
  if (Image* point = activePoint()) {
    point->visible = false;
    // Ending the blink here keeps an old fade from calling fadePoint for the next point, which
    // would then blink in two loops at once.
    point->cancelTweens();
  }
}

// By default, a path of 3 points sends StartPath and ActivateNextPoint at the first touch,
// ActivateNextPoint at the second point, and PathCompleted at the third, or Completed if it is the
// last path. A path of one point is done at its first touch.
void TraceableShape::activateNextPoint() {
  deactivatePoint();
  ++pCurrentPoint;
  if (pCurrentPoint > static_cast<int>(pPaths[pCurrentPath - 1].size())) {
    // The colour and onPathDone come before the path number moves on, as changeTraceColor finds
    // the stroke by pCurrentPath.
    changeTraceColor(kDoneColor);
    onPathDone();
    pCurrentPoint = 1;
    ++pCurrentPath;
    // From here on, lifting the finger or leaving the shape is no mistake until the next path is
    // begun.
    pTracing = false;
    if (pCurrentPath > static_cast<int>(pPaths.size())) return send(ShapeEventType::Completed);
    send(ShapeEventType::PathCompleted);
  }
  pDirectionSamples = 0;
  if (pCurrentPoint != 1) onPointReached();
  Image& point = *activePoint();
  pPointTouches =
      pScope.listen(point.touches(), [this](const Touch& touch) { return onTouchPoint(touch); });
  if (!pSetup.showPoints) return;
  point.visible = true;
  point.alpha = 0;
  point.toFront();
  fadePoint();
}

void TraceableShape::onPointReached() { send(ShapeEventType::ActivateNextPoint); }

void TraceableShape::fadePoint() {
  Image* point = activePoint();
  if (!point) return;
  // Each tween aims for the opposite end and calls this again when done, so a point starting at 0
  // appears over 500 and vanishes over the next 500.
  pScope.tween(*point, {.alpha = point->alpha == 0 ? 1.f : 0.f,
                        .time = kBlink,
                        .tag = kBlinkTag,
                        .onComplete = [this] { fadePoint(); }});
}

bool TraceableShape::onTouchPoint(const Touch& touch) {
  if (pIsEditingPoints || pTimer.active()) return false;
  if (touch.began() && pCurrentPoint == 1) {
    pTracing = true;
    // The stroke starts with one sample, so that addSample has an end to draw from. It must exist
    // before activateNextPoint, which colours it at once if the path has a single point.
    pStrokes.push_back({.samples = {sampleAt(touch)}});
    send(ShapeEventType::StartPath);
    activateNextPoint();
  } else if (touch.moved() && pTracing && !reachedBy(touch)) {
    // Noted before the next point starts to listen, since that point may be handed this same move.
    pReachedBy = {gClock->now(), touch.position};
    activateNextPoint();
  }
  return false;
}

bool TraceableShape::reachedBy(const Touch& touch) const {
  // Points close together can lie under one finger, and a move reaches only the first of them.
  return pReachedBy && pReachedBy->first == gClock->now() && pReachedBy->second == touch.position;
}

bool TraceableShape::onShapeTouch(const Touch& touch) {
  if (pTimer.active() || (!pTracing && !pIsEditingPoints)) return false;
  if (touch.moved() && !pIsEditingPoints) {
    addSample(sampleAt(touch));
    // The count grows only after the judgement, so the 32nd move on the shape after a point is the
    // first that can be judged.
    if (goesTheWrongWay()) {
      wrongTrace(WrongTrace::WrongWay);
    } else {
      ++pDirectionSamples;
    }
  } else if (touch.over()) {
    pIsEditingPoints ? recordPoint(touch) : wrongTrace(WrongTrace::Lifted);
  }
  // Taking the touch keeps the background behind from treating it as a finger that left the shape.
  return true;
}

bool TraceableShape::onBackgroundTouch(const Touch& touch) {
  if (pTimer.active() || !pTracing || pIsEditingPoints) return pBackgroundKeepsTouches;
  if (touch.moved()) {
    gInput->releaseFocus(touch);
    wrongTrace(WrongTrace::LeftShape);
  } else if (touch.over()) {
    wrongTrace(WrongTrace::Lifted);
  }
  return pBackgroundKeepsTouches;
}

Vec2 TraceableShape::sampleAt(const Touch& touch) const {
  return pDisplayGroup.contentToLocal(touch.position);
}

void TraceableShape::addSample(Vec2 at) {
  Stroke& stroke = pStrokes.back();
  const Vec2 previous = stroke.samples.back();
  stroke.samples.push_back(at);
  stroke.pieces.emplace_back(
      pDisplayGroup.add<Line>(std::vector{previous, at}, kStrokeWidth, kStrokeColor));
  stroke.pieces.emplace_back(pDisplayGroup.add<Circle>(at, kJointRadius, kStrokeColor));
}

// Sets the finger's heading, from the mean of the last 10 samples to the newest one, against the
// way from the point reached last to the active one.
bool TraceableShape::goesTheWrongWay() const {
  const auto& samples = pStrokes.back().samples;
  if (samples.size() <= kDirectionWindow || pDirectionSamples <= kSamplesBeforeJudging)
    return false;
  if (pCurrentPoint < 2) return false;
  const Image* target = activePoint();
  if (!target) return false;
  // Point numbers start at 1, so when point 2 is active, the one reached last lies at index 0.
  const Image& reached = *pPaths[pCurrentPath - 1][pCurrentPoint - 2];
  constexpr auto kHalf = static_cast<std::ptrdiff_t>(kDirectionWindow / 2);
  const auto window = samples.end() - static_cast<std::ptrdiff_t>(kDirectionWindow);
  const auto meanOf = [](auto from, auto to) {
    Vec2 sum{};
    for (auto it = from; it != to; ++it) sum = sum + *it;
    return sum * (1.f / static_cast<float>(to - from));
  };
  const Vec2 older = meanOf(window, window + kHalf);
  const Vec2 newer = meanOf(window + kHalf, samples.end());
  if (distance(older, newer) < kLeastHeadway) return false;
  const Vec2 mean = mix(older, newer, 0.5f);
  const float difference =
      std::abs(heading(mean, samples.back()) - heading(reached.position(), target->position()));
  // Headings of 350 and 10 differ by 340, which is really a turn of 20 and passes; 0 and 120 give
  // 120 and fail. Exactly 90 still passes.
  return std::min(difference, 360 - difference) > kLargestTurn;
}

void TraceableShape::wrongTrace(WrongTrace cause) {
  // The stroke is coloured and the timer is set before the event goes out. While the timer runs,
  // the touch handlers ignore what the finger does.
  changeTraceColor(kWrongColor);
  pTracing = false;
  onWrong();
  pTimer = pScope.after(kRestartDelay, [this] { restartShape(); });
  send(ShapeEventType::Wrong, cause);
}

void TraceableShape::restartShape() {
  pPointTouches.cancel();
  // Every point is hidden here because activateNextPoint, starting from point number 0, finds no
  // active point to hide.
  for (const auto& path : pPaths) {
    for (Image* point : path) point->visible = false;
  }
  pDirectionSamples = 0;
  pCurrentPath = 1;
  pCurrentPoint = 0;
  for (Stroke& stroke : pStrokes) {
    for (auto& piece : stroke.pieces) piece.remove();
  }
  pStrokes.clear();
  // This has to come before activateNextPoint, which starts a new blink under the same tag.
  gTweens->cancelTagged(kBlinkTag);
  activateNextPoint();
}

void TraceableShape::changeTraceColor(Color color) {
  // A path that has not been begun has no stroke to colour yet.
  if (pCurrentPath > static_cast<int>(pStrokes.size())) return;
  for (auto& piece : pStrokes[pCurrentPath - 1].pieces) {
    if (auto* line = dynamic_cast<Line*>(piece.get())) line->color = color;
    if (auto* disc = dynamic_cast<Circle*>(piece.get())) disc->fill = color;
  }
}

void TraceableShape::recordPoint(const Touch& touch) {
  const Vec2 at = pShape.contentToLocal(touch.position);
  // If path 2 gets no point, the first tap for path 3 grows the list to 3 with an empty second
  // entry, which onFinishEditing skips.
  if (static_cast<int>(pRecorded.size()) < pCurrentPath) pRecorded.resize(pCurrentPath);
  pRecorded[pCurrentPath - 1].push_back(at);
  markRecordedPoint(at);
}

void TraceableShape::markRecordedPoint(Vec2 at) {
  pDisplayGroup.add<Circle>(at, kRecordMarkRadius, kWhite);
}

void TraceableShape::onEditNextPath() { ++pCurrentPath; }

void TraceableShape::onFinishEditing() {
  // A path number that got no point leaves no empty path behind, which no child could trace.
  Json paths = Json::array();
  for (const auto& recorded : pRecorded) {
    if (recorded.empty()) continue;
    Json& path = paths.emplace_back(Json::array());
    // Each point becomes an object with x and y, the form that pointOf reads back.
    for (const Vec2 point : recorded) path.push_back({{"x", point.x}, {"y", point.y}});
  }
  pShapeData["paths"] = paths;
  saveTableLater(pShapeData, inDocuments(pSetup.id + ".json"));
  send(ShapeEventType::EndEditing);
}

ShapeSetup shapeSetupFromXml(const XmlNode& shape, const Path& shapesFolder,
                             const XmlNode* referencePoints, const Path& resourcesPath) {
  const Path folder = resourcesPath + shapesFolder.name;
  const std::string id = shape.attribute("id", "");
  // Either element may be missing, and its point size then falls back to 60 by 60 for the progress
  // points.
  const XmlNode* progress = referencePoints ? referencePoints->child("progresspoint") : nullptr;
  const XmlNode* end = referencePoints ? referencePoints->child("endpoint") : nullptr;
  // Width and height are raised to at least 1, so a shape that names neither still has a box. Only
  // a hidedots of exactly 1 hides the points; they can be traced all the same.
  return {
      .id = id,
      .shapeFile = folder + id + ".json",
      .maskFolder = folder,
      .picture = folder + "placeholders/" + shape.attribute("placeholder", id + ".png"),
      .pointPicture = resourcesPath + (progress ? progress->value().value_or("") : ""),
      .endPointPicture = resourcesPath + (end ? end->value().value_or("") : ""),
      .box = {std::max(shape.number("width", 0), 1.f), std::max(shape.number("height", 0), 1.f)},
      .pointSize = {progress ? progress->number("width", 60) : 60,
                    progress ? progress->number("height", 60) : 60},
      .showPoints = shape.integer("hidedots", 0) != 1,
  };
}
