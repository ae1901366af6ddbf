#include "core/scenenames.h"
#include "editor/editorscene.h"
#include "editor/itemswindow.h"
#include "editor/sequencerwindow.h"
#include "editor/textwindow.h"
#include "platform/display/stage.h"
#include "platform/scene/scenemanager.h"
#include "support/testeditor.h"
#include "util/localize.h"
#include "util/xmlparser.h"

namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::Not;

/// A page made by an author from a bare one, with every window of the editor.
class Authoring : public EditorTest {
 protected:
  void prepareRun() override { _->setLanguage(pLanguage); }

  std::vector<Image*> dots() const { return images("dot.png"); }
  /// The ball is the first dot, the box the second.
  Vec2 grip() const { return dots().at(0)->contentBounds().center() + Vec2{20, 20}; }

  void select(Vec2 at) {
    tap(at);
    wait(1200);
    ASSERT_NE(image("anchorpoint"), nullptr) << "nothing was selected";
  }
  void window(const std::string& button) { toolbar(button + "button"); }

  void inCreator(std::initializer_list<std::string_view> rows) {
    ASSERT_TRUE(creatorIsOpen());
    for (const std::string_view row : rows) answer(row);
  }
  void ok() {
    tap(*image("okbutton.png"));
    settle();
    EXPECT_FALSE(creatorIsOpen());
  }

  /// A shown text of the page, outside the editor's windows.
  Text* onPage(std::string_view words) const {
    for (Text* text : all<Text>()) {
      if (text->text() != words || !text->shown()) continue;
      const auto inWindow = [&](const EditorWindow* window) {
        for (const DisplayObject* up = text; up; up = up->parent()) {
          if (up == &window->pDisplayGroup) return true;
        }
        return false;
      };
      if (std::ranges::none_of(all<EditorWindow>(), inWindow)) return text;
    }
    return nullptr;
  }

  std::string pLanguage = "en";
};

TEST_F(Authoring, APageMadeByTouchAndTypingIsSavedAndPlaysAfterARestart) {
  openScene({.items = dot("ball") + dot("box", R"(left="300" top="300")") +
                      R"(<item type="simpletext" id="greeting" left="1000" top="600" width="300")"
                      R"( fontsize="30"><translation lang="en">Hello</translation>)"
                      R"(<translation lang="fr">Salut</translation></item>)"});
  const Vec2 start = grip();
  constexpr Vec2 kMove{100, 50};
  constexpr Vec2 kHop{-250, 0};

  // The ball moves; then a transition takes it on from there.
  select(start);
  drag(start, start + kMove);
  window("transitions");
  tap(*image("plusbutton.png"));
  settle();
  tap(gStage->contentArea().center());
  type("hop");
  tap(gStage->contentArea().center() + Vec2{0, 65});
  settle();
  window("transitions");
  // The transition chosen takes the ball's new state.
  drag(start + kMove, start + kMove + kHop);

  // A tap on the ball hides the box.
  window("events");
  tap(*image("plusbutton.png"));
  settle();
  inCreator({"box", "hide"});
  ok();
  window("events");

  // A sequence, in which the ball hops.
  window("sequences");
  SequencerWindow& sequencer = *find<SequencerWindow>();
  tap(sequencer.pDisplayGroup.localToContent({-265, 147}));
  tap(sequencer.pDisplayGroup.localToContent({-105, 147}));
  tap(*images("plusbutton_tap.png").at(0));
  settle();
  inCreator({"ball", "playTransition"});
  choose(*find<DropDown>(), std::string("hop"));
  ok();
  window("sequences");

  // With nothing selected, the page itself starts the sequence when it opens.
  window("items");
  const Rect items = find<ItemsWindow>()->pDisplayGroup.contentBounds();
  tap({items.center().x, items.bottom - 8});
  ASSERT_EQ(image("anchorpoint"), nullptr) << "the ball is still selected";
  window("items");
  window("events");
  tap(*image("plusbutton.png"));
  settle();
  inCreator({"sequencer", "playSequence"});
  choose(*find<DropDown>(), std::string("untitledSequence"));
  ok();
  window("events");

  // The greeting's French.
  tap(*onPage("Hello"));
  wait(100);
  window("text");
  TextWindow& text = *find<TextWindow>();
  answer("fr");
  tap(text.onScreen({192, 94}));
  pressKey(Key::End);
  for (int i = 0; i < 10; ++i) pressKey(Key::Backspace);
  type("Bonjour à tous");
  pressKey(Key::Tab);
  window("text");

  toolbar("savebutton");
  EXPECT_THAT(texts(), Not(Contains(HasSubstr("could not be saved"))));
  const auto ball = savedItem("ball");
  ASSERT_NE(ball, nullptr);
  EXPECT_THAT(XmlParser::toString(*ball), HasSubstr(R"x(actions="tap:(hide,[box],[0|0])")x"));
  EXPECT_EQ(ball->attribute("left"), "766");
  EXPECT_EQ(ball->attribute("top"), "530");
  EXPECT_THAT(XmlParser::toString(*ball), HasSubstr(R"(<transition id="hop" x="516" y="530")"));

  // A run of the app in French, from the files alone: the page plays as it was made.
  pLanguage = "fr";
  restartOn();
  EXPECT_NE(onPage("Bonjour à tous"), nullptr);
  toolbar("playbuttonscene");
  ASSERT_EQ(gScenes->sceneName(), scenes::kBookScene);
  EXPECT_NE(shownText("Bonjour à tous"), nullptr);
  wait(3000);
  EXPECT_THAT(grip(), isNear(start + kMove + kHop)) << "the sequence did not play the transition";
  ASSERT_TRUE(group("box").shown());
  tap(group("ball"));
  step();
  EXPECT_FALSE(group("box").shown());
}

}  // namespace
