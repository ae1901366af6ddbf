#include "editor/actionscreatoroverlay.h"

#include "core/booksystem/config.h"
#include "core/booksystem/soundmanager.h"
#include "core/scenenames.h"
#include "editor/editorscene.h"
#include "platform/display/stage.h"
#include "platform/scene/scenemanager.h"
#include "support/testeditor.h"

namespace {

using testing::ElementsAre;

/// Stands for the events window: it keeps the records of one event and writes them as one string.
class FakeParent final : public ActionsParent {
 public:
  void beforeSavingActions() override {
    calls.emplace_back("before");
    std::erase_if(actions, [](const auto& action) {
      return action->affected.empty() || action->callback.empty();
    });
  }
  void modifyActionsXML() override {
    calls.emplace_back("modify");
    written = actionsToString(actions);
  }
  void afterSavingActions() override { calls.emplace_back("after"); }

  TriggerActions actions;
  std::vector<std::string> calls;
  std::optional<std::string> written;
};

/// The creator over the editor, driven by touch and typing alone.
class Creator : public EditorTest {
 protected:
  Creator() { addResource("books/test/dot.json", R"({"frames": [{"width": 4, "height": 4}]})"); }

  void openEditor() {
    // Also after a launch of its own.
    gConfig->pEditingMode = true;
    openScene(
        {.items = dot("ball", "",
                      R"(<transitions><transition id="jump" y="300" time="500"/></transitions>)") +
                  R"(<item type="group" id="pair" left="300" top="300">)" +
                  dot("left", R"(left="250" top="300")") + dot("right", R"(left="350" top="300")") +
                  R"(</item>
             <item type="animation" id="walker" left="900" top="300">
               <spritesheets><spritesheet id="s" image="dot.png" sheetdata="dot"/></spritesheets>
               <sequences><sequence name="idle" sheet="s"/><sequence name="blink" sheet="s"/>
               </sequences></item>
             <item type="button" id="knob" left="100" top="100" width="60" height="60">
               <btnimage>dot.png</btnimage></item>)",
         .children = R"x(<sequences><sequence id="intro"><task time="10" actions="e:(stopFX)"/>
             </sequence></sequences>)x"});
    opened = dynamic_cast<EditorScene*>(gScenes->scene());
    ASSERT_NE(opened, nullptr);
  }

  /// Opens the creator on the first record that the string gives, as the events window would.
  void compose(const std::string& actions) {
    if (!opened) openEditor();
    parent = {};
    parent.actions = parseActions(&opened->sceneItem(), actions);
    gScenes->showOverlay(scenes::kActionsCreatorOverlay, kAtOnce,
                         ActionsCreatorParams{.editorScene = opened,
                                              .action = parent.actions.front(),
                                              .parentWindow = &parent,
                                              .layers = opened->getLayers()});
    settle();
  }

  /// The creator tells the parent when it goes, and the parent goes before the app.
  void TearDown() override {
    gScenes->hideOverlay();
    EditorTest::TearDown();
  }

  static Vec2 center() { return gStage->contentArea().center(); }

  Text* textSaying(const std::string& said) const { return shownText(said); }

  void tapText(const std::string& said) {
    Text* text = textSaying(said);
    ASSERT_NE(text, nullptr) << said;
    tap(*text);
  }

  /// The labels of a column, from the top, by how far left of the centre the column starts.
  std::vector<std::string> column(float left) const {
    std::vector<std::pair<float, std::string>> rows;
    for (Text* text : all<Text>()) {
      const Rect box = text->contentBounds();
      if (text->shown() && box.left >= center().x + left && box.left < center().x + left + 160 &&
          box.top > center().y - 163 && box.bottom < center().y + 139)
        rows.emplace_back(box.top, text->text());
    }
    std::ranges::sort(rows);
    std::vector<std::string> labels;
    for (const auto& [top, label] : rows) labels.push_back(label);
    return labels;
  }
  std::vector<std::string> itemRows() const { return column(-277); }
  std::vector<std::string> actionRows() const { return column(-105); }

