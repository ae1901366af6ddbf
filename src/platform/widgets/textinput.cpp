/*
 * Edits text in a clipped box, with a caret, a selection, the clipboard and the keyboard. Caret
 * and selection are byte offsets into UTF-8 text: `pCaret` is the end that moves, `pAnchor` the
 * one that stays. Typing, pasting and erasing all end in `replace`, which changes the text, moves
 * the caret and reports the edit, while `setText` reports nothing. `moveCaret` brings scrolling,
 * caret bar, selection bands and blinking up to date. `gEdited` refers to the input being edited,
 * so that beginning in one ends the edit in another.
 */
#include "platform/widgets/textinput.h"

#include <cctype>

#include "platform/input/touchtracker.h"
#include "platform/system/clipboard.h"
#include "platform/system/utf8.h"

namespace {

constexpr float kPadding = 3;
constexpr float kCaretWidth = 1.5f;
constexpr Milliseconds kBlinkTime = 500;
constexpr Color kBorderColor = Color::hex(0xa9aeb8);
constexpr Color kPlaceholderColor = Color::hex(0x9a9ea8);
constexpr Color kSelectionTint = Color::hex(0x3d8cff).withAlpha(0.35f);
constexpr Vec2 kFarRight{1e6f, 0};
/// How soon and how near a second press must follow the first to select a word.
constexpr Milliseconds kDoubleTapTime = 500;
constexpr float kDoubleTapReach = 12;

Handle<TextInput> gEdited;

/// What a double tap selects a run of.
enum class Kind { Word, Blank, Mark, Break };

// The offset must lie before the end of the text, as the byte there is read unchecked.
Kind kindAt(std::string_view text, std::size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte == '\n') return Kind::Break;
  if (byte == ' ') return Kind::Blank;
  // Every letter beyond ASCII counts as part of a word, so that accents and Cyrillic do too.
  if (byte >= 0x80 || std::isalnum(byte) || byte == '_') return Kind::Word;
  return Kind::Mark;
}

/// Whole characters only, with line breaks as line feeds and tabs as spaces; other control
/// characters and bytes that form no character are left out.
std::string cleaned(std::string_view text) {
  std::string kept;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = wholeCharacterEnd(text, at);
    // No whole character starts here, so one byte is dropped and the search goes on at the next.
    if (end == at) {
      ++at;
      continue;
    }
    const char byte = text[at];
    if (byte == '\r' || byte == '\n') {
      kept += '\n';
      // Takes the line feed along with its carriage return, so that "a\r\nb" gives one break, not
      // two.
      if (byte == '\r' && end < text.size() && text[end] == '\n') ++end;
    } else if (byte == '\t') {
      kept += ' ';
    } else if (static_cast<unsigned char>(byte) >= 0x20 && byte != 0x7f) {
      kept.append(text.substr(at, end - at));
    }
    at = end;
  }
  return kept;
}

}  // namespace

TextInput::TextInput(const TextInputOptions& options, Lines lines)
    : pLines(lines),
      pAlign(options.align),
      pMaxBytes(options.maxBytes),
      pInner(Rect::around({}, options.size).grown(-kPadding)) {
  pDisplayGroup.setPosition(options.center);
  pDisplayGroup.clip = Rect::around({}, options.size);
  auto& box = pDisplayGroup.add<Rectangle>(*pDisplayGroup.clip, options.background);
  box.strokeColor = kBorderColor.withAlpha(options.background.a);
  box.strokeWidth = 2;
  pBands = pDisplayGroup.add<Group>();
  // Only an input of many lines gives its text a width; a single line can grow past the box and is
  // scrolled sideways.
  pText =
      pDisplayGroup.add<Text>("", TextStyle{.font = options.font,
                                            .size = options.fontSize,
                                            .color = options.color,
                                            .align = options.align,
                                            .width = lines == Lines::Many ? pInner.width() : 0});
  pText->anchor = {};
  pText->setPosition(pInner.topLeft());
  if (!options.placeholder.empty()) {
    TextStyle hint = pText->style();
    hint.color = kPlaceholderColor;
    pPlaceholder = pDisplayGroup.add<Text>(options.placeholder, hint);
    pPlaceholder->anchor = {shareOf(options.align), 0.5f};
    pPlaceholder->setPosition({pInner.left + pInner.width() * shareOf(options.align), 0});
  }
  pCaretBar =
      pDisplayGroup.add<Rectangle>(Rect{0, 0, kCaretWidth, pText->lineHeight()}, options.color);
  pCaretBar->visible = false;
  // Has to follow the creation of the text, bands and caret bar, since it ends in `moveCaret`,
  // which uses them all.
  setText(options.text);

  trackTouches(pScope, pDisplayGroup,
               {.onPress = [this](const Touch& touch) { onPress(touch); },
                .onMove =
                    [this](const Touch& touch) {
                      // After a double tap, a finger that still moves must not undo the selection
                      // of the word.
                      if (!editing() || pSelectedWord) return;
                      moveCaret(offsetAt(pText->contentToLocal(touch.position)), true);
                    }});
  pDisplayGroup.onTap(pScope, [] {});
}

