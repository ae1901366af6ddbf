/*
 * Drives an options menu on the stage through taps and timed waits, then checks button positions,
 * fold reports, and what each button does. Most cases open the menu through one shared helper,
 * which also starts recording the reports, so the waits that follow count from 800 ms after the
 * opening tap.
 */
#include "scenes/lib/optionsmenu.h"

#include "core/booksystem/config.h"
#include "core/booksystem/soundmanager.h"
#include "support/testshell.h"

namespace {

class OptionsMenuTest : public ShellTest {
 protected:
  // The closing wait lets the buttons reach their places before a test measures or taps them.
  void openMenu(const std::vector<OptionsMenu::Option>& buttons,
                OptionsMenu::Direction direction = OptionsMenu::Direction::Up) {
    const auto record = [this](bool folded) { folds.push_back(folded); };
    auto& menu = gStage->attach<OptionsMenu>(buttons, direction, record);
    menu.pDisplayGroup.setPosition(gStage->center());
    tapPicture("optionsbutton");
    wait(800);
  }

  // Measured from the menu's own position, negative above it. A missing picture gives 0, which no
  // expected offset equals, so it still fails the test.
  float offsetOf(std::string_view picture) const {
    return image(picture) ? image(picture)->contentPosition().y - gStage->center().y : 0;
  }

  // One entry per report, in order: false for unfolding, true for folding away.
  std::vector<bool> folds;
};

TEST_F(OptionsMenuTest, UnfoldInOrderAndFoldAwayWhenNotUsed) {
  gConfig->pPlatform = "android";
  openMenu({{"ratebutton"}, {"homebutton"}}, OptionsMenu::Direction::Down);
  EXPECT_EQ(offsetOf("ratebutton"), 103);
  EXPECT_EQ(offsetOf("homebutton"), 196);
  wait(4000);
  EXPECT_THAT(folds, ElementsAre(false));
  wait(600);
  EXPECT_THAT(folds, ElementsAre(false, true));
  EXPECT_FALSE(image("homebutton"));
}

TEST_F(OptionsMenuTest, AnOemBuildLeavesNoGapForRatingAndSharing) {
  gConfig->pPlatform = "OEM";
  openMenu({{"ratebutton"}, {"sharebutton"}, {"musicon"}});
  // The third option takes the first place, 103 up, where two gaps would have put it at -289.
  EXPECT_EQ(offsetOf("musicon"), -103);
}

TEST_F(OptionsMenuTest, OnlyTheFirstAnswerToTheRatingAlertOpensTheStore) {
  gConfig->pPlatform = "android";
  openMenu({{"ratebutton"}});
  tapPicture("ratebutton");
  tapText("Maybe later");
  EXPECT_THAT(desktop.links, IsEmpty());
  tapPicture("ratebutton");
  tapText("Rate it now");
  EXPECT_EQ(desktop.links.size(), 1);
}

TEST_F(OptionsMenuTest, TheMusicToggleActsAtOnceAndEachUseRestartsTheFold) {
  playMainMusic("maintheme");
  openMenu({{"musicon"}});
  tapPicture("musicon");
  EXPECT_FALSE(gConfig->getMusicOn() || gAudio->playing(SoundManager::kMusicChannel));
  wait(700);
  tapPicture("musicoff");
  EXPECT_TRUE(gConfig->getMusicOn() && gAudio->playing(SoundManager::kMusicChannel));
  // This is 1500 ms after the first toggle but only 800 after the second. The fold comes by 1100,
  // so without a restart it would have been reported already.
  wait(800);
  EXPECT_THAT(folds, ElementsAre(false));
  wait(300);
  EXPECT_THAT(folds, ElementsAre(false, true));
}

TEST_F(OptionsMenuTest, ACallbackReplacesTheOwnActionAndMayDestroyTheMenu) {
  // With music off the button shows its other picture, and its own action would switch music on.
  gConfig->setMusicOn(false);
  const Census before = census();
  openMenu({{"musicon", [this] { find<OptionsMenu>()->destroy(); }}});
  tapPicture("musicoff");
  EXPECT_FALSE(gConfig->getMusicOn());
  EXPECT_EQ(census(), before);
}

TEST_F(OptionsMenuTest, AnOptionCaughtOnItsWayInStillFoldsAway) {
  int uses = 0;
  openMenu({{"resetbutton"}, {"musicon"}, {"homebutton", [&] { ++uses; }}});
  find<OptionsMenu>()->toggleOptions();
  tapPicture("homebutton");
  wait(2000);
  EXPECT_EQ(uses, 1);
  EXPECT_FALSE(image("homebutton"));
  EXPECT_THAT(folds, ElementsAre(false, true));
}

TEST_F(OptionsMenuTest, AButtonTakesAPressWhereItComesToRestWhileTheSpringCarriesItPast) {
  int uses = 0;
  int tapsBeneath = 0;
  Scope scope;
  scope.listen(gInput->taps(), [&](const Tap&) { return ++tapsBeneath, false; });
  // Attached here because openMenu waits until the buttons have settled.
  auto& menu = gStage->attach<OptionsMenu>(std::vector<OptionsMenu::Option>{
      {"resetbutton"}, {"musicon"}, {"homebutton", [&] { ++uses; }}});
  menu.pDisplayGroup.setPosition(gStage->center());
  // Third button up: 103 to the first and 93 for each further one, so 289 above the centre.
  const Vec2 place = gStage->center() + Vec2{0, -103 - 2 * 93};
  tapPicture("optionsbutton");
  wait(100);
  ASSERT_GT(distance(image("homebutton")->contentBounds().center(), place), 60)
      << "the button should still be on its way";
  tap(place);
  EXPECT_EQ(uses, 1);
  EXPECT_EQ(tapsBeneath, 0) << "the tap went on to what lies below";
  wait(2000);
  ASSERT_TRUE(menu.isFolded());
  tap(place);
  EXPECT_EQ(uses, 1) << "a folded menu keeps nothing where its buttons were";
  // The same tap now gets through, which also proves that the listener was working.
  EXPECT_EQ(tapsBeneath, 1);
}

}  // namespace
