#include "editor/textwindow.h"

#include "core/booksystem/sceneitems/foldabletext.h"
#include "core/booksystem/sceneitems/simpletextitem.h"
#include "core/booksystem/sceneitems/textfielditem.h"
#include "core/booksystem/scenelayer.h"
#include "editor/editorscene.h"
#include "editor/lib/colorpicker.h"
#include "editor/lib/dropdown.h"
#include "editor/lib/editortext.h"
#include "platform/display/image.h"
#include "platform/system/trace.h"
#include "util/globalfunctions.h"
#include "util/localize.h"

namespace {

constexpr char kLayout[] = "resource/editor/textwindow/textwindow.xml";
constexpr char kEditorResources[] = "resource/editor/";
constexpr char kTab[] = "resource/editor/unselectedtab.png";
constexpr char kSelectedTab[] = "resource/editor/tabselected.png";
constexpr Vec2 kTabSize{45, 18};
constexpr Vec2 kFirstTab{33, 31};
constexpr Vec2 kTextArea{192, 94};
constexpr Vec2 kTextAreaSize{360, 107};
/// Where the text box keeps its text, so that the preview shows it where it will be typed.
constexpr float kTextAreaPadding = 3;
constexpr Vec2 kSwatchSize{15, 15};
constexpr Vec2 kColorSwatch{54, 226};
constexpr Vec2 kStrokeColorSwatch{124, 226};
constexpr Vec2 kAlignDropDown{275, 193};
constexpr float kCoverHeight = 230;
constexpr float kCoverMiddle = 129;
constexpr Color kUnselectedLabel{0.8f, 0.8f, 0.8f};
constexpr Color kHint = Color::hex(0x8a91a3);
constexpr const char* kAlignments[] = {"left", "center", "right"};
constexpr char kNoTextItem[] = "No text item selected.";

/// The window's fields, each with its layout id, its attribute and what it shows when the element
/// lacks the attribute.
struct AttributeField {
  const char* id;
  const char* attribute;
  const char* absent;
};
constexpr AttributeField kAttributeFields[] = {
    {"fontname", "font", "Arial"},
    {"fontsizetextfield", "fontsize", "12"},
    {"widthtextfield", "width", "0"},
    {"heighttextfield", "height", "0"},
    {"stroketextfield", "stroke", "0"},
    {"shadowdistancetextfield", "shadowdistance", "0"},
    {"shadowangletextfield", "shadowangle", "0"},
};

bool isTextItem(std::string_view type) {
  return type == "simpletext" || type == "scrolltext" || type == "foldabletext";
}

/// A number that is not 0, as the outline width and the shadow distance must be to count.
bool isNonZero(const std::string& text) {
  const auto number = fieldNumber(text);
  return number && *number != 0;
}

}  // namespace

