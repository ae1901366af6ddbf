#include "editor/transitionswindow.h"

#include "core/booksystem/config.h"
#include "editor/editorscene.h"
#include "platform/display/stage.h"
#include "platform/scene/scenemanager.h"
#include "platform/widgets/textinput.h"
#include "support/testeditor.h"
#include "util/xmlparser.h"

namespace {

using testing::AllOf;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

/// The transitions window, driven by touch and typing alone.
class Transitions : public EditorTest {
 protected:
  /// A ball clear of the windows, at (300, 460) of the design area.
  static std::string ball(const std::string& children = "") {
    return dot("ball", R"(left="300" top="460")", children);
  }
  static constexpr char kGo[] =
      R"(<transitions><transition id="go" x="600" y="460" time="1000"/></transitions>)";

  Group& ballGroup() const { return *image("dot.png")->parent(); }
  XmlNode& ballXML() const { return *editor().getItemById("ball")->pItemXML; }
  XmlNode* element(const std::string& id) const {
    for (XmlNode* transition : ballXML().listed("transitions", "transition")) {
      if (transition->attribute("id") == id) return transition;
    }
    return nullptr;
  }
  static std::vector<std::string> attributeNames(const XmlNode& node) {
    std::vector<std::string> names;
    for (const auto& property : node.properties()) names.push_back(property.name);
    return names;
  }

  /// Selects the ball and shows the window.
  void openOnBall() {
    tap(*image("dot.png"));
    wait(1200);
    tap(*image("toolbar/transitionsbutton.png"));
    settle();
  }

  /// The colours that the selection box takes over a while, the black of its flicker aside.
  std::vector<Color> outline() {
    std::vector<Color> seen;
    for (int i = 0; i < 4; ++i) {
      for (const Rectangle* box : all<Rectangle>(ballGroup())) {
        if (box->strokeWidth > 0 && box->strokeColor != kBlack) seen.push_back(box->strokeColor);
      }
      wait(130);
    }
    return seen;
  }

  void tapText(const std::string& said) {
    answer(said);
    settle();
  }

  TransitionsWindow& window() const { return *find<TransitionsWindow>(); }
  /// The six values in the window's order: x, y, x scale, y scale, rotation and opacity.
  std::vector<std::string> values() const {
    // They are the first of its right-aligned texts; the fields' come after them.
    std::vector<std::string> said;
    for (Text* label : all<Text>(window().pDisplayGroup)) {
      if (label->style().align == Align::Right && said.size() < 6) said.push_back(label->text());
    }
    return said;
  }
  TextField& time() const { return *all<TextField>(window().pDisplayGroup)[0]; }
  TextField& delay() const { return *all<TextField>(window().pDisplayGroup)[1]; }
  /// Types into a field, cleared first, without ending the edit.
  void typeInto(TextField& field, const std::string& typed) {
    tap(field.pDisplayGroup.contentBounds().center());
    pressKey(Key::End);
    for (int i = 0; i < 8; ++i) pressKey(Key::Backspace);
    type(typed);
  }
  void enter(TextField& field, const std::string& typed) {
    typeInto(field, typed);
    pressKey(Key::Enter);
  }

