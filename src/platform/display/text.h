#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/display/color.h"
#include "platform/display/displayobject.h"
#include "platform/display/fonts.h"

enum class Align { Left, Center, Right };

/// How much of the spare width lies to the left of a line.
constexpr float shareOf(Align align) {
  return align == Align::Left ? 0 : align == Align::Center ? 0.5f : 1;
}

/// The alignment that data files call "left", "center" or "right"; `fallback` for any other text.
Align alignNamed(std::string_view name, Align fallback);

struct TextStyle {
  /// Empty, like any font that we do not ship, is the default font.
  std::string font;
  float size = 14;
  Color color = kWhite;
  Align align = Align::Left;
  /// The box's width, in which lines wrap; 0 makes it as wide as the longest line.
  float width = 0;
  /// The box's height, below which lines are left out; 0 makes it as tall as the lines.
  float height = 0;
};

/// UTF-8 text in a box. Lines break at line feeds, between words, and inside a word that is wider
/// than the box.
class Text final : public DisplayObject {
 public:
  struct TextLine {
    /// Where it starts in the text, in bytes.
    std::size_t offset;
    std::string text;
    float width;
  };

  Text(std::string text, TextStyle style, Vec2 position = {});

  const std::string& text() const { return pText; }
  void setText(std::string text);
  const TextStyle& style() const { return pStyle; }
  void setColor(Color color) { pStyle.color = color; }

  /// At least one, even for an empty text.
  const std::vector<TextLine>& lines() const { return pLines; }
  float lineHeight() const;
  /// Where a line lies in the object's own coordinates.
  Rect lineBox(std::size_t index) const;

  std::optional<Rect> box() const override { return Rect::around({}, pSize); }

 private:
  void layOut();
  void wrap(std::size_t offset, std::string_view paragraph);
  std::size_t fittingLength(std::string_view rest) const;
  float measure(std::string_view line) const;
  void paint(Painter& painter) const override;

  std::string pText;
  TextStyle pStyle;
  std::vector<TextLine> pLines;
  Vec2 pSize;
  /// Made when the text is first drawn.
  mutable std::vector<RenderedLine> pRendered;
};
