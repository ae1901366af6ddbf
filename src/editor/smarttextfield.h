#pragma once

#include <optional>
#include <string>
#include <variant>

#include "platform/display/text.h"
#include "platform/widgets/textinput.h"

/// A small entry for one value, most often a number: the value shows as right-aligned text in a
/// white box, and a tap on it opens a field over it for typing, which closes when the edit ends.
/// The group's origin is its top left corner; the caller places it.
class SmartTextField final : public Component {
 public:
  static constexpr Vec2 kSize{120, 20};

  /// What a control holds: a number, or in a control for text the text.
  using Value = std::variant<float, std::string>;

  /// An absent initial value counts as 0.
  SmartTextField(std::size_t maxChars, bool isNumeric, std::optional<float> initialValue = {});

  /// Ignores a value that does not read as a number, also in a control for text.
  void setValue(std::string_view value);
  /// Shows no value at all.
  void clear();
  /// In a numeric control, none when the text reads as no number.
  std::optional<Value> getValue() const;

  const std::string& text() const { return pText->text(); }
  bool editing() const { return pTextField->pDisplayGroup.visible; }

  /// Every phase of an edit, once the control has handled it.
  Signal<void(EditPhase)>& edits() { return pEdits; }

  Text* pText = nullptr;
  TextField* pTextField = nullptr;
  const bool pIsNumeric;

 private:
  void onEditText();
  void onChangeTextField(EditPhase phase);

  const std::size_t pMaxChars;
  Signal<void(EditPhase)> pEdits;
};
