#pragma once

#include <memory>
#include <vector>

#include "platform/display/color.h"
#include "platform/display/group.h"

/// The root of the display list. Its coordinates are the content coordinates: (0, 0) is the top
/// left corner of the content area. What is added to it directly lies above all scenes.
class Stage final : public Group {
 public:
  Stage(Vec2 contentSize, float pixelsPerUnit)
      : pContentSize(contentSize), pPixelsPerUnit(pixelsPerUnit) {}

  /// What shows where nothing is drawn, and what scenes fade through.
  Color background = kBlack;

  float width() const { return pContentSize.x; }
  float height() const { return pContentSize.y; }
  Vec2 contentSize() const { return pContentSize; }
  Vec2 center() const { return pContentSize / 2; }
  Rect contentArea() const { return Rect::at({}, pContentSize); }
  /// Screen pixels to one content unit.
  float pixelsPerUnit() const { return pPixelsPerUnit; }

  /// Frees the objects removed since the last call. Only for between events.
  void freeRemoved();

 private:
  friend class DisplayObject;

  void freeLater(std::unique_ptr<DisplayObject> object) { pRemoved.push_back(std::move(object)); }

  Vec2 pContentSize;
  float pPixelsPerUnit;
  std::vector<std::unique_ptr<DisplayObject>> pRemoved;
};

extern Stage* gStage;
