/*
 * Leads the child through the shapes of one puzzle, which make up a single round. nextShape clears
 * the previous shape and its hidden items, builds the one at pShapeIndex and starts its tracing;
 * from then on the shape's events drive the game through shapeCallback. A completed shape leaves a
 * small copy in the result row and, after a pause, hands over to the next. The last one finishes
 * the round instead.
 */
#include "core/booksystem/scenegames/direction/traceshapes.h"

#include "core/booksystem/scenegames/traceshapes/traceableshape.h"
#include "core/booksystem/scenelayer.h"
#include "platform/display/image.h"
#include "platform/system/trace.h"

namespace {

constexpr Milliseconds kNextShapeDelay = 2000;
/// The item's own coordinates have their origin here, in the board's.
constexpr Vec2 kItemOrigin{562, 334};

}  // namespace

TraceShapes::TraceShapes()
    : RoundGame({.start = Start::Chooser,
                 .area = kSmallArea,
                 .needs = {"puzzles/puzzle/shape", "shapespath", "referencepoints/progresspoint",
                           "referencepoints/endpoint"},
                 .rounds = 1,
                 .puzzles = PuzzleOrder::AsItemSays,
                 .report = RoundReport::ProgressExceptLast}) {}

void TraceShapes::dealRound(const XmlNode& puzzle) {
  pCurrentXMLSequence = &puzzle;
  pShapeIndex = 1;
  pResultShapes.clear();
  pCurrentShape = {};
  pHiddenLayer = {};
  if (XmlNode* reference = puzzle.child("reference")) {
    addImage(round(), *reference, reference->position());
  }
  nextShape();
}

int TraceShapes::shapeCount() const {
  return static_cast<int>(pCurrentXMLSequence->children("shape").size());
}

XmlNode* TraceShapes::currentShape() const {
  const auto shapes = pCurrentXMLSequence->children("shape");
  // A lone shape is returned whatever the index, even after shapeDone has counted past it. With
  // several shapes, an index beyond the end gives null, and nextShape then stops.
  if (shapes.size() == 1) return shapes.front();
  if (pShapeIndex < 1 || pShapeIndex > static_cast<int>(shapes.size())) return nullptr;
  return shapes[pShapeIndex - 1];
}

void TraceShapes::nextShape() {
  if (pCurrentShape) pCurrentShape->destroy();
  pHiddenLayer.remove();
  XmlNode* xml = currentShape();
  if (!xml) return;
  const Path folder{pItemXML->childValue("shapespath").value_or(""), pResourcesPath.directory};
  auto& shape = round().attach<TraceableShape>(
      shapeSetupFromXml(*xml, folder, pItemXML->child("referencepoints"), pResourcesPath),
      pEditingMode);
  pCurrentShape = shape;
  // Leaves before the listener is attached. Of three shapes with an unusable second, the index
  // goes from 2 to 3 and the third is built at once, with no pause and no result picture.
  if (!shape.usable() && !pEditingMode) return skipShape();
  // Listening begins before init and startTracing, so that events sent during either call reach
  // shapeCallback.
  shape.pDisplayGroup.onEvent(shape.pDisplayGroup.scope(), kShapeEvent, [this](const Event& event) {
    if (const auto* shapeEvent = event.as<ShapeEvent>()) shapeCallback(*shapeEvent);
  });
  shape.pDisplayGroup.setPosition(xml->position());
  shape.init();
  if (!pEditingMode) shape.startTracing();
}

void TraceShapes::skipShape() {
  if (pCurrentShape) pCurrentShape->destroy();
  if (pShapeIndex >= shapeCount()) return finishRound();
  ++pShapeIndex;
  nextShape();
}

void TraceShapes::shapeCallback(const ShapeEvent& event) {
  const XmlNode* shape = currentShape();
  // With hidedots set to 1 progress makes no sound here, but it is still reported as right.
  const bool showsDots = shape && shape->integer("hidedots", 0) != 1;
  switch (event.type) {
    case ShapeEventType::StartPath: playSound("progressok"); break;
    case ShapeEventType::ActivateNextPoint:
    case ShapeEventType::PathCompleted:
      report(GameEvent::Right);
      if (showsDots) playSound("progressok");
      break;
    case ShapeEventType::Wrong:
      report(GameEvent::Wrong);
      playSound("wrong");
      break;
    case ShapeEventType::Completed: shapeDone(); break;
    case ShapeEventType::EndEditing:
      if (pShapeIndex >= shapeCount()) return trace("All Shapes created.");
      ++pShapeIndex;
      nextShape();
      break;
  }
}

void TraceShapes::shapeDone() {
  const XmlNode& shape = *currentShape();
  createResult(shape);
  // Worked out before the index moves on: with two shapes, the second gives 2 >= 2 and is the
  // last, and the index then becomes 3. The shape itself is also fetched before that step, because
  // currentShape depends on the index.
  const bool last = pShapeIndex >= shapeCount();
  ++pShapeIndex;
  if (shape.child("hiddenitems")) showHiddenItems(shape);
  // The round's end plays the same sound.
  if (last) return finishRound();
  playSound("completed");
  // The hidden items stay on view for this pause, since nextShape is what removes their layer.
  round().scope().after(kNextShapeDelay, [this] { nextShape(); });
}

void TraceShapes::showHiddenItems(const XmlNode& shape) {
  auto& layer = round().attach<SceneLayer>();
  layer.build(*shape.child("hiddenitems"), pResourcesPath);
  layer.pDisplayGroup.setPosition({});
  pHiddenLayer = layer.pDisplayGroup;
  // The traced shape is only made invisible here; nextShape destroys it later.
  if (pCurrentShape) pCurrentShape->pDisplayGroup.visible = false;
}

void TraceShapes::createResult(const XmlNode& shape) {
  const XmlNode& puzzle = *pCurrentXMLSequence;
  const auto left = puzzle.number("resultleft");
  // Without resultleft the puzzle has no result row at all.
  if (!left) return;
  // A row without its step or scale lies on one spot at full size rather than not at all.
  const float k = static_cast<float>(pResultShapes.size());
  const Vec2 first{*left, puzzle.number("resulttop", 0)};
  const Vec2 step{puzzle.number("resultxoffset", 0), puzzle.number("resultyoffset", 0)};
  const Path picture{pResourcesPath.name + pItemXML->childValue("shapespath").value_or("") +
                         "placeholders/" + shape.attribute("id", "") + ".png",
                     pResourcesPath.directory};
  // The number of copies already in the row sets the place, so skipped shapes leave no gap. With
  // resultleft 100 and resultxoffset 50, the third copy has k = 2 and lands at x = 562 + 100 + 2 *
  // 50 = 762.
  auto& result = round().add<Image>(picture, shape.size(), kItemOrigin + first + step * k);
  result.setScale(puzzle.number("resultscale", 1));
  pResultShapes.emplace_back(result);
}
