#include "editor/textwindow.h"

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/config.h"
#include "core/booksystem/sceneitems/foldabletext.h"
#include "core/booksystem/sceneitems/textfielditem.h"
#include "editor/editorscene.h"
#include "editor/lib/colorpicker.h"
#include "platform/display/stage.h"
#include "platform/scene/scenemanager.h"
#include "support/testeditor.h"
#include "util/localize.h"
#include "util/xmlparser.h"

namespace {

constexpr Color kRed{1, 0, 0};

/// A text in three languages, away from where the window opens.
constexpr char kGreeting[] =
    R"(<item type="simpletext" id="greeting" left="1000" top="300" width="300" fontsize="30" {}>)"
    R"(<translation lang="en">Hello</translation><translation lang="fr">Bonjour</translation>)"
    R"(<translation lang="ru">Привет</translation></item>)";

std::string greeting(const std::string& attributes = "") {
  return fmt::format(fmt::runtime(kGreeting), attributes);
}

/// The text window, driven as an author drives it: by touch and typing alone.
class TextWindowTest : public EditorTest {
 protected:
  /// Opens the scene, selects the item that shows `text` and opens the window.
  void openOn(const std::string& items, const std::string& text) {
    openScene({.items = items});
    selectText(text);
    toolbar("textbutton");
  }

  void selectText(const std::string& text) {
    Text* shown = textOnPage(text);
    ASSERT_NE(shown, nullptr) << text;
    tap(*shown);
    wait(100);
  }

  TextWindow& window() const { return *find<TextWindow>(); }

  SceneItem& pageItem(std::string_view id) const {
    SceneItem* found = editor().getItemById(id);
    if (!found) throw std::invalid_argument("the page has no item " + std::string(id));
    return *found;
  }

  /// The first shown text that says this, outside the window.
  Text* textOnPage(const std::string& text) const {
    for (Text* candidate : all<Text>()) {
      if (candidate->text() == text && candidate->shown() && !inWindow(*candidate))
        return candidate;
    }
    return nullptr;
  }

  Text& inWindowSaying(const std::string& text) const {
    for (Text* candidate : all<Text>(window().pDisplayGroup)) {
      if (candidate->text() == text && candidate->shown()) return *candidate;
    }
    throw std::invalid_argument("the window shows no " + text);
  }

  bool inWindow(const DisplayObject& object) const {
    for (const DisplayObject* up = &object; up; up = up->parent()) {
      if (up == &window().pDisplayGroup) return true;
    }
    return false;
  }

  TextFieldItem& field(std::string_view id) const {
    for (TextFieldItem* item : all<TextFieldItem>(window().pDisplayGroup)) {
      if (item->pId == id) return *item;
    }
    throw std::invalid_argument("the window has no field " + std::string(id));
  }

  /// Replaces a field's text and ends the edit with the return key.
  void typeInto(std::string_view id, const std::string& text) {
    tap(*field(id).pText);
    clearAndType(text);
    pressKey(Key::Enter);
  }

  /// Replaces the chosen tab's text, and ends the edit as a tap elsewhere would.
  void typeText(const std::string& text) {
    tap(window().onScreen({192, 94}));
    clearAndType(text);
    pressKey(Key::Tab);
  }

  void clearAndType(const std::string& text) {
    pressKey(Key::End);
    for (int i = 0; i < 40; ++i) pressKey(Key::Backspace);
    type(text);
  }

  /// The colour swatch, or the outline's.
  Rectangle& swatch(bool outline) const {
    std::vector<Rectangle*> swatches;
    for (Rectangle* rectangle : all<Rectangle>(window().pDisplayGroup)) {
      if (rectangle->width == 15 && rectangle->height == 15) swatches.push_back(rectangle);
    }
    return *swatches.at(outline ? 1 : 0);
  }

