#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/display/group.h"
#include "platform/display/text.h"

/// A text as a stack of separate lines, for whoever wants to handle them one by one.
class MultiLineText final : public Component {
 public:
  /// In reading order.
  std::vector<Handle<Text>> pSingleLineTexts;
};

struct MultiLineOptions {
  std::string text;
  /// The greatest width of a line. Where not even one character fits, each gets a line to itself.
  std::optional<float> width;
  /// Only `newMultiLineText` reads it.
  Vec2 position;
  std::string font;
  float fontSize = 14;
  Color color = kBlack;
  Align align = Align::Center;
  /// From the bottom edge of a line to the centre of the next.
  float lineHeight = 10;
};

/// Lays the text out as one paragraph, with its top left corner on `position`. A single line
/// without a width is centred there instead.
MultiLineText& newMultiLineText(Group& parent, const MultiLineOptions& options);

// These two add their lines to `group`, around the middle of the content area.

void processTextWithoutNewLine(MultiLineText& group, const MultiLineOptions& options);
/// One paragraph for each line of the text. Empty ones are dropped; "_" stands for an empty line.
void processTextWithNewLine(MultiLineText& group, const MultiLineOptions& options);
