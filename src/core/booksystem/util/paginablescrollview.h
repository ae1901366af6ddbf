#pragma once

#include <optional>
#include <vector>

#include "core/booksystem/util/carouselmotion.h"
#include "platform/display/group.h"

struct PaginableOptions {
  Vec2 position;
  /// The width of one page, and the height of the area that takes touches.
  Vec2 pageSize;
  /// The window through which the pages show.
  std::optional<Path> mask;
  Vec2 maskPosition;
  /// Kept for the caller.
  float scaleFactor = 0;
  float alphaFactor = 0;
};

/// A row of equally wide pages, dragged sideways, that always settles on one of them. Pages are
/// numbered from 1.
class PaginableScrollView final : public Component {
 public:
  explicit PaginableScrollView(const PaginableOptions& options);

  /// Makes the object the next page. All of its box takes touches.
  void addItem(DisplayObject& object, Vec2 offset = {});
  /// Starts the view, once its pages have been added.
  void init();

  int getCurrentPosition() const;
  void goToItem(int page);
  void animateToItem(int page);
  /// Moves the pages to the left, within bounds.
  void move(float distance) { pMotion.move(distance); }
  /// While it is disabled, touches are swallowed and do nothing.
  void setDisabled(bool disabled) { pMotion.pDisabled = disabled; }

  /// Holds the pages; its x is the scroll position.
  Group& pThumbsWrapper;
  std::vector<Handle<DisplayObject>> pItems;
  const float pItemsWidth;
  const float pHeight;
  float pScaleFactor;
  float pAlphaFactor;
  int pId = 0;

 private:
  float placeOf(int page) const { return -static_cast<float>(page - 1) * pItemsWidth; }

  CarouselMotion pMotion;
};