  /// Picks the pure hue at the top right corner of the picker's square, and closes it.
  void pickPureHue() {
    const Rect screen = gStage->contentArea();
    const float s = 0.4f * std::min(screen.width(), screen.height());
    const Vec2 square = screen.center() - Vec2{0.075f, 0.075f} * s;
    drag(square, square + Vec2{2 * s, -2 * s});
    tap({10, 10});
  }

  static std::map<std::string, std::string> translations(const XmlNode& element) {
    std::map<std::string, std::string> texts;
    for (const XmlNode* node : element.children("translation"))
      texts[node->attribute("lang", "")] = node->value().value_or("");
    return texts;
  }
};

TEST_F(TextWindowTest, TranslationsSizeAndColourComeBackAfterASaveAndARestart) {
  openOn(greeting(), "Hello");
  tap(inWindowSaying("fr"));
  typeText("Café crème, déjà");
  EXPECT_NE(textOnPage("Café crème, déjà"), nullptr);
  tap(inWindowSaying("ru"));
  typeText("Ёжик в тумане");
  typeInto("fontsizetextfield", "44");
  tap(swatch(false));
  ASSERT_TRUE(colorpicker::isOpen());
  pickPureHue();
  EXPECT_EQ(swatch(false).fill.color, kRed);
  toolbar("savebutton");

  const auto saved = savedItem("greeting");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(translations(*saved), (std::map<std::string, std::string>{
                                      {"en", "Hello"},
                                      {"fr", "Café crème, déjà"},
                                      {"ru", "Ёжик в тумане"},
                                  }));
  EXPECT_EQ(saved->attribute("fontsize"), "44");
  EXPECT_EQ(saved->attribute("color"), "#FF0000");

  launch();
  gConfig->pEditingMode = true;
  _->setLanguage("ru");
  open("test/one");
  Text* shown = textOnPage("Ёжик в тумане");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->style().size, 44);
  EXPECT_EQ(shown->style().color, kRed);
  selectText("Ёжик в тумане");
  toolbar("textbutton");
  tap(inWindowSaying("fr"));
  EXPECT_NE(textOnPage("Café crème, déjà"), nullptr);
}

