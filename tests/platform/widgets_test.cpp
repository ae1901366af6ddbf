#include "platform/display/shape.h"
#include "platform/input/touchtracker.h"
#include "platform/widgets/alert.h"
#include "platform/widgets/pushbutton.h"
#include "platform/widgets/scrollview.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/textinput.h"
#include "support/test.h"

namespace {

constexpr Color kRed{1, 0, 0};
constexpr Color kBlue{0, 0, 1};

class Widgets : public PlatformTest {
 protected:
  /// 300 high, on 1000 units of content; it scrolls from 20 to -750.
  ScrollView& addList() {
    auto& view = gStage->attach<ScrollView>(
        ScrollViewOptions{.area = {100, 100, 300, 400}, .paddingBefore = 20, .paddingAfter = 50});
    view.content().add<Rectangle>(Rect{0, 0, 200, 1000}, kRed);
    pScope.listen(view.drags(), [this](TouchPhase phase) {
      if (phase != TouchPhase::Moved) pDrags.push_back(phase);
    });
    return view;
  }

  template <class T>
  T& addInput(const TextInputOptions& options) {
    T& input = gStage->attach<T>(options);
    pScope.listen(input.edits(), [this](EditPhase phase) { pEdits.push_back(phase); });
    return input;
  }

  void tapText(std::string_view words) {
    const auto found = all<Text>();
    tap(**std::ranges::find(found, words, &Text::text));
  }

