/*
 * Breaks a text into lines when it is made or changed, and renders each line to a picture when it
 * is first painted. `layOut` splits at line feeds, `wrap` splits those paragraphs to the box's
 * width, and `fittingLength` decides how much goes on a line. The rendered pictures match the
 * lines by index, so both lists are cleared together.
 */
#include "platform/display/text.h"

#include "platform/display/stage.h"
#include "platform/render/painter.h"
#include "platform/system/utf8.h"

namespace {

// As shares of the font size. The baseline lies so that capitals and digits are centred in a line.
constexpr float kLineHeight = 1.25f;
// At size 20 a line is 25 units high and its baseline lies 19.6 below its top.
constexpr float kBaseline = 0.98f;

/// Text is rendered at least this fine, so that it stays sharp when it is scaled up a little.
constexpr float kLeastPixelsPerUnit = 2;

}  // namespace

Align alignNamed(std::string_view name, Align fallback) {
  if (name == "left") return Align::Left;
  if (name == "center") return Align::Center;
  if (name == "right") return Align::Right;
  return fallback;
}

Text::Text(std::string text, TextStyle style, Vec2 position)
    : pText(std::move(text)), pStyle(std::move(style)) {
  setPosition(position);
  layOut();
}

void Text::setText(std::string text) {
  // The same text keeps its lines and their rendered pictures.
  if (text == pText) return;
  pText = std::move(text);
  layOut();
}

float Text::lineHeight() const { return pStyle.size * kLineHeight; }

float Text::measure(std::string_view line) const {
  return gFonts->measure(line, pStyle.font, pStyle.size);
}

void Text::layOut() {
  pLines.clear();
  pRendered.clear();
  // With `<=`, an empty text still gives one line, and "a\n" gives two, the second empty.
  for (std::size_t start = 0; start <= pText.size();) {
    const std::size_t end = std::min(pText.find('\n', start), pText.size());
    wrap(start, std::string_view(pText).substr(start, end - start));
    start = end + 1;
  }
  // There is a widest line because `wrap` adds at least one for each paragraph.
  const float widest = std::ranges::max(pLines, {}, &TextLine::width).width;
  pSize = {pStyle.width > 0 ? pStyle.width : widest,
           pStyle.height > 0 ? pStyle.height : lineHeight() * static_cast<float>(pLines.size())};
}

void Text::wrap(std::size_t offset, std::string_view paragraph) {
  std::size_t start = 0;
  // Runs at least once, so that an empty paragraph takes up a line.
  do {
    const std::string_view line = paragraph.substr(start, fittingLength(paragraph.substr(start)));
    pLines.push_back({offset + start, std::string(line), measure(line)});
    // The spaces at a break belong to no line, so the next offset skips them. Spaces left at the
    // end make no line of their own.
    start = paragraph.find_first_not_of(' ', start + line.size());
  } while (start != std::string_view::npos);
}

/// As many whole words as fit, else as many characters, and never less than one.
std::size_t Text::fittingLength(std::string_view rest) const {
  if (pStyle.width <= 0) return rest.size();
  const auto fits = [&](std::size_t end) { return measure(rest.substr(0, end)) <= pStyle.width; };
  std::size_t length = 0;
  // Adds a word at a time, measured from the line's start together with the spaces before it. When
  // only spaces are left, `wordEnd` becomes the end of the text.
  while (length < rest.size()) {
    const std::size_t wordStart = rest.find_first_not_of(' ', length);
    const std::size_t wordEnd = std::min(rest.find(' ', wordStart), rest.size());
    if (!fits(wordEnd)) break;
    length = wordEnd;
  }
  if (length > 0) return length;
  // The first character is taken without measuring. In a box narrower than that, `wrap` would
  // otherwise never get on.
  do length = nextCharacter(rest, length);
  while (length < rest.size() && fits(nextCharacter(rest, length)));
  return length;
}

Rect Text::lineBox(std::size_t index) const {
  const float width = pLines[index].width;
  // A centred line of 60 in a box of 100 starts 20 from the left edge, which is -30 from the
  // object's origin.
  const Vec2 inBox{(pSize.x - width) * shareOf(pStyle.align),
                   lineHeight() * static_cast<float>(index)};
  return Rect::at(inBox - pSize / 2, {width, lineHeight()});
}

void Text::paint(Painter& painter) const {
  const float pixelsPerUnit = std::max(gStage->pixelsPerUnit(), kLeastPixelsPerUnit);
  for (std::size_t i = 0; i < pLines.size(); ++i) {
    const Rect line = lineBox(i);
    // Leaves out lines whose centre is below the box, but never the first. In a box 40 high with
    // lines of 25, the centres lie at 12.5, 37.5 and 62.5, so two lines are drawn.
    if (i > 0 && line.center().y > pSize.y / 2) break;
    // Lines are rendered in order, so a line without a picture is always the next to append. The
    // colour is only a tint, which is why `setColor` can leave these pictures alone.
    if (i == pRendered.size()) {
      pRendered.push_back(gFonts->render(pLines[i].text, pStyle.font, pStyle.size, pixelsPerUnit));
    }
    const auto toBaseline = Transform::translation({line.left, line.top + pStyle.size * kBaseline});
    painter.drawPicture(pRendered[i].picture,
                        {.corners = PictureQuad::cornersOf(toBaseline(pRendered[i].place)),
                         .tint = pStyle.color,
                         .smoothEdges = false});
  }
}