TEST_F(TextWindowTest, WhatIsOpenedAndLeftAsItWasWritesNothing) {
  // The shadow is off, so its fields show 0 over a distance that the book keeps; the colour is
  // written in small letters, which a colour that went through the picker would not be.
  openOn(greeting(R"(color="#8a5a3c" shadow="0" shadowdistance="5")"), "Hello");
  const XmlNode& element = *pageItem("greeting").pItemXML;
  const std::string before = XmlParser::toString(element);

  for (const char* id : {"fontname", "fontsizetextfield", "widthtextfield", "heighttextfield",
                         "stroketextfield", "shadowdistancetextfield", "shadowangletextfield"}) {
    tap(*field(id).pText);
    pressKey(Key::Enter);
    tap(*field(id).pText);
    pressKey(Key::Tab);
  }
  tap(inWindowSaying("fr"));
  tap(window().onScreen({192, 94}));
  pressKey(Key::Tab);
  for (const bool outline : {false, true}) {
    tap(swatch(outline));
    ASSERT_TRUE(colorpicker::isOpen());
    tap({10, 10});
  }
  EXPECT_EQ(XmlParser::toString(element), before);
}

TEST_F(TextWindowTest, APickerLeftOpenGoesWithThePageAndGivesNoColour) {
  openOn(greeting(), "Hello");
  const XmlNode& element = *pageItem("greeting").pItemXML;
  const std::string before = XmlParser::toString(element);
  tap(swatch(false));
  ASSERT_TRUE(colorpicker::isOpen());
  // Play is out of the picker's reach, so the page is left as a page action would leave it.
  gBookManager->gotoScene("one", true);
  settle();
  EXPECT_FALSE(colorpicker::isOpen());
  EXPECT_EQ(XmlParser::toString(element), before);
}

TEST_F(TextWindowTest, FieldsWriteWhatTheBookCanReadAndRefuseTheRest) {
  openOn(greeting(R"(width="300" stroke="2" shadow="1" shadowdistance="4" shadowangle="45")"),
         "Hello");
  const XmlNode& element = *pageItem("greeting").pItemXML;
  struct Case {
    const char* field;
    std::string typed;
    /// What the element then says, none for an attribute that it lacks.
    std::map<std::string, std::optional<std::string>> attributes;
  };
  const Case kCases[] = {
      // Text that no number can be read from leaves the book as it was.
      {"fontsizetextfield", "", {{"fontsize", "30"}}},
      {"fontsizetextfield", "-", {{"fontsize", "30"}}},
      {"fontsizetextfield", "inf", {{"fontsize", "30"}}},
      {"widthtextfield", "nan", {{"width", "300"}}},
      {"heighttextfield", "+", {{"height", std::nullopt}}},
      {"shadowangletextfield", "-nan", {{"shadowangle", "45"}}},
      {"fontname", " ", {{"font", std::nullopt}}},
      // An outline or a shadow that is no number, or 0, is off.
      {"stroketextfield", "word", {{"stroke", "0"}}},
      {"stroketextfield", "3", {{"stroke", "3"}}},
      {"shadowdistancetextfield", "0", {{"shadow", "0"}, {"shadowdistance", std::nullopt}}},
      {"shadowdistancetextfield", "4", {{"shadow", "1"}, {"shadowdistance", "4"}}},
      {"shadowdistancetextfield", "-", {{"shadow", "0"}, {"shadowdistance", std::nullopt}}},
      {"shadowdistancetextfield", "6", {{"shadow", "1"}, {"shadowdistance", "6"}}},
      {"fontsizetextfield", "24", {{"fontsize", "24"}}},
      {"fontname", "Andika", {{"font", "Andika"}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.field) + " <- '" + c.typed + "'");
    typeInto(c.field, c.typed);
    for (const auto& [attribute, value] : c.attributes)
      EXPECT_EQ(element.attribute(attribute), value) << attribute;
    // The field shows what the book says, or what the item falls back on.
    const auto& [attribute, value] = *c.attributes.rbegin();
    if (value) {
      EXPECT_EQ(field(c.field).getText(), *value);
    }
    const Text* shown = textOnPage("Hello");
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(std::isfinite(shown->style().size));
  }
  EXPECT_EQ(textOnPage("Hello")->style().size, 24);

  // The alignment, which the list shows as the item uses it.
  tap(inWindowSaying("center"));
  tap(inWindowSaying("right"));
  EXPECT_EQ(element.attribute("align"), "right");
  EXPECT_EQ(textOnPage("Hello")->style().align, Align::Right);

  toolbar("savebutton");
  const auto saved = savedItem("greeting");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->attribute("shadow"), "1");
  EXPECT_EQ(saved->attribute("shadowdistance"), "6");
  EXPECT_EQ(saved->attribute("stroke"), "3");
}

TEST_F(TextWindowTest, TextTypedForAnElementWithoutTranslationsIsKept) {
  // A score whose text the game sets; without translations the page shows 0.
  openOn(R"(<item type="simpletext" id="score" left="1000" top="300" width="200">0</item>)", "0");
  EXPECT_EQ(traced("No translations available"), 1);
  EXPECT_THAT(texts(), Contains(HasSubstr("No translations yet")));
  tap(window().onScreen({192, 94}));
  type("Zürich");
  EXPECT_NE(textOnPage("Zürich"), nullptr);
  // The edit ends when the finger comes down on Save, before Save acts.
  toolbar("savebutton");
  EXPECT_EQ(inWindowSaying(_->language()).text(), _->language());
  EXPECT_THAT(texts(), Not(Contains(HasSubstr("No translations yet"))));
  EXPECT_EQ(translations(*savedItem("score")),
            (std::map<std::string, std::string>{{_->language(), "Zürich"}}));

  restartOn();
  EXPECT_NE(textOnPage("Zürich"), nullptr);
}

TEST_F(TextWindowTest, TheChosenLanguageStaysFromOneItemToTheNext) {
  openOn(greeting() +
             R"(<item type="simpletext" id="dog" left="1000" top="400" width="300">)"
             R"(<translation lang="en">Dog</translation><translation lang="fr">Chien</translation>)"
             R"(</item><item type="simpletext" id="cat" left="1000" top="500" width="300">)"
             R"(<translation lang="de">Katze</translation><translation lang="en">Cat</translation>)"
             R"(</item>)",
         "Hello");
  tap(inWindowSaying("fr"));
  EXPECT_NE(textOnPage("Bonjour"), nullptr);
  // Text still being typed when another item is tapped belongs to the first.
  tap(window().onScreen({192, 94}));
  clearAndType("Salut");
  selectText("Dog");
  EXPECT_NE(textOnPage("Chien"), nullptr);
  EXPECT_EQ(translations(*pageItem("greeting").pItemXML).at("fr"), "Salut");
  EXPECT_EQ(translations(*pageItem("dog").pItemXML).at("fr"), "Chien");
  // Without French, the first tab.
  selectText("Cat");
  EXPECT_NE(textOnPage("Katze"), nullptr);
}

TEST_F(TextWindowTest, AFoldableTextIsEditedOnItsParagraph) {
  openScene({.items = R"(<item type="foldabletext" id="tale" left="1100" top="300">)"
                      R"(<foldedicon width="80" height="80">dot.png</foldedicon>)"
                      R"(<unfoldedicon width="80" height="80">dot.png</unfoldedicon>)"
                      R"(<paragraph color="#123456"><translation lang="en">Once</translation>)"
                      R"(<translation lang="de">Einmal</translation></paragraph></item>)"});
  tap(*image("dot.png"));
  wait(500);
  toolbar("textbutton");
  tap(inWindowSaying("de"));
  typeInto("fontsizetextfield", "20");
  const XmlNode& element = *pageItem("tale").pItemXML;
  const XmlNode& paragraph = *element.child("paragraph");
  EXPECT_EQ(paragraph.attribute("fontsize"), "20");
  EXPECT_EQ(element.attribute("fontsize"), std::nullopt);
  EXPECT_EQ(dynamic_cast<FoldableText&>(pageItem("tale")).pText->text(), "Einmal");
  EXPECT_EQ(dynamic_cast<FoldableText&>(pageItem("tale")).pText->style().size, 20);

  tap(swatch(false));
  EXPECT_EQ(find<Circle>()->fill.color, *toColor("#123456"));
  pickPureHue();
  EXPECT_NE(paragraph.attribute("color"), "#123456");
  EXPECT_EQ(element.attribute("color"), std::nullopt);
}

TEST_F(TextWindowTest, WithoutATextItemTheCoverKeepsTheControlsAway) {
  openOn(greeting() + dot("ball", R"(left="1000" top="540")"), "Hello");

  tap(*image("dot.png"));
  wait(100);
  EXPECT_THAT(texts(), Contains("No text item selected."));
  tap(*field("fontsizetextfield").pText);
  EXPECT_FALSE(field("fontsizetextfield").pTextField->editing());
  EXPECT_EQ(field("fontsizetextfield").getText(), "-");

  // Any touch that no control takes drags the window, the cover's too.
  const Vec2 before = window().pDisplayGroup.position();
  const Vec2 grip = inWindowSaying("align").contentBounds().center();
  drag(grip, grip + Vec2{60, -40});
  EXPECT_THAT(window().pDisplayGroup.position(), isNear(before + Vec2{60, -40}));
  selectText("Hello");
  drag(grip + Vec2{60, -40}, grip);
  EXPECT_THAT(window().pDisplayGroup.position(), isNear(before));
}

}  // namespace
