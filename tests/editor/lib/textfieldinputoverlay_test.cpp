/*
 * Exercises the overlay that asks for a name, from typing to the callback. The fixture puts it
 * over a blank scene and collects in names what the callback is given. The field has to be tapped
 * before typing, and OK is followed by a settle so that the checks see its outcome.
 */
#include "editor/lib/textfieldinputoverlay.h"

#include "core/scenenames.h"
#include "platform/display/stage.h"
#include "platform/scene/scenemanager.h"
#include "platform/widgets/textinput.h"
#include "support/test.h"

namespace {

using testing::Contains;
using testing::ElementsAre;

class NameInput : public AppTest {
 protected:
  void show() {
    gScenes->define("blank", [] { return std::make_unique<Scene>(); });
    gScenes->gotoScene("blank");
    settle();
    gScenes->showOverlay(
        scenes::kTextFieldInputOverlay, kAtOnce,
        TextFieldInputParams{.title = "Name", .callback = [this](const std::string& name) {
                               names.push_back(name);
                             }});
    settle();
  }
  Vec2 center() const { return gStage->contentArea().center(); }
  void typeName(const std::string& text) {
    tap(center());
    type(text);
  }
  void ok() {
    tap(center() + Vec2{0, 65});
    settle();
  }
  // A list rather than one string, so a second callback would fail the ElementsAre checks.
  std::vector<std::string> names;
};

TEST_F(NameInput, GivesANameFitForAnActionString) {
  show();
  // Spaces and the signs ; : ( ) , | are dropped, and the letters close up.
  typeName(" a b;c:(d),e|f ");
  ok();
  EXPECT_THAT(names, ElementsAre("abcdef"));
  EXPECT_TRUE(gScenes->overlayName().empty());
}

TEST_F(NameInput, SaysWhatItWantsUntilSomethingIsTyped) {
  show();
  const auto hintShows = [this] { return shownText("name") != nullptr; };
  EXPECT_TRUE(hintShows());
  typeName("n");
  EXPECT_FALSE(hintShows());
  pressKey(Key::Backspace);
  EXPECT_TRUE(hintShows()) << "an emptied field asks again";
}

TEST_F(NameInput, CutsALongNameBetweenWholeCharacters) {
  show();
  // 29 bytes, and then a letter of two.
  typeName(std::string(29, 'x') + "ёж");
  // Read before OK, so the cut happens while typing, and no half of ё may follow the 29 letters.
  EXPECT_EQ(find<TextField>()->text(), std::string(29, 'x'));
  ok();
  EXPECT_THAT(names, ElementsAre(std::string(29, 'x')));
}

TEST_F(NameInput, RefusesNothingButBlanksAndClosesBesideThePanel) {
  show();
  typeName("   ");
  ok();
  EXPECT_THAT(texts(), Contains("You have to write some text."));
  EXPECT_FALSE(gScenes->overlayName().empty());
  // Back is pressed while the message is up; after the tap beside the panel the overlay is gone,
  // and no name was given.
  pressKey(Key::Back);
  tap({20, 20});
  settle();
  EXPECT_TRUE(gScenes->overlayName().empty());
  EXPECT_TRUE(names.empty());
}

}  // namespace
