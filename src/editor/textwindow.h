#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/editorwindow.h"
#include "platform/display/shape.h"
#include "platform/display/text.h"
#include "platform/widgets/textinput.h"

class DropDown;
class SceneLayer;
class TextFieldItem;

/// Edits the text of the selected text item: its translations, one tab to a language, and the
/// font, size, box, outline, shadow, alignment and colours of the element that holds them. Each
/// change goes into the book at once, and the item on the page is built again from it.
///
/// A field, a tab's text or a colour that the author opens and leaves as it was writes nothing,
/// so that what the book says is kept to the letter.
class TextWindow final : public EditorWindow {
 public:
  using EditorWindow::EditorWindow;

  void build() override;
  void selectItem(SceneItem* item) override;
  /// Its one native control, the text box, shows only while it is being typed into.
  void toggleTextFields(bool /*shown*/) override {}
  void resetWindow() override;

  /// Where the window's own layout coordinates lie on the screen.
  Vec2 onScreen(Vec2 local) const;

 private:
  enum class Attribute { Font, FontSize, Width, Height, Stroke, ShadowDistance, ShadowAngle };
  static constexpr std::size_t kAttributes = 7;

  struct Field {
    Attribute attribute;
    TextFieldItem* item = nullptr;
    /// What the field was last given to show, against which an edit is told from a glance.
    std::string shown;
  };

  struct Tab {
    std::string language;
    std::shared_ptr<XmlNode> translation;
    Handle<Group> group;
    Handle<Image> selected;
    Handle<Text> label;
  };

  /// The element that holds the selected item's text and look, or null.
  XmlNode* textElement() const;
  void showCover(const std::string& message);

  void showAttributes(const XmlNode& element);
  void setField(Field& field, const std::string& text);
  void onTextFieldInput(Field& field, EditPhase phase);
  /// Writes an attribute of the text element, or removes it for none.
  void modifyXML(std::string_view attribute, const std::optional<std::string>& value);
  void onChangeAlign(const std::string& align);

  void onChangeColor(bool outline);
  void changeColor(bool outline, Color colour);
  Rectangle& swatch(bool outline) const {
    return outline ? *pStrokeColorRectangle : *pColorRectangle;
  }

  void createTabs(const XmlNode& element);
  void createTab(std::shared_ptr<XmlNode> translation, std::size_t position);
  void selectTab(std::size_t position);
  std::optional<std::size_t> getTabIdFromLanguage(const std::string& language) const;

  void onEditTextArea();
  void onEditText(EditPhase phase);
  /// Keeps what was typed for the chosen tab, or, for an element without any, as its first one.
  void storeTranslation(const std::string& text);

  /// Shows a text on the page without touching the book.
  void showOnPage(const std::string& text) const;
  /// Builds the item again from its element, still showing the chosen tab's text.
  void rebuildItem();

  SceneLayer* pSceneLayer = nullptr;
  /// The layer's group, in whose coordinates the window's parts lie.
  Group* pContent = nullptr;
  Group* pNoItemsGroup = nullptr;
  Text* pNoItemsText = nullptr;
  Handle<SceneItem> pSelectedItem;
  std::vector<Tab> pTabs;
  std::array<Field, kAttributes> pFields{};
  DropDown* pAlignDropDown = nullptr;
  Rectangle* pColorRectangle = nullptr;
  Rectangle* pStrokeColorRectangle = nullptr;
  TextBox* pTextArea = nullptr;
  Text* pFakeTextArea = nullptr;
  /// Says, where an element has no translations yet, that typing here makes one.
  Text* pNoTranslationsHint = nullptr;
  std::optional<std::size_t> pSelectedTab;
  std::string pLastSelectedLanguage;
};
