/*
 * Stacks copies of one string in a single group: the shadow at the back, the outline copies above
 * it, the text in front. Building reads the style and string and then makes the outline. A later
 * change of text updates the shadow and the text in place, but makes the outline anew.
 */
#include "core/booksystem/sceneitems/simpletextitem.h"

#include "core/booksystem/sceneitems/textelement.h"
#include "util/localize.h"

void SimpleTextItem::onBuild(const XmlNode& xml) {
  pDisplayGroup.contentAnchored = true;
  pOptions = readTextStyle(xml, pOptions);
  pShadowDistance = xml.number("shadowdistance", pShadowDistance);
  pShadowAngle = xml.number("shadowangle", pShadowAngle);
  pTextAsString = _->getTranslationFromXML(xml).value_or("0");

  if (xml.flag("shadow")) {
    const Vec2 offset = direction(pShadowAngle) * pShadowDistance;
    pMultiLineTextShadow = pDisplayGroup.add<Text>(pTextAsString, pOptions, offset);
    pMultiLineTextShadow->setColor(kBlack);
    pMultiLineTextShadow->alpha = 0.3f;
  }
  pMultiLineText = pDisplayGroup.add<Text>(pTextAsString, pOptions);
  createStroke();
}

// The old copies go first, so calling this again does not pile up outlines, and an element without
// a stroke ends with none.
void SimpleTextItem::createStroke() {
  pBorderGroup.remove();
  if (!hasOutline()) return;
  const float width = pItemXML->number("stroke", 0);
  pBorderGroup = pDisplayGroup.add<Group>();
  for (const Vec2 offset : {Vec2{width, 0}, {-width, 0}, {0, width}, {0, -width}}) {
    auto& copy = pBorderGroup->add<Text>(pTextAsString, pOptions, offset);
    copy.setColor(pItemXML->color("strokecolor").value_or(kBlack));
  }
  placeOutline(width);
  // The copies were added after the text and would otherwise cover it.
  pMultiLineText->toFront();
}

void SimpleTextItem::changeText(const std::string& text) {
  pTextAsString = text;
  if (pMultiLineText) pMultiLineText->setText(text);
  if (pMultiLineTextShadow) pMultiLineTextShadow->setText(text);
  if (pBorderGroup) createStroke();
}

void SimpleTextItem::setTextColor(Color color) {
  if (pMultiLineText) pMultiLineText->setColor(color);
  if (pMultiLineTextShadow) pMultiLineTextShadow->setColor(color);
}

void SimpleTextItem::rebuild() {
  // The outline is not removed here because `createStroke` does that during the build.
  pMultiLineText.remove();
  pMultiLineTextShadow.remove();
  pShadowDistance = 0;
  onBuild(*pItemXML);
}
