/*
 * Plays simulated touches, keys and typing against scroll views, sliders, buttons, alerts and text
 * inputs, then checks their state, their reported events and the pixels on screen. The fixture
 * builds the list and the text inputs and records their drag and edit phases, so a test can
 * compare whole sequences and notice an event too many. Coordinates are in stage units with y
 * growing downwards, and rectangles are given as left, top, right, bottom. Many expected values
 * follow from a widget's centre and size, so changing a layout number means working out the touch
 * points again.
 */
#include "platform/display/shape.h"
#include "platform/display/stage.h"
#include "platform/input/touchtracker.h"
#include "platform/render/screen.h"
#include "platform/system/clipboard.h"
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
    // The far end is the height less the content and the padding after it: 300 - 1000 - 50 = -750.
    auto& view = gStage->attach<ScrollView>(
        ScrollViewOptions{.area = {100, 100, 300, 400}, .paddingBefore = 20, .paddingAfter = 50});
    view.content().add<Rectangle>(Rect{0, 0, 200, 1000}, kRed);
    // Moves are left out because their number depends on how finely a drag is stepped.
    pScope.listen(view.drags(), [this](TouchPhase phase) {
      if (phase != TouchPhase::Moved) pDrags.push_back(phase);
    });
    return view;
  }

  // Inputs made here report into the same pEdits, so a test with several of them sees their phases
  // mixed in order of arrival.
  template <class T>
  T& addInput(const TextInputOptions& options) {
    T& input = gStage->attach<T>(options);
    pScope.listen(input.edits(), [this](EditPhase phase) { pEdits.push_back(phase); });
    return input;
  }

  // Taps the first text that matches exactly. The words must be on the stage, since the result of
  // the search is dereferenced at once.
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
  // The padding puts the top of the content at y 120, so this point inside the area is still bare.
  EXPECT_THAT(pixel({200, 110}), isNear(kBlack));
  press({200, 350});
  moveTo({250, 150}, 0, 4);
  // Holding the finger still before letting go leaves no speed to coast on, so the view stays at
  // 20 - 200 = -180. The 50 units sideways are ignored.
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
  // Taken once the view exists, so the comparison at the end shows that coasting and springing
  // back leave nothing running or allocated behind.
  const Census idle = census();
  drag({200, 150}, {200, 350});
  // The finger went down by 200, which would put a freely moving view at 220; beyond its end the
  // view follows by less than half.
  EXPECT_GT(view.position(), 40);
  EXPECT_LT(view.position(), 120);
  wait(1000);
  EXPECT_EQ(view.position(), 20);

  // The finger alone covers 280 units, to -260; the rest of the way to -750 is coasting.
  drag({200, 390}, {200, 110}, 3);
  wait(3000);
  EXPECT_EQ(view.position(), -750);
  EXPECT_EQ(census(), idle);
}

TEST_F(Widgets, ScrollViewTakesOverATouchFromAnEntry) {
  auto& view = gStage->attach<ScrollView>(
      ScrollViewOptions{.area = {0, 0, 400, 100}, .orientation = Orientation::Horizontal});
  auto& entry = view.content().add<Rectangle>(Rect{0, 0, 900, 100});
  // The entry receives the touch first and hands it over on a move. The view follows only from
  // there, so 20 of the 200 units are lost and it ends at -180.
  trackTouches(pScope, entry, {.onMove = [&](const Touch& touch) { view.takeFocus(touch); }});
  press({300, 50});
  moveTo({100, 50}, 0, 10);
  EXPECT_THAT(view.content().position(), isNear(Vec2{-180, 0}));
}