void TextInput::setText(std::string text) {
  if (pLines == Lines::One) std::ranges::replace(text, '\n', ' ');
  if (pMaxBytes) text.resize(firstBytes(text, *pMaxBytes).size());
  // While editing, the caret keeps its distance from the end. In "hello" with the caret at 3 that
  // is 2, so after "hello world" is set it stands at 9. A text shorter than that distance puts it
  // at 0.
  const std::size_t tail = this->text().size() - pCaret;
  pText->setText(std::move(text));
  showPlaceholder();
  moveCaret(editing() ? this->text().size() - std::min(tail, this->text().size()) : 0);
}

void TextInput::showPlaceholder() {
  if (pPlaceholder) pPlaceholder->visible = text().empty();
}

std::string_view TextInput::selectedText() const {
  return std::string_view(text()).substr(selectionStart(), selectionEnd() - selectionStart());
}

void TextInput::beginEditing() {
  if (editing()) return;
  if (gEdited) gEdited->endEditing();
  // The end of the other edit is signalled to listeners, which may have destroyed this input or
  // begun its edit, so both are asked again.
  if (gone() || editing()) return;
  gEdited = this;
  // The keyboard hold and the frame callback belong to `pEdit`, so that emptying that scope in
  // `finish` ends both.
  pKeyboard =
      gInput->holdKeyboard(pEdit, {.onKey = [this](const KeyEvent& event) { return onKey(event); },
                                   .onTyping = [this](const std::string& typed) { insert(typed); },
                                   .onPress =
                                       [this](Vec2 point) {
                                         if (!isFirstHitAt(point)) endEditing();
                                       }});
  // An input that is no longer shown must not go on holding the keyboard.
  pEdit.everyFrame([this] { pDisplayGroup.shown() ? blink() : endEditing(); });
  moveCaret(text().size());
  pEdits.emit(EditPhase::Began);
}

void TextInput::finish(EditPhase phase) {
  if (!editing()) return;
  // The keyboard is let go first. Moving the caret to 0 then drops the selection and scrolls back
  // to the start, and listeners are told last, when all this is done.
  pEdit.cancelAll();
  moveCaret(0);
  pEdits.emit(phase);
}

void TextInput::blink() {
  // The caret is visible for the first 500 ms after it moved, hidden for the next 500, and so on:
  // after 1200 ms it shows, after 1700 it does not.
  pCaretBar->visible =
      editing() && std::fmod(gClock->now() - pCaretMovedAt, 2 * kBlinkTime) < kBlinkTime;
}

void TextInput::onPress(const Touch& touch) {
  // Found before the edit begins, since beginning scrolls the text to its end.
  const std::size_t offset = offsetAt(pText->contentToLocal(touch.position));
  const Milliseconds now = gClock->now();
  // Only a press during an edit can be the second of a pair; the first one has begun that edit.
  const bool twice = editing() && pLastPress && now - pLastPress->first <= kDoubleTapTime &&
                     distance(touch.position, pLastPress->second) <= kDoubleTapReach;
  // A third press begins anew rather than making a second double tap.
  pLastPress = twice ? std::nullopt : std::optional(std::pair(now, touch.position));
  beginEditing();
  pSelectedWord = twice;
  twice ? selectWordAt(offset) : moveCaret(offset);
}

// What lies over the input, such as a window dragged across it, takes the touch as anything
// elsewhere would.
bool TextInput::isFirstHitAt(Vec2 point) const {
  // Only the foremost hit counts. It may be a part of the input, such as its text, so its parents
  // are searched for the input's group.
  const auto hits = gInput->hitsAt(point);
  for (const DisplayObject* object = hits.empty() ? nullptr : hits.front().get(); object;
       object = object->parent()) {
    if (object == &pDisplayGroup) return true;
  }
  return false;
}

// The back key acts when it comes up, so that neither of its halves reaches the app.
bool TextInput::onKey(const KeyEvent& event) {
  if (event.phase == (event.key == Key::Back ? KeyPhase::Up : KeyPhase::Down)) {
    press(event.key, event.modifiers);
  }
  return true;
}