void TextWindow::build() {
  pSceneLayer = loadLayout(pDisplayGroup, kLayout, Path(kEditorResources));
  pContent = pSceneLayer ? &pSceneLayer->pDisplayGroup : &pDisplayGroup.add<Group>();
  const Rect area = pContent->box().value_or(Rect::at({}, {kTextAreaSize.x, kCoverHeight}));
  pContent->setPosition(-area.center());
  if (SceneItem* background = pSceneLayer ? pSceneLayer->getItemById("textwindowbg") : nullptr)
    pFrame = &background->pDisplayGroup;
  placeAt({400, 400});

  const Vec2 inner = kTextAreaSize - Vec2{2, 2} * kTextAreaPadding;
  pFakeTextArea = &pContent->add<Text>(
      "", TextStyle{
              .font = "Verdana", .size = 11, .color = kBlack, .width = inner.x, .height = inner.y});
  pFakeTextArea->setPosition(kTextArea);
  pFakeTextArea->onTap(pScope, [this] { onEditTextArea(); });
  pNoTranslationsHint = &pContent->add<Text>(
      "",
      TextStyle{
          .font = "Verdana", .size = 11, .color = kHint, .align = Align::Center, .width = inner.x});
  pNoTranslationsHint->setPosition(kTextArea);
  pTextArea = &pContent->attach<TextBox>(TextInputOptions{
      .size = kTextAreaSize, .center = kTextArea, .font = "Verdana", .fontSize = 11});
  pTextArea->pDisplayGroup.visible = false;
  pScope.listen(pTextArea->edits(), [this](EditPhase phase) { onEditText(phase); });

  for (std::size_t index = 0; index < kAttributes; ++index) {
    Field& field = pFields[index];
    field.attribute = static_cast<Attribute>(index);
    field.item =
        pSceneLayer ? pSceneLayer->getItemById<TextFieldItem>(kAttributeFields[index].id) : nullptr;
    if (!field.item) {
      traceBadResource("The layout in {} lacks the field {}", kLayout, kAttributeFields[index].id);
      continue;
    }
    field.item->pDisplayGroup.onEvent(pScope, UserInput::kName, [this, &field](const Event& event) {
      if (const auto* input = event.as<UserInput>()) onTextFieldInput(field, input->phase);
    });
  }

  std::vector<DropDownValue> alignments(std::begin(kAlignments), std::end(kAlignments));
  pAlignDropDown = &pContent->attach<DropDown>(
      DropDown::Options{.values = alignments, .selected = 1, .size = {73, 16}});
  pAlignDropDown->pDisplayGroup.setPosition(kAlignDropDown);
  pScope.listen(pAlignDropDown->chosen(),
                [this](const DropDownValue& value) { onChangeAlign(toText(value)); });

  for (const bool outline : {false, true}) {
    auto& rectangle = pContent->add<Rectangle>(
        Rect::around(outline ? kStrokeColorSwatch : kColorSwatch, kSwatchSize), kTransparent);
    rectangle.strokeColor = kBlack;
    rectangle.strokeWidth = 1;
    rectangle.onTap(pScope, [this, outline] { onChangeColor(outline); });
    (outline ? pStrokeColorRectangle : pColorRectangle) = &rectangle;
  }

  pNoItemsGroup = &pContent->add<Group>();
  // Within the window's frame.
  const float width = area.width() - 2;
  pNoItemsGroup->setPosition({area.center().x, kCoverMiddle});
  pNoItemsGroup->add<Rectangle>(Rect::around({}, {width, kCoverHeight}), Color{0, 0, 0, 0.8f});
  pNoItemsText = &pNoItemsGroup->add<Text>(kNoTextItem, TextStyle{.font = "Verdana-Bold",
                                                                  .size = 18,
                                                                  .color = kWhite,
                                                                  .align = Align::Center,
                                                                  .width = width - 40});
  pNoItemsText->setPosition({0, -30});
  // The cover takes every tap, and a touch on it moves the window as the title does.
  pNoItemsGroup->onTap(pScope, [] {});
  dragBy(*pNoItemsGroup);

  // Whatever no control takes drags the window, and no tap goes through it to the page.
  dragBy(pDisplayGroup);
  pDisplayGroup.onTap(pScope, [] {});
  resetWindow();
}

Vec2 TextWindow::onScreen(Vec2 local) const { return pContent->localToContent(local); }

XmlNode* TextWindow::textElement() const {
  if (!pSelectedItem || !pSelectedItem->pItemXML) return nullptr;
  XmlNode& xml = *pSelectedItem->pItemXML;
  return pSelectedItem->pType == "simpletext" ? &xml : xml.child("paragraph");
}

void TextWindow::showCover(const std::string& message) {
  pNoItemsText->setText(message);
  pNoItemsGroup->visible = true;
  pNoItemsGroup->toFront();
}

// Selection.

void TextWindow::selectItem(SceneItem* item) {
  resetWindow();
  pSelectedItem = item && isTextItem(item->pType) ? item : nullptr;
  const XmlNode* element = textElement();
  if (!element) {
    // A foldable text without a paragraph has nothing here to edit.
    showCover(pSelectedItem ? "This item has no paragraph to edit." : kNoTextItem);
    pSelectedItem = nullptr;
    return;
  }
  pNoItemsGroup->visible = false;
  createTabs(*element);
  if (pTabs.empty()) {
    pNoTranslationsHint->setText(fmt::format(
        "No translations yet. Tap here to write the text; it is kept as its \"{}\" translation.",
        _->language()));
    pNoTranslationsHint->visible = true;
  }
  showAttributes(*element);
  selectTab(getTabIdFromLanguage(pLastSelectedLanguage).value_or(1));
}

