/*
 * Pairs a plain text with an input field that holds the same string and stays hidden until the
 * text is tapped. Each phase of an edit runs through one handler, which corrects the string,
 * writes it back to both, shows or hides the field, and then tells the group's listeners.
 */
#include "core/booksystem/sceneitems/textfielditem.h"

#include "core/booksystem/sceneitems/textelement.h"
#include "platform/system/device.h"
#include "platform/system/utf8.h"
#include "util/localize.h"

namespace {

constexpr float kLargestPhoneInches = 5;

/// What the font size is multiplied by.
float deviceFactor() {
  const DeviceInfo& device = gDevice->info;
  // An iPhone counts as a phone whatever its size, an Android device only up to and including the
  // limit.
  const bool phone = device.model == "iPhone" ||
                     (device.platformName == "Android" && device.inches <= kLargestPhoneInches);
  return phone ? 0.5f : 1;
}

bool isLatinLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

void TextFieldItem::onBuild(const XmlNode& xml) {
  if (const XmlNode* placeholder = xml.child("default")) {
    pWildCard = _->getTranslationFromXML(*placeholder).value_or("");
  }
  pMaxChars = std::max(xml.integer("maxchars", pMaxChars), 0);
  pIsNumeric = xml.flag("numeric");
  TextStyle style =
      readTextStyle(xml, {.font = "Arial", .size = 12, .color = kBlack, .width = 100});
  // Scaled after the element was read, so a size given there shrinks as well: 12 becomes 6 on a
  // phone. The box keeps its size.
  style.size *= deviceFactor();
  style.height = xml.number("height", 20);

  pText = pDisplayGroup.add<Text>(pWildCard, style);
  pText->onTap(pScope, [this] { onEditText(); });
  pTextField = pDisplayGroup.attach<TextField>(TextInputOptions{.size = {style.width, style.height},
                                                                .text = pWildCard,
                                                                .font = style.font,
                                                                .fontSize = style.size,
                                                                .align = style.align});
  pTextField->pDisplayGroup.visible = false;
  pScope.listen(pTextField->edits(), [this](EditPhase phase) { onChangeTextField(phase); });
}

void TextFieldItem::setText(const std::string& text) {
  if (pText) pText->setText(text);
  if (pTextField) pTextField->setText(text);
}

void TextFieldItem::onEditText() {
  pTextField->pDisplayGroup.visible = true;
  pTextField->beginEditing();
}

void TextFieldItem::onChangeTextField(EditPhase phase) {
  setText(corrected(pTextField->text(), phase));
  pTextField->pDisplayGroup.visible = pTextField->editing();
  // Sent last, so a listener that calls `getText` gets the corrected text.
  pDisplayGroup.dispatch({UserInput::kName, UserInput{phase, pTextField}});
}

std::string TextFieldItem::corrected(std::string text, EditPhase phase) const {
  // The placeholder is cleared as editing begins, so that the reader need not delete it.
  if (phase == EditPhase::Began) return text == pWildCard ? "" : text;
  if (phase != EditPhase::Editing) {
    // Once editing is over, a text of nothing but white space gives way to the placeholder.
    return text.find_first_not_of(" \t\r\n") == std::string::npos ? pWildCard : text;
  }
  // The limit counts characters but `resize` counts bytes, so a character of several bytes is kept
  // or dropped whole.
  text.resize(firstCharacters(text, pMaxChars).size());
  // Only Latin letters are taken out, and only when the text is not a number: "12a" becomes "12",
  // while spaces and signs stay.
  if (pIsNumeric && !toNumber(text)) std::erase_if(text, isLatinLetter);
  return text;
}
