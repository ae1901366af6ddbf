/*
 * Reads text styles and paragraphs from layout elements, with a fallback for whatever an element
 * leaves out.
 */
#include "core/booksystem/sceneitems/textelement.h"

#include "util/localize.h"

TextStyle readTextStyle(const XmlNode& element, TextStyle style) {
  style.font = element.attribute("font", style.font);
  style.size = element.number("fontsize", style.size);
  style.color = element.color("color").value_or(style.color);
  style.align = alignNamed(element.attribute("align", ""), style.align);
  style.width = element.number("width", style.width);
  return style;
}

std::string readParagraph(const XmlNode& element) {
  constexpr std::string_view kBreak = "{linebreak}";
  std::string text = _->getTranslationFromXML(element).value_or("");
  // The search resumes where the line break was just written, so neighbouring marks are each
  // found: "a{linebreak}{linebreak}b" becomes "a", two breaks, "b".
  for (auto at = text.find(kBreak); at != std::string::npos; at = text.find(kBreak, at)) {
    text.replace(at, kBreak.size(), "\n");
  }
  return text;
}