  /// Whether the row that holds the label is marked as chosen.
  bool marked(const std::string& label) const {
    const Text* text = textSaying(label);
    if (!text) return false;
    const Vec2 at = text->contentBounds().center();
    for (Rectangle* box : all<Rectangle>()) {
      if (box->width == 158 && box->contentBounds().contains(at))
        return box->fill.color == Color{0.8f, 0.9f, 1};
    }
    return false;
  }

  template <class Editor>
  std::vector<Editor*> fromTheTop() const {
    // Only the creator's own: the editor's windows beneath it have fields and lists too.
    std::vector<Editor*> editors = all<Editor>(find<ActionsCreatorOverlay>()->pDisplayGroup);
    std::ranges::sort(editors, {},
                      [](Editor* editor) { return editor->pDisplayGroup.contentBounds().top; });
    return editors;
  }
  std::vector<SmartTextField*> fields() const { return fromTheTop<SmartTextField>(); }
  std::vector<DropDown*> lists() const { return fromTheTop<DropDown>(); }

  /// Without `submit`, the edit goes on until the next tap somewhere else ends it.
  void typeInto(SmartTextField& field, const std::string& text, bool submit = true) {
    tap(field.pDisplayGroup.contentBounds().center());
    for (int i = 0; i < 8; ++i) pressKey(Key::Backspace);
    type(text);
    if (submit) pressKey(Key::Enter);
  }

  void ok() {
    tap(center() + Vec2{0, 165});
    settle();
  }

