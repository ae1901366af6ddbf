/*
 * Lays pages side by side in `pThumbsWrapper` and scrolls by changing that group's x.
 * `CarouselMotion` moves the same group for drags and flings, so `goToItem` and `animateToItem`
 * halt it before they set a place of their own. Pages go in through `addItem`, and `init` then
 * starts the touches.
 */
#include "core/booksystem/util/paginablescrollview.h"

#include "platform/display/shape.h"
#include "platform/system/trace.h"

namespace {

constexpr Milliseconds kTimePerPage = 500;
constexpr Milliseconds kLongestAnimation = 2000;

}  // namespace

PaginableScrollView::PaginableScrollView(const PaginableOptions& options)
    : pThumbsWrapper(pDisplayGroup.add<Group>()),
      pItemsWidth(std::max(options.pageSize.x, 1.f)),
      pHeight(options.pageSize.y),
      pScaleFactor(options.scaleFactor),
      pAlphaFactor(options.alphaFactor),
      pMotion(pThumbsWrapper, {.spacing = pItemsWidth,
                               .friction = 3,
                               .glideSpeed = 20,
                               .nudges = true,
                               .lastPlacePull = 100}) {
  // The width was raised to 1 above, because positions are divided by it.
  if (options.pageSize.x < 1) trace("The pages of a scroll view have no width");
  pDisplayGroup.setPosition(options.position);
  if (options.mask) pDisplayGroup.setMask(*options.mask);
  if (pDisplayGroup.mask) pDisplayGroup.mask->position = options.maskPosition;
}

void PaginableScrollView::addItem(DisplayObject& object, Vec2 offset) {
  // Counts the page first, then places it: with pages 300 wide, the third has `placeOf(3)` = -600
  // and so stands 600 to the right of the first.
  object.setPosition(offset - Vec2{placeOf(++pMotion.pPlaces), 0});
  pThumbsWrapper.add<Rectangle>(object.toParent()(object.box().value_or(Rect{})), kTransparent);
  pThumbsWrapper.insert(object);
  pItems.emplace_back(object);
}

void PaginableScrollView::init() {
  const Vec2 size{static_cast<float>(pItems.size()) * pItemsWidth, pHeight};
  // Sized by the pages present now, so those added later would lie outside it.
  pThumbsWrapper.add<Rectangle>(Rect::around({-pItemsWidth / 2, 0}, size), kTransparent).toBack();
  pMotion.start(pScope);
}

int PaginableScrollView::getCurrentPosition() const {
  // At x = -590 with pages 300 wide, 1.97 rounds to 2, which makes it page 3.
  return 1 + static_cast<int>(std::lround(-pThumbsWrapper.x / pItemsWidth));
}

void PaginableScrollView::goToItem(int page) {
  pMotion.halt();
  pThumbsWrapper.x = placeOf(page);
}

void PaginableScrollView::animateToItem(int page) {
  pMotion.halt();
  // Counted from where the row is now, in fractions too: half a page takes 250 ms, three pages
  // 1500, and from four on it stays at 2000.
  const float pages = std::abs(placeOf(page) - pThumbsWrapper.x) / pItemsWidth;
  pScope.tween(pThumbsWrapper, {.x = placeOf(page),
                                .time = std::min(pages * kTimePerPage, kLongestAnimation),
                                .easing = easeInOutQuad});
}