void TextWindow::showAttributes(const XmlNode& element) {
  const bool shadow = element.flag("shadow");
  for (std::size_t index = 0; index < kAttributes; ++index) {
    const AttributeField& shown = kAttributeFields[index];
    const Attribute attribute = pFields[index].attribute;
    const bool hidden =
        !shadow && (attribute == Attribute::ShadowDistance || attribute == Attribute::ShadowAngle);
    setField(pFields[index], hidden ? "0" : element.attribute(shown.attribute, shown.absent));
  }
  pColorRectangle->fill = hex2rgb(element.attribute("color"));
  pStrokeColorRectangle->fill = hex2rgb(element.attribute("strokecolor"));
  // What the item itself falls back on: a simple text is centred, a paragraph starts at the left.
  const char* fallback = pSelectedItem->pType == "simpletext" ? "center" : "left";
  const std::string align = element.attribute("align", fallback);
  pAlignDropDown->setValue(std::ranges::find(kAlignments, align) != std::end(kAlignments)
                               ? align
                               : std::string(fallback));
}

void TextWindow::setField(Field& field, const std::string& text) {
  field.shown = text;
  if (field.item) field.item->setText(text);
}

void TextWindow::resetWindow() {
  // What is being typed belongs to the item that was selected while it was typed.
  pTextArea->endEditing();
  for (const Field& field : pFields) {
    if (field.item && field.item->pTextField) field.item->pTextField->endEditing();
  }
  for (Tab& tab : pTabs) tab.group.remove();
  pTabs.clear();
  pSelectedTab.reset();
  pColorRectangle->fill = kTransparent;
  pStrokeColorRectangle->fill = kTransparent;
  for (Field& field : pFields) setField(field, "-");
  pAlignDropDown->hide();
  pFakeTextArea->setText("");
  pTextArea->pDisplayGroup.visible = false;
  pNoTranslationsHint->visible = false;
}

// Attributes.

void TextWindow::onTextFieldInput(Field& field, EditPhase phase) {
  if (phase != EditPhase::Ended && phase != EditPhase::Submitted) return;
  XmlNode* element = textElement();
  if (!element || !field.item) return;
  const std::string text = field.item->getText();
  if (text == field.shown) return;

  switch (field.attribute) {
    case Attribute::Font:
      if (text.find_first_not_of(' ') == std::string::npos) return setField(field, field.shown);
      modifyXML("font", text);
      break;
    case Attribute::Stroke: modifyXML("stroke", isNonZero(text) ? text : "0"); break;
    case Attribute::ShadowDistance:
      modifyXML("shadow", isNonZero(text) ? "1" : "0");
      modifyXML("shadowdistance", isNonZero(text) ? std::optional(text) : std::nullopt);
      break;
    default: {
      // The reader would take text that is no number for none at all, so the book keeps its own.
      if (!fieldNumber(text)) return setField(field, field.shown);
      modifyXML(kAttributeFields[static_cast<std::size_t>(field.attribute)].attribute, text);
    }
  }
  showAttributes(*element);
  rebuildItem();
}

void TextWindow::modifyXML(std::string_view attribute, const std::optional<std::string>& value) {
  XmlNode* element = textElement();
  if (!element) return;
  if (value) {
    element->addProperty(attribute, *value);
  } else {
    element->removeProperty(attribute);
  }
}

void TextWindow::onChangeAlign(const std::string& align) {
  const XmlNode* element = textElement();
  if (!element || element->attribute("align") == align) return;
  modifyXML("align", align);
  rebuildItem();
}

// Colours.

void TextWindow::onChangeColor(bool outline) {
  const XmlNode* element = textElement();
  if (!element) return;
  const Color start = hex2rgb(element->attribute(outline ? "strokecolor" : "color"));
  Handle<TextWindow> window = this;
  colorpicker::show(
      [window, outline, start](Color colour) {
        // The picker gives back the colour it was opened with when the author changed nothing.
        if (window && colour != start) window->changeColor(outline, colour);
      },
      start);
}

void TextWindow::changeColor(bool outline, Color colour) {
  if (!textElement()) return;
  modifyXML(outline ? "strokecolor" : "color", rgb2hex(colour));
  swatch(outline).fill = colour.withAlpha(1);
  rebuildItem();
}

