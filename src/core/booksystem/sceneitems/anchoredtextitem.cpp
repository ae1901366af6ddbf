/*
 * Lets the simple text build itself, then pins the text and its shadow by one shared anchor, so
 * that they stay aligned and turn about the same point. The outline gets that anchor too, plus a
 * shift for its margin.
 */
#include "core/booksystem/sceneitems/anchoredtextitem.h"

void AnchoredTextItem::onBuild(const XmlNode& xml) {
  SimpleTextItem::onBuild(xml);
  pDisplayGroup.contentAnchored = false;
  for (const auto& text : {pMultiLineText, pMultiLineTextShadow}) {
    if (!text) continue;
    text->anchor = anchor();
    text->rotation = xml.number("rotation", 0);
  }
}

// The outline's box is larger than the text's by `width` all round.
void AnchoredTextItem::placeOutline(float width) {
  pBorderGroup->contentAnchored = true;
  pBorderGroup->anchor = anchor();
  // Pushes the outline outwards by its margin on the anchored sides: with a width of 3, anchor {0,
  // 1} gives (-3, 3), and a centred 0.5 gives no shift.
  pBorderGroup->setPosition((anchor() * 2 - Vec2{1, 1}) * width);
}

Vec2 AnchoredTextItem::anchor() const {
  const std::string vertical = pItemXML->attribute("verticalalign", "top");
  return {shareOf(pMultiLineText->style().align), vertical == "center"   ? 0.5f
                                                  : vertical == "bottom" ? 1.f
                                                                         : 0.f};
}