  EditorScene* opened = nullptr;
  FakeParent parent;
};

TEST_F(Creator, ComposesAnActionForAnItem) {
  compose("tap:(,[ball])");
  // The pseudo-items, the layer, which has no id, and its items, a group's children indented.
  EXPECT_THAT(itemRows(), ElementsAre("soundmanager", "storyboard", "sequencer", "(layer)", "ball",
                                      "pair", "left", "right", "walker", "knob"));
  const auto leftOf = [this](const std::string& label) {
    return textSaying(label)->contentBounds().left;
  };
  EXPECT_NEAR(leftOf("left") - leftOf("ball"), 24, 0.5f);
  EXPECT_NEAR(leftOf("pair"), leftOf("left"), 0.5f) << "after its folder icon";
  EXPECT_TRUE(marked("ball"));
  EXPECT_THAT(actionRows(),
              ElementsAre("show", "hide", "float", "ticker", "playTransition", "stopTransitions"));
  EXPECT_TRUE(fields().empty());
  EXPECT_EQ(textSaying("No parameters"), nullptr);

  tapText("show");
  EXPECT_TRUE(marked("show"));
  ASSERT_EQ(fields().size(), 2u);
  EXPECT_NE(textSaying("Effect Time:"), nullptr);
  typeInto(*fields()[0], "300");
  // Still typing when OK is tapped: the edit ends first, and counts.
  typeInto(*fields()[1], "40", false);
  EXPECT_TRUE(fields()[1]->editing());
  ok();
  EXPECT_FALSE(creatorIsOpen());
  EXPECT_THAT(parent.calls, ElementsAre("before", "modify", "after"));
  EXPECT_EQ(parent.written, "tap:(show,[ball],[300|40])");
}

TEST_F(Creator, ComposesAnActionForAPseudoItemWithTheDefaultsShown) {
  compose("tap:(,[scene])");
  // The scene's own id is in no row, so nothing is chosen yet.
  EXPECT_TRUE(actionRows().empty());

  tapText("soundmanager");
  EXPECT_TRUE(marked("soundmanager"));
  EXPECT_FALSE(marked("ball"));
  // Fourteen rows, of which the last two show when the list is scrolled.
  EXPECT_EQ(actionRows().size(), 12u);
  drag(center() + Vec2{-25, 100}, center() + Vec2{-25, -50});
  wait(1000);
  EXPECT_EQ(actionRows().back(), "resumeVoiceOff");
  tapText("playMusic");
  ok();
  EXPECT_EQ(parent.written,
            "tap:(playMusic,[soundmanager],[" + gSoundManager->getLoadedSounds().front() + "|-1])");

  // The label alone, without an editor, and no value.
  compose("tap:(,[walker])");
  tapText("sequencer");
  tapText("stopAllSequences");
  EXPECT_NE(textSaying("Sequence:"), nullptr);
  EXPECT_TRUE(fields().empty() && lists().empty());
  ok();
  EXPECT_EQ(parent.written, "tap:(stopAllSequences,[sequencer])");
}

TEST_F(Creator, ComposesAnActionWithNumbersAndLists) {
  compose("tap:(,[walker])");
  tapText("playRandomLoop");
  ASSERT_EQ(lists().size(), 2u);
  ASSERT_EQ(fields().size(), 2u);
  EXPECT_EQ(fields()[0]->text(), "1000");
  EXPECT_EQ(fields()[1]->text(), "2000");
  EXPECT_THAT(lists()[1]->pValues,
              ElementsAre(DropDownValue(std::string("nil")), DropDownValue(std::string("idle")),
                          DropDownValue(std::string("blink"))));
  choose(*lists()[0], std::string("blink"));
  typeInto(*fields()[1], "1e3");
  choose(*lists()[1], std::string("idle"));
  ok();
  EXPECT_EQ(parent.written, "tap:(playRandomLoop,[walker],[blink|1000|1000|idle])");

  // The next sequence left at "nil" is no value.
  compose("tap:(,[walker])");
  tapText("play");
  ok();
  EXPECT_EQ(parent.written, "tap:(play,[walker],[idle|0])");

  compose("tap:(,[soundmanager])");
  tapText("playFX");
  choose(*lists()[1], 1.0);
  ok();
  EXPECT_EQ(parent.written,
            "tap:(playFX,[soundmanager],[" + gSoundManager->getLoadedSounds().front() + "|0|1])");

  compose("tap:(,[ball])");
  tapText("playTransition");
  EXPECT_THAT(lists()[0]->pValues, ElementsAre(DropDownValue(std::string("jump"))));
  tapText("ticker");
  EXPECT_THAT(lists()[0]->pValues, testing::SizeIs(4));
  choose(*lists()[0], std::string("bottom"));
  ok();
  EXPECT_EQ(parent.written, "tap:(ticker,[ball],[0|0|0|0|bottom])");
}

TEST_F(Creator, NumberFieldsKeepSixBytesAndTakeNonsenseWithoutHarm) {
  // What is typed into the effect time, before a delay of 0; a value that reads as no number is
  // left out and keeps its place.
  const std::pair<std::string, std::string> kCases[] = {
      {"1234567", "123456|0"},
      {"12ab", "12|0"},
      {"1e3", "1000|0"},
      {"0x10", "16|0"},
      {"", "|0"},
      {"-", "|0"},
      {"+", "|0"},
      {"inf", "|0"},
      {"nan", "|0"},
      {"12345ё", "12345|0"},
      {"1),x:(hide", "|0"},
  };
  for (const auto& [typed, params] : kCases) {
    SCOPED_TRACE(typed);
    compose("tap:(,[ball])");
    tapText("show");
    typeInto(*fields()[0], typed);
    ok();
    EXPECT_EQ(parent.written, "tap:(show,[ball],[" + params + "])");
  }
}

TEST_F(Creator, AnActionReopenedAndConfirmedUnchangedIsTheSameString) {
  const std::string kActions[] = {
      "tap:(show,[ball|left|right],[250|100])",
      "tap:(playFX,[soundmanager],[b|2|1])",
      // A sound that is not loaded now, and a value left out before another.
      "tap:(playFX,[soundmanager],[gone|2])",
      "tap:(ticker,[ball],[|10|1|2|left])",
      "tap:(playTransition,[ball],[jump])",
      "tap:(stopFX,[soundmanager])",
      // More values than the action takes.
      "tap:(float,[ball],[1|2|3|4|5])",
  };
  for (const std::string& actions : kActions) {
    SCOPED_TRACE(actions);
    compose(actions);
    ok();
    EXPECT_EQ(parent.written, actions);
  }
  EXPECT_EQ(traced("different number of parameters"), 1);

  compose("tap:(playFX,[soundmanager],[b|2|1])");
  EXPECT_EQ(toText(*lists()[0]->getValue()), "b");
  EXPECT_EQ(fields()[0]->text(), "2");
  EXPECT_EQ(lists()[1]->getValue(), DropDownValue(1.0));
}

TEST_F(Creator, AnotherItemOrActionStartsAfresh) {
  compose("tap:(show,[ball|left],[250|100])");
  EXPECT_TRUE(marked("ball"));
  EXPECT_TRUE(marked("show"));
  EXPECT_EQ(fields()[0]->text(), "250");

  tapText("hide");
  EXPECT_EQ(fields()[0]->text(), "0");
  tapText("left");
  EXPECT_TRUE(fields().empty());
  EXPECT_FALSE(marked("hide"));
  ok();
  EXPECT_THAT(texts(), Contains("No action selected."));
  pressKey(Key::Back);
  EXPECT_TRUE(creatorIsOpen());
  EXPECT_EQ(parent.written, std::nullopt);

  tapText("show");
  ok();
  EXPECT_EQ(parent.written, "tap:(show,[left],[0|0])");
}

TEST_F(Creator, RefusesWhatCannotBeWritten) {
  compose("tap:(,[scene])");
  ok();
  EXPECT_THAT(texts(), Contains("No affected item selected."));
  pressKey(Key::Back);
  tapText("knob");
  EXPECT_THAT(texts(), Contains("This version doesn't support actions for item type button"));
  pressKey(Key::Back);
  EXPECT_TRUE(actionRows().empty());
  ok();
  EXPECT_THAT(texts(), Contains("No action selected."));
  pressKey(Key::Back);
  EXPECT_TRUE(creatorIsOpen());
  EXPECT_TRUE(parent.calls.empty());

  // A callback that the creator does not offer chooses the item alone.
  compose("tap:(thunder,[ball],[90])");
  EXPECT_TRUE(marked("ball"));
  EXPECT_TRUE(fields().empty());
}

TEST_F(Creator, LeftWithoutOkWritesNothingAndDropsARecordNeverCompleted) {
  options.device.platformName = "Android";
  launch();
  const std::function<void(Creator&)> kWaysOut[] = {
      [](Creator& test) {
        test.tap({5, 5});
      },
      [](Creator& test) { test.pressKey(Key::Back); },
  };
  for (const auto& leave : kWaysOut) {
    compose("tap:(,[ball])");
    tapText("show");
    leave(*this);
    settle();
    EXPECT_FALSE(creatorIsOpen());
    EXPECT_THAT(parent.calls, ElementsAre("before"));
    EXPECT_TRUE(parent.actions.empty());

    compose("tap:(show,[ball],[250|100])");
    const TriggerAction before = *parent.actions.front();
    tapText("pair");
    tapText("hide");
    leave(*this);
    settle();
    ASSERT_EQ(parent.actions.size(), 1u);
    EXPECT_EQ(actionsToString(parent.actions), "tap:(show,[ball],[250|100])");
    EXPECT_EQ(parent.written, std::nullopt);
  }
}

TEST_F(Creator, ASmartTextFieldTakesOnlyNumbers) {
  auto& field = gStage->attach<SmartTextField>(6, true);
  EXPECT_EQ(field.text(), "0");
  field.setValue("word");
  EXPECT_EQ(field.text(), "0");
  field.setValue("500");
  EXPECT_EQ(field.text(), "500");
  EXPECT_EQ(field.getValue(), SmartTextField::Value(500.f));
  field.setValue(" 0x1F ");
  EXPECT_EQ(field.getValue(), SmartTextField::Value(31.f));
  EXPECT_FALSE(field.editing());
  tap(field.pDisplayGroup.contentBounds().center());
  EXPECT_TRUE(field.editing());
  type("x");
  EXPECT_EQ(field.text(), " 0x1F ");
  pressKey(Key::Enter);
  EXPECT_FALSE(field.editing());
}

}  // namespace