void TextInput::press(Key key, KeyModifiers modifiers) {
  // A key that is no shortcut goes on as if control were not held.
  if (modifiers.control && pressShortcut(key)) return;
  const bool extend = modifiers.shift;
  // A step to the side without shift lands on that end of the selection.
  const bool collapse = hasSelection() && !extend;
  const Vec2 lineDown{0, pText->lineHeight()};
  switch (key) {
    case Key::Back:
    case Key::Tab: return endEditing();
    case Key::Enter: return pLines == Lines::One ? finish(EditPhase::Submitted) : insert("\n");
    case Key::Backspace:
      return hasSelection() ? eraseSelection()
                            : replace(previousCharacter(text(), pCaret), pCaret, "");
    case Key::Delete:
      return hasSelection() ? eraseSelection() : replace(pCaret, nextCharacter(text(), pCaret), "");
    case Key::Left:
      return moveCaret(collapse ? selectionStart() : previousCharacter(text(), pCaret), extend);
    case Key::Right:
      return moveCaret(collapse ? selectionEnd() : nextCharacter(text(), pCaret), extend);
    // The target is looked up from the caret's present place. No column is remembered, so passing
    // through a short line loses the original one. On the first line the caret stays on that line.
    case Key::Up: return moveCaret(offsetAt(pointOf(pCaret) - lineDown), extend);
    case Key::Down: return moveCaret(offsetAt(pointOf(pCaret) + lineDown), extend);
    case Key::Home: return moveCaret(pText->lines()[lineOf(pCaret)].offset, extend);
    // A point far to the right on the same line makes `offsetAt` walk to the last offset of that
    // line.
    case Key::End: return moveCaret(offsetAt(pointOf(pCaret) + kFarRight), extend);
    default: return;
  }
}

bool TextInput::pressShortcut(Key key) {
  switch (key) {
    case Key::A:
      // Sets the anchor to 0, so that the extending move that follows selects everything.
      moveCaret(0);
      moveCaret(text().size(), true);
      return true;
    case Key::C:
    case Key::X:
      // With nothing selected the clipboard keeps what it has, and the key still counts as
      // handled.
      if (!hasSelection()) return true;
      gClipboard->setText(std::string(selectedText()));
      if (key == Key::X) eraseSelection();
      return true;
    case Key::V: insert(gClipboard->text()); return true;
    default: return false;
  }
}

void TextInput::insert(std::string_view typed) {
  const std::size_t kept = text().size() - (selectionEnd() - selectionStart());
  // With a limit of 10 and 8 bytes of text, 3 of them selected, 5 bytes stay and 5 may come in.
  // The inner minimum keeps the unsigned subtraction from wrapping round. Without a limit the
  // typed size is enough, since cleaning never lengthens text.
  const std::size_t room = pMaxBytes ? *pMaxBytes - std::min(*pMaxBytes, kept) : typed.size();
  const std::string with = fitted(typed, room);
  // Input of which nothing is left leaves the selection alone instead of erasing it.
  if (!with.empty()) replace(selectionStart(), selectionEnd(), with);
}

void TextInput::eraseSelection() { replace(selectionStart(), selectionEnd(), ""); }

void TextInput::replace(std::size_t from, std::size_t to, const std::string& with) {
  // An empty range with nothing to put in changes nothing, so no edit is reported.
  if (from == to && with.empty()) return;
  pText->setText(std::string(text()).replace(from, to - from, with));
  showPlaceholder();
  moveCaret(from + with.size());
  pEdits.emit(EditPhase::Editing);
}

std::string TextInput::fitted(std::string_view text, std::size_t room) const {
  // Cleaned before it is cut, so that bytes which are dropped anyway take up no room.
  std::string kept = cleaned(text);
  if (pLines == Lines::One) std::ranges::replace(kept, '\n', ' ');
  kept.resize(firstBytes(kept, room).size());
  return kept;
}

std::size_t TextInput::lineOf(std::size_t offset) const {
  const auto& lines = pText->lines();
  return std::ranges::upper_bound(lines, offset, {}, &Text::TextLine::offset) - lines.begin() - 1;
}

float TextInput::xOn(std::size_t line, std::size_t offset) const {
  const std::size_t start = pText->lines()[line].offset;
  const TextStyle& style = pText->style();
  // The line's own left edge accounts for the alignment; the width of the text before the offset
  // is added to it.
  return pText->lineBox(line).left +
         gFonts->measure(std::string_view(text()).substr(start, offset - start), style.font,
                         style.size);
}

Vec2 TextInput::pointOf(std::size_t offset) const {
  const std::size_t line = lineOf(offset);
  return {xOn(line, offset), pText->lineBox(line).center().y};
}

std::size_t TextInput::offsetAt(Vec2 point) const {
  std::size_t index = 0;
  while (index + 1 < pText->lines().size() && pText->lineBox(index).bottom < point.y) ++index;
  // The search above stops at the last line, so a point below the text still finds one.
  const auto& line = pText->lines()[index];
  std::size_t offset = line.offset;
  while (offset < line.offset + line.text.size()) {
    const std::size_t next = nextCharacter(text(), offset);
    // The middle of each character decides: for one from 10 to 20, a point at 14 falls before it
    // and one at 16 after it. An offset that already belongs to the next line ends the walk.
    if (lineOf(next) != index || point.x < (pointOf(offset).x + pointOf(next).x) / 2) break;
    offset = next;
  }
  return offset;
}

