#pragma once

#include "core/booksystem/scenegames/framework/roundgame.h"

class TraceableShape;
struct ShapeEvent;

/// The child traces the shapes of a puzzle one after another, along their guide points. A small
/// copy of every finished shape joins a row, and a shape may give way to a few pictures.
class TraceShapes final : public RoundGame {
 public:
  TraceShapes();

 private:
  void dealRound(const XmlNode& puzzle) override;

  /// The shape element of `pShapeIndex`.
  XmlNode* currentShape() const;
  int shapeCount() const;
  void nextShape();
  void shapeCallback(const ShapeEvent& event);
  void shapeDone();
  /// Passes over a shape that cannot be traced, so that the round still ends.
  void skipShape();
  void createResult(const XmlNode& shape);
  void showHiddenItems(const XmlNode& shape);

  const XmlNode* pCurrentXMLSequence = nullptr;
  /// From 1.
  int pShapeIndex = 1;
  Handle<TraceableShape> pCurrentShape;
  Handle<Group> pHiddenLayer;
  std::vector<Handle<DisplayObject>> pResultShapes;
  /// Set only by a tool that records new shapes; the game itself never does.
  bool pEditingMode = false;
};
