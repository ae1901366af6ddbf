/*
 * Prepares the group that other items are put into, and can give it a size of its own.
 */
#include "core/booksystem/sceneitems/groupitem.h"

#include "platform/display/shape.h"

void GroupItem::onBuild(const XmlNode& xml) {
  pDisplayGroup.contentAnchored = true;
  // The transparent rectangle gives the group a box of that size even while it is empty; both
  // sides must be given.
  if (xml.number("width") && xml.number("height")) {
    pDisplayGroup.add<Rectangle>(Rect::around({}, xml.size())).alpha = 0;
  }
}