  Scope pScope;
  std::vector<TouchPhase> pDrags;
  std::vector<EditPhase> pEdits;
};

TEST_F(Widgets, ScrollViewFollowsTheFingerAndShowsOnlyItsArea) {
  auto& view = addList();
  EXPECT_THAT(pixel({200, 110}), isNear(kBlack));
  press({200, 350});
  moveTo({250, 150}, 0, 4);
  wait(300);
  release();
  wait(1000);
  EXPECT_FLOAT_EQ(view.position(), -180);
  EXPECT_EQ(view.content().x, 0);
  EXPECT_THAT(pixel({200, 110}), isNear(kRed));
  EXPECT_THAT(pixel({200, 90}), isNear(kBlack));
  EXPECT_THAT(pDrags, ElementsAre(TouchPhase::Began, TouchPhase::Ended));
}

TEST_F(Widgets, ScrollViewCoastsStretchesAndComesToRestOnItsEnds) {
  auto& view = addList();
  const Census idle = census();
  drag({200, 150}, {200, 350});
  EXPECT_GT(view.position(), 40);
  EXPECT_LT(view.position(), 120);
  wait(1000);
  EXPECT_EQ(view.position(), 20);

  drag({200, 390}, {200, 110}, 3);
  wait(3000);
  EXPECT_EQ(view.position(), -750);
  EXPECT_EQ(census(), idle);
}

TEST_F(Widgets, ScrollViewTakesOverATouchFromAnEntry) {
  auto& view = gStage->attach<ScrollView>(
      ScrollViewOptions{.area = {0, 0, 400, 100}, .orientation = Orientation::Horizontal});
  auto& entry = view.content().add<Rectangle>(Rect{0, 0, 900, 100});
  trackTouches(pScope, entry, {.onMove = [&](const Touch& touch) { view.takeFocus(touch); }});
  press({300, 50});
  moveTo({100, 50}, 0, 10);
  EXPECT_THAT(view.content().position(), isNear(Vec2{-180, 0}));
}

TEST_F(Widgets, ATimedScrollCompletesUnlessATouchCutsItShort) {
  auto& view = addList();
  int completions = 0;
  view.scrollTo(-900, 300, [&] { ++completions; });
  wait(1000);
  EXPECT_EQ(view.position(), -900);
  view.scrollTo(0, 300, [&] { ++completions; });
  wait(150);
  tap({200, 200});
  wait(1000);
  EXPECT_LT(view.position(), -100);
  EXPECT_EQ(completions, 1);
}

TEST_F(Widgets, SliderRunsFromLeftOrBottomAndReportsOnlyTheFingersChanges) {
  for (const auto& [orientation, up] :
       {std::pair{Orientation::Horizontal, Vec2{1, 0}}, {Orientation::Vertical, Vec2{0, -1}}}) {
    const Vec2 center{300, 300};
    auto& slider = gStage->attach<Slider>(SliderOptions{
        .center = center, .length = 220, .thickness = 20, .orientation = orientation});
    std::vector<float> values;
    pScope.listen(slider.changes(), [&](float value) { values.push_back(value); });
    slider.setValue(25);
    EXPECT_THAT(find<Circle>()->contentPosition(), isNear(center - up * 50));
    press(center - up * 50);
    for (const float way : {40.f, 150.f, 200.f, -200.f}) moveTo(center + up * way);
    release();
    EXPECT_THAT(values, ElementsAre(70, 100, 0));
    slider.destroy();
  }
}

TEST_F(Widgets, PushButtonLooksPressedUnderTheFingerAndLeavesTapsToItsOwner) {
  addPicture("up.png", kRed);
  addPicture("down.png", kBlue);
  auto& owner = gStage->add<Group>();
  auto& button = owner.attach<PushButton>(PushButtonOptions{
      .size = {100, 50}, .center = {200, 200}, .picture = "up.png", .pressedPicture = "down.png"});
  int taps = 0;
  int clicks = 0;
  owner.onTap(pScope, [&] { ++taps; });
  pScope.listen(button.clicks(), [&] { ++clicks; });

  press({200, 200});
  EXPECT_THAT(pixel({200, 200}), isNear(kBlue));
  moveTo({400, 200});
  EXPECT_THAT(pixel({200, 200}), isNear(kRed));
  release();
  tap(owner);
  EXPECT_EQ(taps, 1);

  button.setEnabled(false);
  press({200, 200});
  EXPECT_THAT(pixel({200, 200}), isNear(kRed));
  release();
  EXPECT_EQ(clicks, 1);
}

TEST_F(Widgets, AlertsAnswerTopmostFirstAndLeakNothingToTheApp) {
  int leaks = 0;
  gStage->add<Rectangle>(gStage->contentArea()).onTap(pScope, [&] { ++leaks; });
  pScope.listen(gInput->keys(), [&](const KeyEvent&) { return ++leaks > 0; });
  std::vector<std::optional<int>> answers;
  const auto note = [&](std::optional<int> button) { answers.push_back(button); };
  showAlert({"Delete?", "Are you sure?", {"Yes", "No"}}, pScope, note);
  showAlert({"Warning", "No camera."}, pScope, note);

  tap({10, 10});
  pressKey(Key::Back);
  EXPECT_THAT(texts(), ElementsAre("Delete?", "Are you sure?", "Yes", "No"));
  tapText("No");
  EXPECT_THAT(answers, ElementsAre(std::nullopt, 1));

  showAlert({"Late"}, pScope, note);
  pScope.cancelAll();
  tapText("OK");
  EXPECT_THAT(texts(), IsEmpty());
  EXPECT_EQ(answers.size(), 2u);
  EXPECT_EQ(leaks, 0);
}

TEST_F(Widgets, TextFieldEditsWholeCharactersAtTheCaret) {
  auto& field = addInput<TextField>(
      {.size = {300, 40}, .center = {250, 100}, .text = "ёжик", .fontSize = 24});
  tap({103 + gFonts->measure("ёж", "", 24) + 2, 100});
  type("é");
  EXPECT_EQ(field.text(), "ёжéик");
  for (const Key key : {Key::Left, Key::Backspace, Key::Right, Key::Delete, Key::Home})
    pressKey(key);
  EXPECT_EQ(field.text(), "ёéк");

  pEdits.clear();
  pressKey(Key::Backspace);
  pressKey(Key::End);
  field.setText("12");
  type("3");
  pressKey(Key::Enter);
  type("4");
  EXPECT_EQ(field.text(), "123");
  EXPECT_THAT(pEdits, ElementsAre(EditPhase::Editing, EditPhase::Submitted));
}

TEST_F(Widgets, TextBoxMovesBetweenLinesAndKeepsTheCaretInSight) {
  auto& box = addInput<TextBox>({.size = {200, 60}, .center = {200, 100}});
  box.beginEditing();
  for (int line = 0; line < 6; ++line) {
    type("aa");
    pressKey(Key::Enter);
  }
  EXPECT_LE(find<Rectangle>()->contentBounds().bottom, 130);
  for (const Key key : {Key::Up, Key::Right, Key::Up}) pressKey(key);
  type("b");
  EXPECT_EQ(box.text(), "aa\naa\naa\naa\naba\naa\n");
}

TEST_F(Widgets, AnEditEndsOnceHoweverTheKeyboardIsLost) {
  auto& field = addInput<TextField>({.size = {100, 20}, .center = {100, 100}});
  auto& other = gStage->attach<TextField>(TextInputOptions{.size = {100, 20}});
  pScope.listen(gInput->keys(), [](const KeyEvent&) {
    ADD_FAILURE() << "a key reached the app";
    return true;
  });
  const Callback ways[] = {[&] { other.beginEditing(); },
                           [&] {
                             tap({500, 500});
                           },
                           [&] { pressKey(Key::Back); },
                           [&] { field.pDisplayGroup.visible = false; }};
  for (const Callback& loseKeyboard : ways) {
    pEdits.clear();
    tap(field.pDisplayGroup);
    loseKeyboard();
    step();
    type("x");
    EXPECT_THAT(pEdits, ElementsAre(EditPhase::Began, EditPhase::Ended));
  }
}

}  // namespace
