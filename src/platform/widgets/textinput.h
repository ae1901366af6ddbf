#pragma once

#include <string>

#include "platform/display/group.h"
#include "platform/display/shape.h"
#include "platform/display/text.h"
#include "platform/input/input.h"

/// An edit begins, changes the text any number of times, and is either submitted or ended.
enum class EditPhase { Began, Editing, Submitted, Ended };

struct TextInputOptions {
  Vec2 size;
  /// Where its middle lies in its group.
  Vec2 center;
  std::string text;
  std::string font;
  float fontSize = 14;
  Align align = Align::Left;
  Color color = kBlack;
  Color background = kWhite;
};

/// Text that the user can edit: what `TextField` and `TextBox` have in common.
///
/// A touch on it begins an edit and places the caret. The edit ends with a touch elsewhere, the
/// back or the tab key, when another input takes the keyboard, or when this one is hidden.
class TextInput : public Component {
 public:
  const std::string& text() const { return pText->text(); }
  /// Allowed during an edit, and reports nothing. The caret keeps its distance from the end.
  void setText(std::string text);

  /// Takes the keyboard, with the caret at the end of the text.
  void beginEditing();
  void endEditing() { finish(EditPhase::Ended); }
  bool editing() const { return pKeyboard.active(); }

  Signal<void(EditPhase)>& edits() { return pEdits; }

 protected:
  enum class Lines { One, Many };

  TextInput(const TextInputOptions& options, Lines lines);

 private:
  void finish(EditPhase phase);
  void blink();
  bool onKey(const KeyEvent& event);
  void press(Key key);
  void replace(std::size_t from, std::size_t to, const std::string& with);

  // Offsets are in bytes, and points in the text's own coordinates.
  std::size_t lineOf(std::size_t offset) const;
  Vec2 pointOf(std::size_t offset) const;
  std::size_t offsetAt(Vec2 point) const;
  void moveCaret(std::size_t offset);
  void scrollToCaret();

  const Lines pLines;
  const Align pAlign;
  /// The part of the box in which the text is kept.
  const Rect pInner;
  Handle<Text> pText;
  Handle<Rectangle> pCaretBar;
  std::size_t pCaret = 0;
  Milliseconds pCaretMovedAt = 0;
  /// Lasts for one edit.
  Scope pEdit{pScope};
  Ticket pKeyboard;
  Signal<void(EditPhase)> pEdits;
};

/// One line, which slides sideways when it is too long. The enter key submits it.
class TextField final : public TextInput {
 public:
  explicit TextField(const TextInputOptions& options) : TextInput(options, Lines::One) {}
};

/// Wrapped lines, which scroll with the caret. The enter key starts a new line.
class TextBox final : public TextInput {
 public:
  explicit TextBox(const TextInputOptions& options) : TextInput(options, Lines::Many) {}
};
