#include "editor/smarttextfield.h"

#include "editor/lib/editortext.h"
#include "platform/display/shape.h"

namespace {

constexpr float kFontSize = 11;
/// Between the box's right edge and the end of the text.
constexpr float kInset = 3;

}  // namespace

SmartTextField::SmartTextField(std::size_t maxChars, bool isNumeric,
                               std::optional<float> initialValue)
    : pIsNumeric(isNumeric), pMaxChars(maxChars) {
  const std::string initial = numberText(initialValue.value_or(0));
  auto& box = pDisplayGroup.add<Rectangle>(Rect::at({}, kSize), kWhite);
  box.strokeColor = Color::hex(0xa9aeb8);
  box.strokeWidth = 1;
  box.onTap(pScope, [this] { onEditText(); });

  pText = &pDisplayGroup.add<Text>(
      initial, TextStyle{.size = kFontSize, .color = kBlack, .align = Align::Right});
  pText->anchor = {1, 0.5f};
  pText->setPosition({kSize.x - kInset, kSize.y / 2});

  pTextField = &pDisplayGroup.attach<TextField>(TextInputOptions{.size = kSize,
                                                                 .center = kSize / 2,
                                                                 .text = initial,
                                                                 .fontSize = kFontSize,
                                                                 .align = Align::Right});
  pTextField->pDisplayGroup.visible = false;
  pScope.listen(pTextField->edits(), [this](EditPhase phase) { onChangeTextField(phase); });
}

void SmartTextField::onEditText() {
  pTextField->pDisplayGroup.visible = true;
  pTextField->beginEditing();
}

void SmartTextField::onChangeTextField(EditPhase phase) {
  TextField& field = *pTextField;
  switch (phase) {
    case EditPhase::Began: break;
    case EditPhase::Editing: {
      // Cut between whole characters, so that a long text never ends in half a letter.
      const std::string_view cut = firstBytes(field.text(), pMaxChars);
      const std::string kept = pIsNumeric ? numericFieldText(cut, pMaxChars) : std::string(cut);
      if (kept != field.text()) field.setText(kept);
      break;
    }
    case EditPhase::Submitted:
    case EditPhase::Ended: field.pDisplayGroup.visible = false; break;
  }
  pText->setText(field.text());
  pEdits.emit(phase);
}

void SmartTextField::setValue(std::string_view value) {
  if (!fieldNumber(value)) return;
  pText->setText(std::string(value));
  pTextField->setText(std::string(value));
}

void SmartTextField::clear() {
  pText->setText("");
  pTextField->setText("");
}

std::optional<SmartTextField::Value> SmartTextField::getValue() const {
  if (!pIsNumeric) return text();
  if (const auto number = fieldNumber(text())) return *number;
  return std::nullopt;
}
