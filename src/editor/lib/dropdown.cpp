/*
 * Builds a button with a hidden column of rows beneath it, one row per value, and keeps the choice
 * as a position counted from 1. The constructor makes all the shapes; afterwards opening and
 * closing merely switch the column's visibility. A tap on a row goes through chooseOption, which
 * repaints, relabels and closes, and then the signal is sent. With no values a notice is drawn
 * instead, and the label and option pointers stay null.
 */
#include "editor/lib/dropdown.h"

#include <algorithm>

#include "editor/editorstyle.h"
#include "util/xmlnode.h"

namespace {

using EditorStyle::kChosen;
constexpr Color kEdge = Color::hex(0xa9aeb8);
constexpr float kFontSize = 11;

}  // namespace

std::string toText(const DropDownValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  // The number passes through an XML property, so it reads here as it would in an attribute.
  auto node = XmlNode::newNode("n");
  node->addProperty("v", std::get<double>(value));
  return *node->attribute("v");
}

DropDown::DropDown(Options options) : pSize(options.size) {
  if (options.canBeNil) pValues.emplace_back(std::string("nil"));
  pValues.insert(pValues.end(), options.values.begin(), options.values.end());
  // The inner max keeps the upper bound at 1 for an empty list, as clamp needs bounds in order.
  // With two values and canBeNil there are three rows: 1 means "nil", and 5 becomes 3.
  pSelected =
      std::clamp<std::size_t>(options.selected, 1, std::max<std::size_t>(pValues.size(), 1));
  if (pValues.empty()) {
    auto& empty = pDisplayGroup.add<Text>(
        "No data available.", TextStyle{.size = kFontSize, .color = kBlack, .width = 110});
    empty.setPosition({3, 0});
    return;
  }

  auto& button = pDisplayGroup.add<Rectangle>(Rect::around({}, pSize), kWhite);
  button.strokeColor = kEdge;
  button.strokeWidth = 1;
  pLabel = &addLabel(pDisplayGroup, toText(pValues[pSelected - 1]), {});
  button.onTap(pScope, [this] { toggle(); });

  pOptionsGroup = &pDisplayGroup.add<Group>();
  for (std::size_t id = 1; id <= pValues.size(); ++id) {
    // At the default height of 20 the rows are centred 20, 40, 60 below the button's middle.
    const Vec2 center{0, pSize.y * static_cast<float>(id)};
    auto& rect = pOptionsGroup->add<Rectangle>(Rect::around(center, pSize),
                                               id == pSelected ? kChosen : kWhite);
    rect.strokeColor = kEdge;
    rect.strokeWidth = 1;
    addLabel(*pOptionsGroup, toText(pValues[id - 1]), center);
    rect.onTap(pScope, [this, id] {
      chooseOption(id);
      pChosen.emit(pValues[id - 1]);
    });
    pOptionButtons.push_back({&rect, id});
  }
  pOptionsGroup->visible = false;
}

Text& DropDown::addLabel(Group& parent, const std::string& text, Vec2 center) {
  auto& label = parent.add<Text>(
      text,
      TextStyle{.size = kFontSize, .color = kBlack, .width = pSize.x - 10, .height = pSize.y});
  label.setPosition(center + Vec2{3, 0});
  return label;
}

void DropDown::toggle() { isOpen() ? hide() : show(); }

void DropDown::show() {
  if (!pOptionsGroup) return;
  pOptionsGroup->visible = true;
  pDisplayGroup.toFront();
}

void DropDown::hide() {
  if (pOptionsGroup) pOptionsGroup->visible = false;
}

void DropDown::chooseOption(std::size_t position) {
  // Also ends the call for an empty list, which has no rows and no label to set.
  if (position < 1 || position > pOptionButtons.size()) return;
  for (Row& row : pOptionButtons) row.rect->fill = row.id == position ? kChosen : kWhite;
  pSelected = position;
  pLabel->setText(toText(pValues[position - 1]));
  hide();
}

void DropDown::setValue(const DropDownValue& value) {
  const auto found = std::ranges::find(pValues, value);
  // The offset from begin counts from 0 and positions from 1. A value that is not listed leaves
  // the choice as it was.
  if (found != pValues.end()) chooseOption(found - pValues.begin() + 1);
}

std::optional<DropDownValue> DropDown::getValue() const {
  if (pValues.empty()) return std::nullopt;
  return pValues[pSelected - 1];
}
