/*
 * Turns the element into the options of a push button: size, pictures for the two states, and a
 * label. Whatever the element leaves out keeps the value that the options already had. The setters
 * pass changes on to the button for as long as it exists.
 */
#include "core/booksystem/sceneitems/buttonitem.h"

#include "core/buttons.h"
#include "platform/system/trace.h"
#include "util/localize.h"

namespace {

void readLabel(const XmlNode& label, PushButtonOptions& options) {
  // Without a translation the label is empty. The other fields fall back to their present values,
  // so options must hold its defaults before this is called.
  options.label = _->getTranslationFromXML(label).value_or("");
  options.align = alignNamed(label.attribute("align", ""), options.align);
  options.font = label.attribute("font", options.font);
  options.fontSize = label.number("fontsize", options.fontSize);
  options.labelColor = label.color("color").value_or(options.labelColor);
  options.pressedLabelColor = label.color("colorover").value_or(options.pressedLabelColor);
}

}  // namespace

void ButtonItem::onBuild(const XmlNode& xml) {
  PushButtonOptions options{.size = xml.size()};
  // One missing side is enough to replace both, so a width of 200 without a height is dropped too.
  if (options.size.x <= 0 || options.size.y <= 0) {
    trace("The button {} has no size", pId);
    options.size = kButtonSize;
  }
  if (const auto file = xml.childValue("btnimage")) options.picture = pResourcesPath + *file;
  if (const auto file = xml.childValue("btnimageover")) {
    options.pressedPicture = pResourcesPath + *file;
  }
  if (const XmlNode* label = xml.child("btnlabel")) readLabel(*label, options);
  pMainObj = pDisplayGroup.attach<PushButton>(options);
}

void ButtonItem::setEnabled(bool enabled) {
  pEnabled = enabled;
  if (pMainObj) pMainObj->setEnabled(enabled);
}

void ButtonItem::setLabel(std::string text) {
  if (pMainObj) pMainObj->setLabel(std::move(text));
}
