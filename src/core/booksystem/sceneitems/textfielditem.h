#pragma once

#include <optional>
#include <string>

#include "core/booksystem/sceneitems/sceneitem.h"
#include "platform/widgets/textinput.h"

/// What a text field item sends to its group in every phase of an edit, once it has dealt with it.
struct UserInput {
  static constexpr char kName[] = "userInput";

  EditPhase phase;
  Handle<TextField> target;
};

/// A text that turns into a text field when it is tapped.
class TextFieldItem final : public SceneItem {
 public:
  TextFieldItem() : SceneItem("textfield") {}

  /// Sends no event.
  void setText(const std::string& text);
  std::string getText() const { return pText ? pText->text() : ""; }
  /// The text as a number, if it is one.
  std::optional<float> getNumber() const { return toNumber(getText()); }

  /// What shows in place of an empty text.
  std::string pWildCard;
  int pMaxChars = 1000;
  bool pIsNumeric = false;
  Handle<Text> pText;
  Handle<TextField> pTextField;

 private:
  void onBuild(const XmlNode& xml) override;
  void onEditText();
  void onChangeTextField(EditPhase phase);
  std::string corrected(std::string text, EditPhase phase) const;
};
