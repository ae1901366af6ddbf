#include "platform/widgets/textinput.h"

#include "platform/input/touchtracker.h"
#include "platform/system/utf8.h"

namespace {

constexpr float kPadding = 3;
constexpr float kCaretWidth = 1.5f;
constexpr Milliseconds kBlinkTime = 500;
constexpr Color kBorderColor = Color::hex(0xa9aeb8);
constexpr Vec2 kFarRight{1e6f, 0};

Handle<TextInput> gEdited;

}  // namespace

TextInput::TextInput(const TextInputOptions& options, Lines lines)
    : pLines(lines),
      pAlign(options.align),
      pInner(Rect::around({}, options.size).grown(-kPadding)) {
  pDisplayGroup.setPosition(options.center);
  pDisplayGroup.clip = Rect::around({}, options.size);
  auto& box = pDisplayGroup.add<Rectangle>(*pDisplayGroup.clip, options.background);
  box.strokeColor = kBorderColor.withAlpha(options.background.a);
  box.strokeWidth = 2;
  pText =
      pDisplayGroup.add<Text>("", TextStyle{.font = options.font,
                                            .size = options.fontSize,
                                            .color = options.color,
                                            .align = options.align,
                                            .width = lines == Lines::Many ? pInner.width() : 0});
  pText->anchor = {};
  pText->setPosition(pInner.topLeft());
  pCaretBar =
      pDisplayGroup.add<Rectangle>(Rect{0, 0, kCaretWidth, pText->lineHeight()}, options.color);
  pCaretBar->visible = false;
  setText(options.text);

  trackTouches(pScope, pDisplayGroup, {.onPress = [this](const Touch& touch) {
                 const std::size_t offset = offsetAt(pText->contentToLocal(touch.position));
                 beginEditing();
                 moveCaret(offset);
               }});
  pDisplayGroup.onTap(pScope, [] {});
}

void TextInput::setText(std::string text) {
  if (pLines == Lines::One) std::ranges::replace(text, '\n', ' ');
  const std::size_t tail = this->text().size() - pCaret;
  pText->setText(std::move(text));
  moveCaret(editing() ? this->text().size() - std::min(tail, this->text().size()) : 0);
}

void TextInput::beginEditing() {
  if (editing()) return;
  if (gEdited) gEdited->endEditing();
  if (gone() || editing()) return;
  gEdited = this;
  pKeyboard = gInput->holdKeyboard(
      pEdit, {.onKey = [this](const KeyEvent& event) { return onKey(event); },
              .onTyping = [this](const std::string& typed) { replace(pCaret, pCaret, typed); },
              .onPress =
                  [this](Vec2 point) {
                    if (!pDisplayGroup.contentBounds().contains(point)) endEditing();
                  }});
  pEdit.everyFrame([this] { pDisplayGroup.shown() ? blink() : endEditing(); });
  moveCaret(text().size());
  pEdits.emit(EditPhase::Began);
}

void TextInput::finish(EditPhase phase) {
  if (!editing()) return;
  pEdit.cancelAll();
  moveCaret(0);
  pEdits.emit(phase);
}

void TextInput::blink() {
  pCaretBar->visible =
      editing() && std::fmod(gClock->now() - pCaretMovedAt, 2 * kBlinkTime) < kBlinkTime;
}

// The back key acts when it comes up, so that neither of its halves reaches the app.
bool TextInput::onKey(const KeyEvent& event) {
  if (event.phase == (event.key == Key::Back ? KeyPhase::Up : KeyPhase::Down)) press(event.key);
  return true;
}

void TextInput::press(Key key) {
  const Vec2 lineDown{0, pText->lineHeight()};
  switch (key) {
    case Key::Back:
    case Key::Tab: return endEditing();
    case Key::Enter:
      return pLines == Lines::One ? finish(EditPhase::Submitted) : replace(pCaret, pCaret, "\n");
    case Key::Backspace: return replace(previousCharacter(text(), pCaret), pCaret, "");
    case Key::Delete: return replace(pCaret, nextCharacter(text(), pCaret), "");
    case Key::Left: return moveCaret(previousCharacter(text(), pCaret));
    case Key::Right: return moveCaret(nextCharacter(text(), pCaret));
    case Key::Up: return moveCaret(offsetAt(pointOf(pCaret) - lineDown));
    case Key::Down: return moveCaret(offsetAt(pointOf(pCaret) + lineDown));
    case Key::Home: return moveCaret(pText->lines()[lineOf(pCaret)].offset);
    case Key::End: return moveCaret(offsetAt(pointOf(pCaret) + kFarRight));
    case Key::Other: return;
  }
}

void TextInput::replace(std::size_t from, std::size_t to, const std::string& with) {
  if (from == to && with.empty()) return;
  pCaret = to;
  setText(std::string(text()).replace(from, to - from, with));
  pEdits.emit(EditPhase::Editing);
}

std::size_t TextInput::lineOf(std::size_t offset) const {
  const auto& lines = pText->lines();
  return std::ranges::upper_bound(lines, offset, {}, &Text::TextLine::offset) - lines.begin() - 1;
}

Vec2 TextInput::pointOf(std::size_t offset) const {
  const std::size_t line = lineOf(offset);
  const std::size_t start = pText->lines()[line].offset;
  const float width = gFonts->measure(std::string_view(text()).substr(start, offset - start),
                                      pText->style().font, pText->style().size);
  return pText->lineBox(line).pointAt({0, 0.5f}) + Vec2{width, 0};
}

std::size_t TextInput::offsetAt(Vec2 point) const {
  std::size_t index = 0;
  while (index + 1 < pText->lines().size() && pText->lineBox(index).bottom < point.y) ++index;
  const auto& line = pText->lines()[index];
  std::size_t offset = line.offset;
  while (offset < line.offset + line.text.size()) {
    const std::size_t next = nextCharacter(text(), offset);
    if (lineOf(next) != index || point.x < (pointOf(offset).x + pointOf(next).x) / 2) break;
    offset = next;
  }
  return offset;
}

void TextInput::moveCaret(std::size_t offset) {
  pCaret = std::min(offset, text().size());
  while (pCaret > 0 && continuesCharacter(text()[pCaret])) --pCaret;
  scrollToCaret();
  pCaretBar->setPosition(pText->toParent()(pointOf(pCaret)));
  pCaretBar->x = std::min(pCaretBar->x, pInner.right);
  pCaretMovedAt = gClock->now();
  blink();
}

/// Moves the text as little as brings the caret into the box, and leaves no gap at either end.
void TextInput::scrollToCaret() {
  const Vec2 caret = pointOf(pCaret) + pText->size() / 2;
  const Vec2 spare = pInner.size() - pText->size();
  const auto within = [](float value, float low, float high) {
    return std::max(low, std::min(value, high));
  };
  if (pLines == Lines::Many) {
    const float half = pText->lineHeight() / 2;
    const float y = within(pText->y, pInner.top + half - caret.y, pInner.bottom - half - caret.y);
    pText->y = within(y, pInner.top + std::min(spare.y, 0.f), pInner.top);
    return;
  }
  pText->y = -pText->size().y / 2;
  if (spare.x >= 0) {
    pText->x = pInner.left + spare.x * shareOf(pAlign);
  } else {
    const float x = within(pText->x, pInner.left - caret.x, pInner.right - caret.x);
    pText->x = within(x, pInner.left + spare.x, pInner.left);
  }
}
