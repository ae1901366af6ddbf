/*
 * Plays the illustrated story from its first page to the activities, once per available language,
 * and checks that its texts fit and its lines are spoken. A second test taps near the edge of a
 * button. Pages outside the screen exist as objects too, so both tests pick pictures by whether
 * their position lies inside the content area.
 */
#include "core/booksystem/bookmanager.h"
#include "core/booksystem/config.h"
#include "core/scenenames.h"
#include "platform/display/text.h"
#include "support/test.h"

namespace {

class Story : public AppTest {
 protected:
  /// Taps the picture of that name that is on the screen, and listens for a while.
  void tapOnScreen(std::string_view name) {
    for (const Image* picture : images(name)) {
      if (gStage->contentArea().contains(picture->contentPosition())) {
        tap(*picture);
        break;
      }
    }
    wait(2500);
  }

  /// Every text lies inside the panel or the bubble that is behind it.
  void expectTextsToFit(std::string_view panelName) {
    for (const Text* text : all<Text>()) {
      const Rect box = text->contentBounds();
      EXPECT_TRUE(std::ranges::any_of(images(panelName), [&](const Image* panel) {
        // The common part equals the text's box only if the box lies wholly inside the panel.
        return panel->contentBounds().intersected(box) == box;
      })) << text->text();
    }
  }
};

TEST_F(Story, IsReadToItsEndInEveryLanguage) {
  for (const std::string& language : options.settings.availableLanguages) {
    SCOPED_TRACE(language);
    gConfig->setLanguage(language);
    gConfig->setVoiceLanguage(language);
    launch();
    // A relaunch does not empty this list, so lines heard in an earlier round would remain.
    sounds.clear();
    open("memory/story1");
    expectTextsToFit("panel");
    for (int page = 0; page < 4; ++page) tapOnScreen("nextbutton");
    ASSERT_EQ(gBookManager->getCurrentSceneName(), "story2");
    wait(6000);
    tapOnScreen("listen");
    expectTextsToFit("foldabletextbg");
    tapOnScreen("littlestar");
    wait(3000);
    tapOnScreen("okbutton");
    EXPECT_EQ(gScenes->sceneName(), scenes::kActivities);
    for (const char* line : {"walk", "follow", "found", "promise", "night", "goodnight"}) {
      // The slash before the line keeps "goodnight.mp3" from counting as "night.mp3".
      EXPECT_GT(played(fmt::format("/{}/{}.mp3", language, line)), 0) << line;
    }
  }
}

TEST_F(Story, ATapOnTheRimOfAButtonIsATapOnTheButton) {
  open("memory/story1");
  // A press squashes the button to 0.8 x 0.7 of its 110 units; these lie outside of that.
  const std::pair<Vec2, const char*> taps[] = {{{0, -40}, "A butterfly flew by."},
                                               {{45, 0}, "In the grass lay a little star."}};
  // Half of the squashed button is 44 wide and 38.5 high, so 45 and 40 just miss it, yet lie
  // within the 55 of the button at rest.
  for (const auto& [offset, words] : taps) {
    const Image* next = nullptr;
    for (const Image* picture : images("nextbutton")) {
      if (gStage->contentArea().contains(picture->contentPosition())) next = picture;
    }
    ASSERT_TRUE(next);
    tap(next->contentBounds().center() + offset);
    wait(2500);
    EXPECT_TRUE(std::ranges::any_of(all<Text>(), [&](const Text* text) {
      return text->shown() && gStage->contentArea().contains(text->contentBounds().center()) &&
             text->text().starts_with(words);
    })) << words;
  }
}

}  // namespace