void TextInput::moveCaret(std::size_t offset, bool extend) {
  // An offset beyond the text is brought back to its end, and one inside a character to that
  // character's first byte.
  pCaret = std::min(offset, text().size());
  while (pCaret > 0 && continuesCharacter(text()[pCaret])) --pCaret;
  if (!extend) pAnchor = pCaret;
  // Scrolling comes first, as the caret bar and the bands are placed by where the text lies
  // afterwards.
  scrollToCaret();
  pCaretBar->setPosition(pText->toParent()(pointOf(pCaret)));
  pCaretBar->x = std::min(pCaretBar->x, pInner.right);
  showSelection();
  // Restarts the blinking, so that the caret is visible right after each move.
  pCaretMovedAt = gClock->now();
  blink();
}

/// The run of letters, of blanks or of marks around the offset; at the end of a line, the run
/// before it.
void TextInput::selectWordAt(std::size_t offset) {
  std::size_t at = std::min(offset, text().size());
  // In "go now" an offset of 6 steps back to the "w", and the run found is 3 to 6.
  if ((at == text().size() || text()[at] == '\n') && at > 0) at = previousCharacter(text(), at);
  // An empty text or an empty line has no run to select, so only the caret moves.
  if (at == text().size() || kindAt(text(), at) == Kind::Break) return moveCaret(offset);
  const Kind kind = kindAt(text(), at);
  std::size_t from = at;
  while (from > 0 && kindAt(text(), previousCharacter(text(), from)) == kind) {
    from = previousCharacter(text(), from);
  }
  std::size_t to = nextCharacter(text(), at);
  while (to < text().size() && kindAt(text(), to) == kind) to = nextCharacter(text(), to);
  // This move sets the anchor to the start of the run; the next one extends to its end.
  moveCaret(from);
  moveCaret(to, true);
}

/// Moves the text as little as brings the caret into the box, and leaves no gap at either end.
void TextInput::scrollToCaret() {
  // Measures the caret from the text's top left corner, which is the point that `x` and `y` place.
  const Vec2 caret = pointOf(pCaret) + pText->size() / 2;
  const Vec2 spare = pInner.size() - pText->size();
  const auto within = [](float value, float low, float high) {
    // The lower bound is applied last and wins if the bounds cross, as they do when a line is
    // higher than the box.
    return std::max(low, std::min(value, high));
  };
  if (pLines == Lines::Many) {
    const float half = pText->lineHeight() / 2;
    const float y = within(pText->y, pInner.top + half - caret.y, pInner.bottom - half - caret.y);
    // Text that fits lies at the top; longer text may move up only until its end meets the bottom
    // of the box.
    pText->y = within(y, pInner.top + std::min(spare.y, 0.f), pInner.top);
    return;
  }
  pText->y = -pText->size().y / 2;
  if (spare.x >= 0) {
    pText->x = pInner.left + spare.x * shareOf(pAlign);
  } else {
    // With the box from -97 to 97, text 300 wide at -97 and the caret 250 into it, the text moves
    // to -153, which puts the caret at 97. The next line allows -203 to -97, so that stands.
    const float x = within(pText->x, pInner.left - caret.x, pInner.right - caret.x);
    pText->x = within(x, pInner.left + spare.x, pInner.left);
  }
}

/// A band behind the selected part of each line.
void TextInput::showSelection() {
  pBands->removeChildren();
  if (!hasSelection()) return;
  const auto& lines = pText->lines();
  const Transform toGroup = pText->toParent();
  for (std::size_t line = lineOf(selectionStart()); line <= lineOf(selectionEnd()); ++line) {
    const std::size_t begin = lines[line].offset;
    const std::size_t end = begin + lines[line].text.size();
    // Limiting both ends to the line gives the first and last line their part and those between
    // their full width.
    const float left = xOn(line, std::clamp(selectionStart(), begin, end));
    float right = xOn(line, std::clamp(selectionEnd(), begin, end));
    // A selection that runs on past the line takes its break along, so empty lines show too.
    if (selectionEnd() > end) right += pText->style().size / 4;
    // Leaves out a last line at whose very start the selection ends.
    if (right <= left) continue;
    const Rect box = pText->lineBox(line);
    const Vec2 topLeft = toGroup(Vec2{left, box.top});
    const Vec2 bottomRight = toGroup(Vec2{right, box.bottom});
    pBands->add<Rectangle>(Rect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y},
                           kSelectionTint);
  }
}