  void addTransition(const std::string& name) {
    tap(*image("plusbutton.png"));
    settle();
    const Vec2 center = gStage->contentArea().center();
    tap(center);
    type(name);
    tap(center + Vec2{0, 65});
    settle();
  }
  void deleteTransition(const std::string& answer) {
    tap(*image("minusbutton.png"));
    settle();
    tapText(answer);
  }
  void preview(std::size_t row) {
    tap(*images("editor/playbutton.png").at(row));
    step();
  }
};

TEST_F(Transitions, ATransitionMadeMovedTimedAndSavedPlaysOnThePageAfterARestart) {
  openScene(
      {.attributes = R"-(actions="enterScene:(playTransition,[ball],[go])")-", .items = ball()});
  openOnBall();
  EXPECT_THAT(texts(), Contains("InitialState"));
  EXPECT_THAT(values(), ElementsAre("300", "460", "1", "1", "0", "1"));
  EXPECT_EQ(time().text(), "-");

  addTransition("go");
  EXPECT_THAT(texts(), Contains("go"));
  EXPECT_EQ(time().text(), "1000");
  EXPECT_EQ(delay().text(), "0");
  EXPECT_THAT(outline(), AllOf(Not(IsEmpty()), Each(isNear(Color{0.5f, 0.5f, 1}))));
  // The item moves in the new transition; its initial place stays as it was.
  const Vec2 grip = image("dot.png")->contentBounds().center() + Vec2{20, 20};
  drag(grip, grip + Vec2{100, 50});
  EXPECT_THAT(values(), ElementsAre("400", "510", "1", "1", "0", "1"));
  enter(time(), "1500");
  enter(delay(), "100");
  tapText("easeOutBounce");
  toolbar("savebutton");

  const auto saved = savedItem("ball");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->attribute("left"), "300");
  const XmlNode* go = saved->listed("transitions", "transition").at(0);
  EXPECT_EQ(go->attribute("id"), "go");
  EXPECT_EQ(go->attribute("x"), "400");
  EXPECT_EQ(go->attribute("y"), "510");
  EXPECT_EQ(go->attribute("time"), "1500");
  EXPECT_EQ(go->attribute("delay"), "100");
  EXPECT_EQ(go->attribute("transition"), "easeOutBounce");

  restartOn();
  openOnBall();
  // The ball comes back with its initial state, and the transition is there as it was left.
  EXPECT_THAT(ballGroup().position(), isNear(Vec2{300, 460}));
  EXPECT_THAT(outline(), AllOf(Not(IsEmpty()), Each(isNear(kWhite))));
  tapText("go");
  EXPECT_THAT(ballGroup().position(), isNear(Vec2{400, 510}));
  EXPECT_EQ(time().text(), "1500");
  EXPECT_EQ(delay().text(), "100");

  toolbar("playbuttonscene");
  const Group& played = group("ball");
  EXPECT_THAT(played.position(), Not(isNear(Vec2{400, 510})));
  wait(2000);
  EXPECT_THAT(played.position(), isNear(Vec2{400, 510}));
}

TEST_F(Transitions, ANewTransitionTakesTheStateShownAndItsNameIsKeptSafe) {
  // The file name written as the element's text moves into a child of its own.
  openScene(
      {.items =
           R"(<item type="image" id="ball" left="300" top="460" width="100" height="100" alpha="0.5">dot.png</item>)"});
  openOnBall();
  addTransition("a;b(c)");
  ASSERT_NE(element("abc"), nullptr);
  EXPECT_THAT(attributeNames(*element("abc")), ElementsAre("id", "x", "y", "xscale", "yscale",
                                                           "rotation", "alpha", "delay", "time"));
  EXPECT_EQ(element("abc")->attribute("alpha"), "0.5");
  EXPECT_EQ(ballXML().value(), std::nullopt);
  EXPECT_EQ(ballXML().child("file")->value(), "dot.png");
  tapText("InitialState");
  tapText("abc");
  EXPECT_EQ(element("abc")->attribute("transition"), "nil");

  // Choosing an easing at the initial state only moves the highlight.
  tapText("InitialState");
  tapText("easeOut");
  EXPECT_EQ(element("abc")->attribute("transition"), "nil");
  tapText("abc");
  tapText("easeOutBounce");
  EXPECT_EQ(element("abc")->attribute("transition"), "easeOutBounce");
  tapText("noEasing");
  EXPECT_EQ(element("abc")->attribute("transition"), "nil");

  // The same name again starts that transition afresh from the state shown.
  tapText("abc");
  tapText("easeInBack");
  enter(time(), "300");
  tapText("InitialState");
  addTransition("abc");
  EXPECT_EQ(ballXML().child("transitions")->children("transition").size(), 1u);
  EXPECT_EQ(element("abc")->attribute("time"), "1000");
  EXPECT_EQ(element("abc")->attribute("transition"), "nil");

  // The initial state's name cannot be taken; a name is cut between whole letters.
  addTransition("InitialState");
  EXPECT_THAT(texts(), Contains(HasSubstr("name of the initial state")));
  tapText("Ok");
  EXPECT_EQ(element("InitialState"), nullptr);
  addTransition(std::string(29, 'x') + "ё");
  EXPECT_NE(element(std::string(29, 'x')), nullptr);
}

