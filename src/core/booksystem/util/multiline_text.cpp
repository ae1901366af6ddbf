/*
 * Breaks a text into lines that fit a width and adds one `Text` per line to a `MultiLineText`.
 * `wrap` cuts the string into views at the lengths `fittingLength` finds, and `stack` makes texts
 * of them and places them one below the other. The views point into `options.text`, which must
 * stay unchanged until `addLine` has copied them.
 */
#include "core/booksystem/util/multiline_text.h"

#include <ranges>

#include "platform/display/stage.h"
#include "platform/system/trace.h"
#include "platform/system/utf8.h"

namespace {

using Lines = std::vector<std::string_view>;

std::string_view withoutLeadingBlank(std::string_view line) {
  return line.starts_with(' ') ? line.substr(1) : line;
}

/// The length of the longest start of a line that fits, and at least that of one character.
std::size_t fittingLength(std::string_view line, const MultiLineOptions& options) {
  if (!options.width) return line.size();
  std::size_t length = 0;
  while (length < line.size()) {
    const std::size_t next = nextCharacter(line, length);
    if (gFonts->measure(line.substr(0, next), options.font, options.fontSize) > *options.width) {
      if (length > 0) break;
      // Giving back one character although it is too wide keeps `wrap` moving: with a length of 0
      // it would cut off nothing and never end.
      trace("A line of width {} has no room for \"{}\"", *options.width, line.substr(0, next));
      return next;
    }
    length = next;
  }
  return length;
}

void wrap(std::string_view rest, const MultiLineOptions& options, Lines& lines) {
  while (true) {
    rest = withoutLeadingBlank(rest);
    const std::size_t fitting = fittingLength(rest, options);
    if (fitting == rest.size()) return lines.push_back(rest);
    // The search starts at the first byte that did not fit, so a blank right there counts: "ab cd"
    // with room for 2 bytes gives "ab" and leaves "cd".
    const std::size_t blank = rest.rfind(' ', fitting);
    const bool cutsWord = blank == std::string_view::npos;
    lines.push_back(withoutLeadingBlank(rest.substr(0, cutsWord ? fitting : blank)));
    rest.remove_prefix(cutsWord ? fitting : blank + 1);
  }
}

Text& addLine(MultiLineText& owner, Group& group, std::string_view line,
              const MultiLineOptions& options) {
  auto& text = group.add<Text>(
      std::string(line),
      TextStyle{.font = options.font, .size = options.fontSize, .color = options.color});
  owner.pSingleLineTexts.emplace_back(text);
  return text;
}

/// The first line is centred across the content area, and the others line up with it.
void stack(MultiLineText& owner, const Lines& lines, const MultiLineOptions& options) {
  auto& block = owner.pDisplayGroup.add<Group>();
  float bottom = 0;
  for (const std::string_view line : lines) {
    Text& text = addLine(owner, block, line, options);
    const float spare = block.child(0).size().x - text.size().x;
    text.x = gStage->center().x + spare * (shareOf(options.align) - 0.5f);
    text.y = bottom + options.lineHeight;
    bottom = text.y + text.size().y / 2;
  }
  block.y = gStage->center().y - block.box().value_or(Rect{}).center().y;
}

}  // namespace

MultiLineText& newMultiLineText(Group& parent, const MultiLineOptions& options) {
  auto& result = parent.attach<MultiLineText>();
  Group& group = result.pDisplayGroup;
  if (!options.width && options.text.find('\n') == std::string::npos) {
    addLine(result, group, withoutLeadingBlank(options.text), options)
        .setPosition(options.position);
    return result;
  }
  processTextWithoutNewLine(result, options);
  group.contentAnchored = true;
  // Has to follow the layout, as the size comes from the lines: a block of 200 by 60 for position
  // (100, 50) gets its centre at (200, 80).
  group.setPosition(options.position + group.size() / 2);
  return result;
}

void processTextWithoutNewLine(MultiLineText& group, const MultiLineOptions& options) {
  Lines lines;
  wrap(options.text, options, lines);
  stack(group, lines, options);
}

void processTextWithNewLine(MultiLineText& group, const MultiLineOptions& options) {
  Lines lines;
  for (const auto piece : std::views::split(options.text, '\n')) {
    if (!piece.empty()) wrap({piece.begin(), piece.end()}, options, lines);
  }
  // Done after the wrapping, which would strip the blank as a leading one and leave an empty line.
  std::ranges::replace(lines, std::string_view("_"), std::string_view(" "));
  stack(group, lines, options);
}
