#pragma once

#include <optional>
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
  /// The most bytes of UTF-8 that it holds; what is typed or pasted beyond is left out, whole
  /// characters at a time.
  std::optional<std::size_t> maxBytes;
  /// Shown in grey while the text is empty.
  std::string placeholder;
};

/// Text that the user can edit: what `TextField` and `TextBox` have in common.
///
/// A touch on it begins an edit and places the caret; a drag across the text selects, and so does
/// a double tap, a word. The edit ends with a touch on anything else, the back or the tab key, when
/// another input takes the keyboard, or when this one is hidden; it has ended before that touch
/// reaches what it lands on.
///
/// The keys: the arrows, home and end move the caret, and with shift they select; ctrl+a selects
/// all, and ctrl+c, ctrl+x and ctrl+v copy, cut and paste through `gClipboard`. Typing, pasting,
/// backspace and delete replace the selection. All of them act on whole characters.
class TextInput : public Component {
 public:
  const std::string& text() const { return pText->text(); }
  /// Allowed during an edit, and reports nothing. The caret keeps its distance from the end, and
  /// the selection is dropped.
  void setText(std::string text);
  /// Empty when nothing is selected.
  std::string_view selectedText() const;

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
  void showPlaceholder();
  void blink();
  void onPress(const Touch& touch);
  /// Whether a touch at that point of the content would come to this input first.
  bool isFirstHitAt(Vec2 point) const;
  bool onKey(const KeyEvent& event);
  void press(Key key, KeyModifiers modifiers);
  bool pressShortcut(Key key);
  /// Typed or pasted text, which replaces the selection.
  void insert(std::string_view typed);
  void eraseSelection();
  void replace(std::size_t from, std::size_t to, const std::string& with);
  /// What the input can hold of a text: whole characters, its kind of line breaks, its length.
  std::string fitted(std::string_view text, std::size_t room) const;

  // Offsets are in bytes, and points in the text's own coordinates.
  std::size_t selectionStart() const { return std::min(pCaret, pAnchor); }
  std::size_t selectionEnd() const { return std::max(pCaret, pAnchor); }
  bool hasSelection() const { return pCaret != pAnchor; }
  std::size_t lineOf(std::size_t offset) const;
  float xOn(std::size_t line, std::size_t offset) const;
  Vec2 pointOf(std::size_t offset) const;
  std::size_t offsetAt(Vec2 point) const;
  /// With `extend`, the far end of the selection stays where it is.
  void moveCaret(std::size_t offset, bool extend = false);
  void selectWordAt(std::size_t offset);
  void scrollToCaret();
  void showSelection();

  const Lines pLines;
  const Align pAlign;
  const std::optional<std::size_t> pMaxBytes;
  /// The part of the box in which the text is kept.
  const Rect pInner;
  Handle<Group> pBands;
  Handle<Text> pText;
  Handle<Text> pPlaceholder;
  Handle<Rectangle> pCaretBar;
  std::size_t pCaret = 0;
  /// The end of the selection that stays put; the caret's own place when nothing is selected.
  std::size_t pAnchor = 0;
  Milliseconds pCaretMovedAt = 0;
  /// The last press, to tell a double tap.
  std::optional<std::pair<Milliseconds, Vec2>> pLastPress;
  /// The press selected a word, which its moves leave alone.
  bool pSelectedWord = false;
  /// Lasts for one edit.
  Scope pEdit{pScope};
  Ticket pKeyboard;
  Signal<void(EditPhase)> pEdits;
};

/// One line, which slides sideways when it is too long. The enter key submits it, and pasted line
/// breaks become spaces.
class TextField final : public TextInput {
 public:
  explicit TextField(const TextInputOptions& options) : TextInput(options, Lines::One) {}
};

/// Wrapped lines, which scroll with the caret. The enter key starts a new line.
class TextBox final : public TextInput {
 public:
  explicit TextBox(const TextInputOptions& options) : TextInput(options, Lines::Many) {}
};