// Tabs.

void TextWindow::createTabs(const XmlNode& element) {
  const std::vector<XmlNode*> translations = element.children("translation");
  if (translations.empty()) trace("No translations available");
  for (std::size_t index = 0; index < translations.size(); ++index)
    createTab(translations[index]->shared_from_this(), index + 1);
}

void TextWindow::createTab(std::shared_ptr<XmlNode> translation, std::size_t position) {
  Group& group = pContent->add<Group>();
  group.setPosition(kFirstTab + Vec2{kTabSize.x * static_cast<float>(position - 1), 0});
  group.add<Image>(Path(kTab), kTabSize);
  auto& selected = group.add<Image>(Path(kSelectedTab), kTabSize);
  selected.visible = false;
  const std::string language = translation->attribute("lang", "");
  auto& label = group.add<Text>(language, TextStyle{.font = "Verdana",
                                                    .size = 11,
                                                    .color = kUnselectedLabel,
                                                    .align = Align::Center,
                                                    .width = kTabSize.x});
  label.alpha = 0.8f;
  group.onTap(pScope, [this, position] { selectTab(position); });
  pTabs.push_back({language, std::move(translation), &group, &selected, &label});
}

void TextWindow::selectTab(std::size_t position) {
  if (position < 1 || position > pTabs.size()) return;
  const Tab& chosen = pTabs[position - 1];
  const std::string text = chosen.translation->value().value_or("");
  pFakeTextArea->setText(text);
  pTextArea->setText(text);
  showOnPage(text);
  for (Tab& tab : pTabs) {
    tab.selected->visible = &tab == &chosen;
    tab.label->setColor(&tab == &chosen ? kWhite : kUnselectedLabel);
  }
  pSelectedTab = position;
  pLastSelectedLanguage = chosen.language;
}

std::optional<std::size_t> TextWindow::getTabIdFromLanguage(const std::string& language) const {
  const auto found = std::ranges::find(pTabs, language, &Tab::language);
  if (found == pTabs.end()) return std::nullopt;
  return found - pTabs.begin() + 1;
}

// The text itself.

void TextWindow::onEditTextArea() {
  if (!textElement()) return;
  pTextArea->pDisplayGroup.visible = true;
  pTextArea->pDisplayGroup.toFront();
  pTextArea->beginEditing();
}

void TextWindow::onEditText(EditPhase phase) {
  if (phase == EditPhase::Editing) return showOnPage(pTextArea->text());
  if (phase != EditPhase::Ended && phase != EditPhase::Submitted) return;
  const std::string text = pTextArea->text();
  pTextArea->pDisplayGroup.visible = false;
  if (text != pFakeTextArea->text()) storeTranslation(text);
  pFakeTextArea->setText(text);
  pEditorScene.refreshSelectionBox();
}

void TextWindow::storeTranslation(const std::string& text) {
  if (pSelectedTab) {
    pTabs[*pSelectedTab - 1].translation->setValue(text);
    return;
  }
  XmlNode* element = textElement();
  if (!element) return;
  // A lone translation serves every language, so the one made here shows whatever the language.
  auto translation = XmlNode::newNode("translation");
  translation->addProperty("lang", _->language());
  translation->setValue(text);
  element->addChild(translation);
  pNoTranslationsHint->visible = false;
  createTab(std::move(translation), 1);
  selectTab(1);
}

// The item on the page.

void TextWindow::showOnPage(const std::string& text) const {
  if (auto* simple = dynamic_cast<SimpleTextItem*>(pSelectedItem.get())) {
    simple->changeText(text);
  } else if (auto* foldable = dynamic_cast<FoldableText*>(pSelectedItem.get())) {
    foldable->changeText(text);
  }
}

void TextWindow::rebuildItem() {
  if (auto* simple = dynamic_cast<SimpleTextItem*>(pSelectedItem.get())) {
    simple->rebuild();
  } else if (auto* foldable = dynamic_cast<FoldableText*>(pSelectedItem.get())) {
    foldable->rebuild();
  }
  if (pSelectedTab) showOnPage(pTabs[*pSelectedTab - 1].translation->value().value_or(""));
  pEditorScene.refreshSelectionBox();
}
