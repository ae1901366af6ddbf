/*
 * Opens scenes with buttons, text fields and anchored texts and checks how these look and what
 * they pass on. The items are described in XML, and taps and keys then go through the stage as a
 * player's would. What a field accepts depends on its attributes, and events are read on the
 * item's display group.
 */
#include "core/booksystem/sceneitems/anchoredtextitem.h"
#include "core/booksystem/sceneitems/buttonitem.h"
#include "core/booksystem/sceneitems/textfielditem.h"
#include "support/testbook.h"
#include "util/xmlparser.h"

namespace {

class ControlItems : public BookTest {
 protected:
  // Opens a new scene with one field whose default text is Name. The result belongs to that scene,
  // so it must not be used after the next call.
  TextFieldItem& openField(const std::string& attributes) {
    openScene({.items = fmt::format(R"(<item type="textfield" id="f" left="666" top="480" {}>
                 <default><translation lang="en">Name</translation></default></item>)",
                                    attributes)});
    return item<TextFieldItem>("f");
  }
};

TEST_F(ControlItems, AButtonShowsItsPressedLookAndItsGroupHearsTheTap) {
  addPicture("books/test/down.png");
  openScene({.items = R"x(
    <item type="button" id="b" left="666" top="480" width="200" height="80"
          actions="tap:(playFX,[x],[a])">
      <btnimage>dot.png</btnimage><btnimageover>down.png</btnimageover>
      <btnlabel colorover="#ff0000"><translation lang="en">Go</translation></btnlabel>
    </item>)x"});
  // The left and top given above come out as the centre of the stage, which is why the presses
  // below hit the button.
  EXPECT_EQ(group("b").contentBounds(), Rect::around(gStage->center(), {200, 80}));
  EXPECT_THAT(texts(), ElementsAre("Go"));
  press(gStage->center());
  EXPECT_TRUE(image("down.png"));
  EXPECT_THAT(find<Text>()->style().color, isNear(Color{1, 0, 0}));
  release();
  EXPECT_EQ(played("a.wav"), 1);

  // A disabled button does not change its look when pressed.
  item<ButtonItem>("b").setEnabled(false);
  press(gStage->center());
  EXPECT_FALSE(image("down.png"));
}

TEST_F(ControlItems, AButtonWithNothingToGoOnIsTraced) {
  openScene({.items = R"(<item type="button" id="bare"/>)"});
  EXPECT_EQ(traced("bare has no size"), 1);
  EXPECT_THAT(texts(), ElementsAre(""));
}

TEST_F(ControlItems, ATextFieldKeepsOnlyWhatItsElementAllows) {
  struct Case {
    std::string attributes;
    std::vector<std::string> typed;
    std::string kept;
    std::optional<float> number;
  };
  // The limit of 3 counts characters, not bytes, as these letters take two bytes each in UTF-8. A
  // numeric field drops the x but takes a sign and a point. A limit of -1 lets nothing in, and
  // then, as after blanks alone, the default text comes back.
  const Case cases[] = {{R"(maxchars="3")", {"ё", "ж", "и", "к"}, "ёжи"},
                        {R"(numeric="1")", {"1", "2", "x"}, "12", 12},
                        {R"(numeric="1")", {"-", "1", ".", "5"}, "-1.5", -1.5},
                        {R"(maxchars="-1")", {"a"}, "Name"},
                        {"", {" ", " "}, "Name"}};
  for (const Case& c : cases) {
    auto& field = openField(c.attributes);
    tap(field.pDisplayGroup);
    for (const std::string& character : c.typed) type(character);
    // Enter ends the editing, and the text and the number are read after that.
    pressKey(Key::Enter);
    EXPECT_THAT(texts(), ElementsAre(c.kept));
    EXPECT_EQ(field.getNumber(), c.number);
  }
}

TEST_F(ControlItems, ATextFieldPassesOnEveryPhaseOnceItHasDealtWithIt) {
  auto& field = openField("");
  using Seen = std::pair<EditPhase, std::string>;
  std::vector<Seen> seen;
  field.pDisplayGroup.onEvent(gStage->scope(), UserInput::kName, [&](const Event& event) {
    // Reading the field inside the listener shows whether it had already taken in the change when
    // the event was passed on.
    seen.emplace_back(event.as<UserInput>()->phase, field.getText());
  });
  tap(field.pDisplayGroup);
  type("Al");
  tap({10, 400});
  // Setting the text from code sends no event, so the next one seen is the Began of the second
  // tap, with Bo in place.
  field.setText("Bo");
  tap(field.pDisplayGroup);
  EXPECT_THAT(seen, ElementsAre(Seen{EditPhase::Began, ""}, Seen{EditPhase::Editing, "Al"},
                                Seen{EditPhase::Ended, "Al"}, Seen{EditPhase::Began, "Bo"}));
}

TEST_F(ControlItems, ATextFieldIsSmallerOnPhones) {
  // An iPhone counts as a phone by its model and an Android device by its size, where 5 inches is
  // a phone and 7 is not. Without either name, 4 inches are not enough.
  const std::pair<DeviceInfo, float> cases[] = {{{.model = "iPhone"}, 6},
                                                {{.platformName = "Android", .inches = 5}, 6},
                                                {{.platformName = "Android", .inches = 7}, 12},
                                                {{.inches = 4}, 12}};
  for (const auto& [device, size] : cases) {
    options.device = device;
    launch();
    EXPECT_EQ(openField("").pText->style().size, size);
  }
}

TEST_F(ControlItems, AnAnchoredTextHangsByItsEdgesWithTheOutlineAroundIt) {
  // The corner is the share of the width and height that lies on the item's origin: {0, 0} hangs
  // the text by its top left, {1, 1} by its bottom right.
  const std::pair<std::string, Vec2> cases[] = {
      {R"(align="left" stroke="3")", {0, 0}},
      {R"(align="right" verticalalign="bottom" stroke="3")", {1, 1}},
      {R"(verticalalign="center" stroke="0")", {0.5, 0.5}}};
  for (const auto& [attributes, corner] : cases) {
    addResource("item.xml", "<item " + attributes + "/>");
    const auto xml = XmlParser::loadElement("item.xml", "item");
    auto& text = buildItem<AnchoredTextItem>(*gStage, *xml, "");
    text.changeText("two\nlines");
    const Rect bounds = text.pMultiLineText->contentBounds();
    EXPECT_THAT(bounds.pointAt(corner), isNear(Vec2{})) << attributes;
    // The border reaches past the text by the stroke, and a stroke of 0 leaves the two the same.
    EXPECT_EQ(text.pBorderGroup->contentBounds(), bounds.grown(xml->number("stroke", 0)));
  }
}

}  // namespace
