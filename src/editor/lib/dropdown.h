#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/display/group.h"
#include "platform/display/shape.h"
#include "platform/display/text.h"

/// A value of a drop-down list: a text, or a number that is given back as a number.
using DropDownValue = std::variant<std::string, double>;

/// A closed button that shows the chosen value and opens the list of all below itself. Its group's
/// origin is the middle of the button; the caller places it.
class DropDown final : public Component {
 public:
  struct Options {
    std::vector<DropDownValue> values;
    /// From 1; one beyond the last chooses the last.
    std::size_t selected = 1;
    /// Puts the text "nil", which callers read as no value, in front of the values.
    bool canBeNil = false;
    Vec2 size{120, 20};
  };

  explicit DropDown(Options options);

  void toggle();
  /// Opens the list, in front of what lies beside it.
  void show();
  void hide();
  /// Chooses the row at that position, from 1.
  void chooseOption(std::size_t position);
  /// Chooses the first row whose value equals it, a text only a text and a number only a number.
  void setValue(const DropDownValue& value);
  /// None when the list is empty.
  std::optional<DropDownValue> getValue() const;
  bool isOpen() const { return pOptionsGroup && pOptionsGroup->visible; }
  /// The value that the author chose with a tap on its row; a choice made in code sends nothing.
  Signal<void(const DropDownValue&)>& chosen() { return pChosen; }

  std::vector<DropDownValue> pValues;
  std::size_t pSelected = 1;

 private:
  struct Row {
    Rectangle* rect;
    std::size_t id;
  };

  Text& addLabel(Group& parent, const std::string& text, Vec2 center);

  Vec2 pSize;
  Text* pLabel = nullptr;
  Group* pOptionsGroup = nullptr;
  std::vector<Row> pOptionButtons;
  Signal<void(const DropDownValue&)> pChosen;
};

/// How a value reads on the screen.
std::string toText(const DropDownValue& value);