TEST_F(Widgets, ATimedScrollCompletesUnlessATouchCutsItShort) {
  auto& view = addList();
  int completions = 0;
  // The target lies beyond the resting end at -750: a timed scroll is not held to the range that
  // dragging is.
  view.scrollTo(-900, 300, [&] { ++completions; });
  wait(1000);
  EXPECT_EQ(view.position(), -900);
  view.scrollTo(0, 300, [&] { ++completions; });
  // Half of the 300 ms, so the tap lands while the view is still moving and the second completion
  // must not come.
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
    // The knob's centre travels the length less the thickness, 200 units, so the value is 50 plus
    // half the distance from the centre: 25 lies 50 before it, and 40 past it gives 70.
    auto& slider = gStage->attach<Slider>(SliderOptions{
        .center = center, .length = 220, .thickness = 20, .orientation = orientation});
    std::vector<float> values;
    pScope.listen(slider.changes(), [&](float value) { values.push_back(value); });
    slider.setValue(25);
    EXPECT_THAT(find<Circle>()->contentPosition(), isNear(center - up * 50));
    press(center - up * 50);
    // 150 and 200 both lie past the end and give 100, which is reported once, as the second move
    // changes nothing. Neither setValue nor the press on the resting knob is reported.
    for (const float way : {40.f, 150.f, 200.f, -200.f}) moveTo(center + up * way);
    release();
    EXPECT_THAT(values, ElementsAre(70, 100, 0));
    // Removed so that the search for a circle in the next round finds the new slider's knob.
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
  // Sliding off restores the normal picture, and the release out there counts as neither a tap nor
  // a click.
  moveTo({400, 200});
  EXPECT_THAT(pixel({200, 200}), isNear(kRed));
  release();
  tap(owner);
  EXPECT_EQ(taps, 1);

  // A disabled button neither changes its picture nor clicks: the single click counted below is
  // from the tap before.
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
  // The tap outside and the Back key together close only the upper alert, which answers with no
  // button. If each closed one, the first alert's texts would be gone too.
  pressKey(Key::Back);
  EXPECT_THAT(texts(), ElementsAre("Delete?", "Are you sure?", "Yes", "No"));
  // Answers are button positions counted from zero, so "No" gives 1.
  tapText("No");
  EXPECT_THAT(answers, ElementsAre(std::nullopt, 1));

  showAlert({"Late"}, pScope, note);
  // Ends the wish for an answer but not the alert: it stays up with its default button and closes
  // on a tap without calling back.
  pScope.cancelAll();
  tapText("OK");
  EXPECT_THAT(texts(), IsEmpty());
  EXPECT_EQ(answers.size(), 2u);
  EXPECT_EQ(leaks, 0);
}

TEST_F(Widgets, TextFieldEditsWholeCharactersAtTheCaret) {
  auto& field = addInput<TextField>(
      {.size = {300, 40}, .center = {250, 100}, .text = "ёжик", .fontSize = 24});
  // The field's left edge is at 250 - 150 = 100 and its text starts 3 units in. Two units past
  // "ёж" is nearest to the gap before "и".
  tap({103 + gFonts->measure("ёж", "", 24) + 2, 100});
  type("é");
  EXPECT_EQ(field.text(), "ёжéик");
  // With | as the caret: "ёж|éик" after Left, "ё|éик" after Backspace, "ёé|ик" after Right, "ёé|к"
  // after Delete.
  for (const Key key : {Key::Left, Key::Backspace, Key::Right, Key::Delete, Key::Home})
    pressKey(key);
  EXPECT_EQ(field.text(), "ёéк");

  pEdits.clear();
  // The caret is at the start, so there is nothing to delete and no phase is reported. The text
  // set by code is not reported either, which leaves one Editing for the "3".
  pressKey(Key::Backspace);
  pressKey(Key::End);
  field.setText("12");
  type("3");
  pressKey(Key::Enter);
  // Enter has ended the edit, so this goes nowhere.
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
  // The box reaches down to 100 + 30 = 130; seven lines do not fit, so it has to scroll.
  EXPECT_LE(find<Rectangle>()->contentBounds().bottom, 130);
  // From the empty seventh line the caret goes to the start of the sixth, one letter in, then up
  // to the same column of the fifth, where "b" makes "aba".
  for (const Key key : {Key::Up, Key::Right, Key::Up}) pressKey(key);
  type("b");
  EXPECT_EQ(box.text(), "aa\naa\naa\naa\naba\naa\n");
}