TEST_F(Transitions, DeletingAsksFirstAndTakesTheLastTransitionsElementAway) {
  openScene(
      {.items =
           R"(<item type="image" id="ball" left="300" top="460" width="100" height="100">dot.png</item>)"});
  tap(*image("toolbar/transitionsbutton.png"));
  tap(*image("plusbutton.png"));
  EXPECT_THAT(texts(), Contains("No item selected"));
  tapText("Ok");
  tap(*image("minusbutton.png"));
  EXPECT_THAT(texts(), Contains("No item selected"));
  tapText("Ok");

  tap(*image("dot.png"));
  wait(1200);
  tap(*image("minusbutton.png"));
  EXPECT_THAT(texts(), Contains("No transition selected"));
  tapText("Ok");

  addTransition("go");
  deleteTransition("No");
  EXPECT_NE(element("go"), nullptr);
  deleteTransition("Yes");
  EXPECT_THAT(texts(), Not(Contains("go")));
  EXPECT_EQ(ballXML().child("transitions"), nullptr);
  EXPECT_EQ(ballXML().child("file")->value(), "dot.png");
  EXPECT_EQ(time().text(), "-");
  // The item is at its initial state again, so a move changes its own place.
  const Vec2 grip = image("dot.png")->contentBounds().center() + Vec2{20, 20};
  drag(grip, grip + Vec2{10, 0});
  EXPECT_EQ(ballXML().attribute("left"), "310");

  addTransition("back");
  toolbar("savebutton");
  EXPECT_EQ(savedItem("ball")->listed("transitions", "transition").at(0)->attribute("id"), "back");
}

TEST_F(Transitions, APreviewTweensFromTheStateShownUntilARowIsTapped) {
  openScene({.items = ball(kGo)});
  openOnBall();
  // From the initial state towards x 600 over a second.
  preview(0);
  wait(500);
  const float halfway = ballGroup().x;
  EXPECT_GT(halfway, 350);
  EXPECT_LT(halfway, 550);
  tapText("InitialState");
  EXPECT_THAT(ballGroup().position(), isNear(Vec2{300, 460}));
  wait(1000);
  EXPECT_THAT(ballGroup().position(), isNear(Vec2{300, 460}));
  EXPECT_THAT(values(), ElementsAre("300", "460", "1", "1", "0", "1"));

  // Played to the end, it leaves its transition current, shown in full.
  preview(0);
  wait(1200);
  EXPECT_THAT(ballGroup().position(), isNear(Vec2{600, 460}));
  EXPECT_THAT(values(), ElementsAre("600", "460", "1", "1", "0", "1"));
  EXPECT_EQ(time().text(), "1000");
  EXPECT_EQ(delay().text(), "-");
}

TEST_F(Transitions, TimeAndDelayFieldsKeepToNumbers) {
  openScene({.items = ball(kGo)});
  openOnBall();
  // Nothing can be typed for the initial state.
  typeInto(time(), "12");
  EXPECT_EQ(time().text(), "-");
  pressKey(Key::Enter);

  tapText("go");
  typeInto(time(), "12a");
  EXPECT_EQ(time().text(), "12");
  type("34567");
  EXPECT_EQ(time().text(), "12345");
  pressKey(Key::Enter);
  EXPECT_EQ(element("go")->attribute("time"), "12345");

  for (const std::string nonsense : {"", "-", "+", ".", "inf", "nan"}) {
    SCOPED_TRACE(nonsense);
    enter(time(), nonsense);
    enter(delay(), nonsense);
    EXPECT_EQ(element("go")->attribute("time"), "nil");
    EXPECT_EQ(element("go")->attribute("delay"), "nil");
  }
  // Without a time or a delay, the preview takes the same defaults as the page.
  tapText("InitialState");
  tapText("go");
  EXPECT_EQ(time().text(), "-");
  preview(0);
  wait(Tween{}.time + 100);
  EXPECT_THAT(ballGroup().position(), isNear(Vec2{600, 460}));

  // Leaving a cleared field stores no time either.
  tapText("InitialState");
  tapText("go");
  enter(time(), "800");
  typeInto(time(), "");
  tapText("InitialState");
  EXPECT_EQ(element("go")->attribute("time"), "nil");
}

}  // namespace
