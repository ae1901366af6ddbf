/*
 * Checks where a text is broken into lines and where those lines are placed. Widths are measured
 * with the font itself rather than written as numbers, so the cases hold for whatever font is
 * loaded.
 */
#include "core/booksystem/util/multiline_text.h"

#include "support/test.h"

namespace {

using MultiLine = PlatformTest;

// The extra 0.1 keeps rounding from breaking a line that fits exactly.
float widthOf(std::string_view line) { return gFonts->measure(line, "", 14) + 0.1f; }

TEST_F(MultiLine, BreaksAtBlanksOrElseBetweenCharacters) {
  struct Case {
    std::string text;
    float width;
    std::vector<std::string> lines;
  };
  // A blank at the start is dropped, while one at the end that no longer fits leaves an empty
  // line. A word moves down whole if there is a blank to break at. A width of 1 is too narrow for
  // a letter, so a line takes one anyway and the lack of room is traced.
  const Case cases[] = {{" one two", 500, {"one two"}},
                        {"one two one", widthOf("one two"), {"one two", "one"}},
                        {"one two", widthOf("one tw"), {"one", "two"}},
                        {"жжжжж", widthOf("жж"), {"жж", "жж", "ж"}},
                        {"one ", widthOf("one"), {"one", ""}},
                        {"ёж a", 1, {"ё", "ж", "a"}}};
  for (const Case& c : cases) {
    auto& text = newMultiLineText(*gStage, {.text = c.text, .width = c.width});
    EXPECT_EQ(texts(), c.lines);
    text.destroy();
  }
  EXPECT_GT(traced("no room"), 0);
}

TEST_F(MultiLine, LinesUpUnderItsTopLeftCorner) {
  for (const Align align : {Align::Left, Align::Center, Align::Right}) {
    auto& text = newMultiLineText(*gStage, {.text = "a mmmm",
                                            .width = widthOf("mmmm"),
                                            .position = {30, 40},
                                            .align = align,
                                            .lineHeight = 25});
    const Rect first = text.pSingleLineTexts.at(0)->contentBounds();
    const Rect second = text.pSingleLineTexts.at(1)->contentBounds();
    // The lines differ in length, so the corner has to come from the two together; with
    // Align::Right the first line alone starts further right.
    EXPECT_THAT(first.united(second).topLeft(), isNear(Vec2{30, 40}));
    EXPECT_THAT(second.pointAt({shareOf(align), 0.5}),
                isNear(first.pointAt({shareOf(align), 1}) + Vec2{0, 25}));
  }
}

TEST_F(MultiLine, ParagraphsDropEmptyLinesButKeepUnderscoredOnes) {
  auto& text = gStage->attach<MultiLineText>();
  // The first paragraph wraps at its blank, the empty line vanishes and the underscore becomes a
  // line with one blank.
  processTextWithNewLine(text, {.text = "one one\n\n_\nto", .width = widthOf("one")});
  EXPECT_THAT(texts(), ElementsAre("one", "one", " ", "to"));
  EXPECT_THAT(text.pDisplayGroup.contentBounds().center(), isNear(gStage->center()));
}

}  // namespace