// The texts mix one-byte and two-byte letters, so a caret that moved or deleted by bytes would
// split a character and fail a case.
TEST_F(Widgets, KeysMoveSelectAndReplaceWholeCharacters) {
  constexpr KeyModifiers kShift{.shift = true};
  constexpr KeyModifiers kControl{.control = true};
  struct Case {
    std::string text;
    std::vector<std::pair<Key, KeyModifiers>> keys;
    // Typed after the keys; when empty, nothing is typed.
    std::string typed;
    std::string after;
    std::string selected;
    // Set for the cases with several lines, which need a TextBox.
    bool box = false;
  };
  // Each begins with the caret at the end.
  const Case kCases[] = {
      {"héllo ёжик", {{Key::Left, kShift}, {Key::Left, kShift}}, "", "héllo ёжик", "ик"},
      {"héllo ёжик", {{Key::Left, kShift}, {Key::Left, kShift}}, "x", "héllo ёжx", ""},
      {"héllo ёжик", {{Key::Home, kShift}, {Key::Backspace, {}}}, "", "", ""},
      {"héllo ёжик",
       {{Key::Home, {}}, {Key::Right, kShift}, {Key::Right, kShift}, {Key::Delete, {}}},
       "",
       "llo ёжик",
       ""},
      {"héllo ёжик",
       {{Key::Home, {}}, {Key::Right, {}}, {Key::Right, {}}, {Key::Backspace, {}}},
       "",
       "hllo ёжик",
       ""},
      // Without shift, a step to the side lands on that end of the selection.
      {"héllo ёжик",
       {{Key::Left, kShift}, {Key::Left, kShift}, {Key::Left, kShift}, {Key::Left, {}}},
       "|",
       "héllo ё|жик",
       ""},
      {"héllo ёжик", {{Key::Home, kShift}, {Key::Right, {}}}, "|", "héllo ёжик|", ""},
      {"héllo ёжик",
       {{Key::Home, {}}, {Key::End, kShift}, {Key::Left, kShift}},
       "",
       "héllo ёжик",
       "héllo ёжи"},
      {"héllo ёжик", {{Key::A, kControl}}, "Маша", "Маша", ""},
      // A letter without ctrl is typing's business, not a shortcut.
      {"héllo", {{Key::A, {}}}, "", "héllo", ""},
      {"ab\ncd", {{Key::Up, kShift}}, "", "ab\ncd", "\ncd", true},
      {"ab\ncd", {{Key::Up, kShift}, {Key::Home, kShift}}, "", "ab\ncd", "ab\ncd", true},
      {"ab\ncd", {{Key::Up, {}}, {Key::Home, {}}, {Key::Down, kShift}}, "", "ab\ncd", "ab\n", true},
      {"ab\ncd", {{Key::A, kControl}, {Key::Enter, {}}}, "x", "\nx", "", true},
  };
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.text + " then " + test.typed);
    const TextInputOptions options{.size = {300, 60}, .center = {250, 100}, .text = test.text};
    // The cast gives both branches a common type; references to the two sibling classes do not
    // convert to each other.
    TextInput& input = test.box ? static_cast<TextInput&>(addInput<TextBox>(options))
                                : addInput<TextField>(options);
    input.beginEditing();
    for (const auto& [key, modifiers] : test.keys) pressKey(key, modifiers);
    if (!test.typed.empty()) type(test.typed);
    EXPECT_EQ(input.text(), test.after);
    EXPECT_EQ(input.selectedText(), test.selected);
    // Later inputs take the same place on the stage, so the finished one is taken away.
    input.pDisplayGroup.remove();
  }
}

TEST_F(Widgets, DraggingSelectsTextAndADoubleTapAWord) {
  constexpr float kSize = 24;
  // The text starts 3 units inside the box's left edge.
  const auto at = [&](std::string_view before) {
    return Vec2{103 + gFonts->measure(before, "", kSize), 100};
  };
  auto& field = addInput<TextField>(
      {.size = {300, 40}, .center = {250, 100}, .text = "Zoë ёжик ест", .fontSize = kSize});
  drag(at("") + Vec2{1, 0}, at("Zoë ё") + Vec2{1, 0});
  EXPECT_EQ(field.selectedText(), "Zoë ё");

  // Keeps the touch that ended the drag from counting as the first of a double tap.
  wait(1000);
  tap(at("Zoë ёж"));
  // Slightly off the first tap on purpose: the two need not hit the same spot.
  tap(at("Zoë ёж") + Vec2{2, 1});
  EXPECT_EQ(field.selectedText(), "ёжик");
  type("Маша");
  EXPECT_EQ(field.text(), "Zoë Маша ест");

  // Past the end of the text, the last word.
  wait(1000);
  tap({380, 100});
  tap({380, 100});
  EXPECT_EQ(field.selectedText(), "ест");
}

TEST_F(Widgets, TheSelectionIsATintedBandBehindEachLine) {
  auto& box = addInput<TextBox>({.size = {200, 90}, .center = {200, 100}, .text = "aa\n\nbb"});
  // Above the letters of the first line, and at the start of the empty one.
  const Vec2 firstLine{104, 60};
  const Vec2 emptyLine{104, 80};
  box.beginEditing();
  EXPECT_THAT(pixel(firstLine), isNear(kWhite));
  pressKey(Key::A, {.control = true});
  EXPECT_THAT(pixel(firstLine), Not(isNear(kWhite)));
  // An empty line has no letters to give its band a width, yet it must show as selected.
  EXPECT_THAT(pixel(emptyLine), isNear(pixel(firstLine)));
  // The letters stay dark on the band.
  const Bitmap letters = gScreen->capture(Rect{103, 62, 118, 74});
  // Starts at full brightness and falls to the darkest green value found, which a letter's stroke
  // must bring below 0.3.
  float darkest = 1;
  for (int y = 0; y < letters.height; ++y) {
    for (int x = 0; x < letters.width; ++x) darkest = std::min(darkest, letters.at(x, y).g);
  }
  EXPECT_LT(darkest, 0.3f);
  pressKey(Key::Right);
  EXPECT_THAT(pixel(firstLine), isNear(kWhite));
}

TEST_F(Widgets, CopyCutAndPasteGoThroughTheClipboard) {
  constexpr KeyModifiers kControl{.control = true};
  auto& field = addInput<TextField>({.size = {300, 40}, .center = {250, 100}, .text = "ёжик"});
  auto& box = addInput<TextBox>({.size = {300, 80}, .center = {250, 300}});
  field.beginEditing();
  pressKey(Key::C, kControl);
  EXPECT_EQ(gClipboard->text(), "") << "nothing was selected";
  // The caret starts at the end, so this selects the last letter only.
  pressKey(Key::Left, {.shift = true});
  pressKey(Key::C, kControl);
  EXPECT_EQ(gClipboard->text(), "к");
  EXPECT_EQ(field.text(), "ёжик");
  pressKey(Key::A, kControl);
  pressKey(Key::X, kControl);
  EXPECT_EQ(gClipboard->text(), "ёжик");
  EXPECT_EQ(field.text(), "");

  // In the one-line field the line break of two characters becomes a single space, as do the tab
  // and the last newline. The box keeps line breaks, as plain "\n", and turns only the tab into a
  // space.
  gClipboard->setText("one\r\ntwo\tthree\n");
  pressKey(Key::V, kControl);
  EXPECT_EQ(field.text(), "one two three ");
  box.beginEditing();
  pressKey(Key::V, kControl);
  // The caret is left after what was pasted, so the second paste follows the first.
  pressKey(Key::V, kControl);
  EXPECT_EQ(box.text(), "one\ntwo three\none\ntwo three\n");

  // With nothing to paste, the selection stays.
  gClipboard->setText("");
  pressKey(Key::A, kControl);
  pEdits.clear();
  pressKey(Key::V, kControl);
  pressKey(Key::C, kControl);
  EXPECT_EQ(box.selectedText(), box.text());
  EXPECT_THAT(pEdits, IsEmpty());
}

TEST_F(Widgets, TypedTextGoesInWholeAndALimitNeverCutsACharacter) {
  auto& field =
      addInput<TextField>({.size = {300, 40}, .center = {250, 100}, .text = "ab", .maxBytes = 5});
  field.beginEditing();
  // What an input method commits comes at once; half a character is left out.
  type("ёжик");
  // "ab" takes 2 bytes and "ё" 2 more; "ж" would make 6, so it and what follows are dropped.
  EXPECT_EQ(field.text(), "abё");
  // The first byte of a two-byte character. It would fit in the one byte left, but is not taken,
  // so "x" still finds room and "y" does not.
  type("\xd0");
  type("x");
  type("y");
  EXPECT_EQ(field.text(), "abёx");
  pressKey(Key::Home);
  pressKey(Key::Right, {.shift = true});
  // Replacing "a" would give 5 - 1 + 2 = 6 bytes. The refusal leaves both text and selection
  // alone, so the next step extends the selection to "ab", and 5 - 2 + 2 = 5 fits.
  type("ж");
  EXPECT_EQ(field.text(), "abёx") << "one byte short";
  pressKey(Key::Right, {.shift = true});
  type("ж");
  EXPECT_EQ(field.text(), "жёx") << "the selection makes room";
  gClipboard->setText("éé");
  pressKey(Key::A, {.control = true});
  pressKey(Key::V, {.control = true});
  EXPECT_EQ(field.text(), "éé");
  // Six bytes cut at five would split the last letter, so the text ends after four.
  field.setText("ééé");
  EXPECT_EQ(field.text(), "éé");
  // A dead key's accent over a letter, written as two code points.
  field.setText("");
  type("e\xcc\x81");
  pressKey(Key::Left);
  type("|");
  EXPECT_EQ(field.text(), "e|\xcc\x81") << "one code point at a time, never half of one";
}

TEST_F(Widgets, AnEditEndsOnceHoweverTheKeyboardIsLost) {
  auto& field = addInput<TextField>({.size = {100, 20}, .center = {100, 100}});
  // Attached directly rather than through addInput, so its own phases stay out of pEdits.
  auto& other = gStage->attach<TextField>(TextInputOptions{.size = {100, 20}});
  // Lies over the field's right end, as a window dragged across it would.
  auto& cover = gStage->add<Rectangle>(Rect{130, 80, 200, 120}, kBlue);
  std::vector<EditPhase> seenByCover;
  pScope.listen(cover.touches(), [](const Touch&) { return true; });
  // Copies the phases as they stand when the tap arrives, to show that the edit had already ended
  // by then.
  cover.onTap(pScope, [&] { seenByCover = pEdits; });
  // Fails the test if a key gets past the field, Back included.
  pScope.listen(gInput->keys(), [](const KeyEvent&) {
    ADD_FAILURE() << "a key reached the app";
    return true;
  });
  const Callback ways[] = {[&] { other.beginEditing(); },
                           [&] {
                             tap({500, 500});
                           },
                           [&] { pressKey(Key::Back); },
                           [&] {
                             // Within the field, which spans 50 to 150, but under the cover that
                             // begins at 130.
                             tap({140, 100});
                             EXPECT_THAT(seenByCover,
                                         ElementsAre(EditPhase::Began, EditPhase::Ended));
                           },
                           [&] { field.pDisplayGroup.visible = false; }};
  for (const Callback& loseKeyboard : ways) {
    pEdits.clear();
    // Hits the field at its centre, x 100, clear of the cover.
    tap(field.pDisplayGroup);
    loseKeyboard();
    step();
    // Typing after the loss must not reach the field, or an Editing phase would appear below.
    type("x");
    EXPECT_THAT(pEdits, ElementsAre(EditPhase::Began, EditPhase::Ended));
  }
}

}  // namespace
