/*
 * Walks through the start of the app up to the title screen, and through the language chooser that
 * opens from the title and the town. Time passes on the virtual clock, so the waits pin down when
 * a picture or button may appear. Handles to a scene tell whether it was rebuilt, which its name
 * alone would not show.
 */
#include "core/booksystem/config.h"
#include "scenes/shellstate.h"
#include "support/testshell.h"
#include "util/localize.h"

namespace {

class Title : public ShellTest {
 protected:
  void openChooser() {
    tapPicture("languagebutton");
    ASSERT_TRUE(waitUntil([] { return gScenes->overlayName() == scenes::kChooseLanguage; }));
    settle();
  }
};

TEST_F(Title, AStartLeadsPastTheWakingDragonToThePlayButton) {
  start();
  standInFor(scenes::kSelectUser);
  ASSERT_TRUE(arrivesAt(scenes::kMakerSplash));
  // The dragon pictures must swap between 1400 and 1600 ms from here.
  wait(1400);
  EXPECT_TRUE(image("dragon1") && !image("dragon2"));
  wait(200);
  EXPECT_TRUE(image("dragon2") && !image("dragon1"));
  ASSERT_TRUE(arrivesAt(scenes::kTitle));
  EXPECT_THAT(sounds,
              ElementsAre(HasSubstr("moonbrook"), HasSubstr("crowd"), HasSubstr("maintheme")));

  const Vec2 shop = image("clothingstore")->contentPosition();
  // The play button is due between 1900 and 3100 ms, after the shop has slid more than 100 units
  // to the left.
  wait(1900);
  EXPECT_FALSE(image("playbutton"));
  EXPECT_LT(image("clothingstore")->contentPosition().x, shop.x - 100);
  wait(1200);
  tapPicture("playbutton");
  EXPECT_TRUE(arrivesAt(scenes::kSelectUser));
}

TEST_F(Title, ASuspendDuringTheStartLeavesNoChangeOfSceneBehind) {
  for (const char* scene : {scenes::kBuildInItems, scenes::kMakerSplash}) {
    start();
    ASSERT_TRUE(arrivesAt(scene));
    suspendAndResume();
    // Long enough for a scene change left over from before the suspend to fire and show up in the
    // name.
    wait(5000);
    EXPECT_EQ(gScenes->sceneName(), scenes::kMainMenu);
  }
}

TEST_F(Title, BrokenLayoutsGiveEmptyScreensThatStillLeadOn) {
  addResource("resource/splash/mbksplash.xml", "<layer>");
  addResource("resource/splash/licensesplash/licensesplash.xml", "<layer>");
  start();
  ASSERT_TRUE(arrivesAt(scenes::kTitle));
  wait(2500);
  EXPECT_THAT(sounds, IsEmpty());
  expectBadResource("mbksplash.xml");
  expectBadResource("licensesplash.xml");
}

TEST_F(Title, ClosingTheChooserWithoutAChangeBringsThePlayButtonAtOnce) {
  for (const bool byBackdrop : {true, false}) {
    open(scenes::kTitle);
    const Handle<Scene> title = gScenes->scene();
    openChooser();
    byBackdrop ? tap(Vec2{100, 100}) : tapText("English");
    EXPECT_EQ(gScenes->overlayName(), "");
    EXPECT_TRUE(image("playbutton"));
    wait(1000);
    // The handle would be empty if the scene had been destroyed, so the title was not rebuilt.
    EXPECT_TRUE(title);
  }
}

TEST_F(Title, EachLanguageIsSavedAndRebuildsTheTitle) {
  const std::pair<const char*, const char*> languages[] = {
      {"Deutsch", "de"},  {"English", "en"},  {"Español", "es"},   {"Español (Latino)", "la"},
      {"Français", "fr"}, {"Italiano", "it"}, {"Português", "pt"}, {"русский", "ru"}};
  open(scenes::kTitle);
  for (const auto& [label, code] : languages) {
    // Filled in each round, so that the rebuild has something to clear.
    gSoundInstructions = {"maths"};
    openChooser();
    tapText(label);
    ASSERT_TRUE(waitUntil([] { return gScenes->sceneName() == scenes::kLanguageReload; })) << label;
    ASSERT_TRUE(arrivesAt(scenes::kTitle));
    EXPECT_EQ(_->language(), code);
    EXPECT_THAT(gSoundInstructions, IsEmpty());
  }
  // The last choice, Russian, has to come back from the disk in each of the three settings.
  launch();
  EXPECT_THAT(
      (std::array{gConfig->getLanguage(), gConfig->getTextLanguage(), gConfig->getVoiceLanguage()}),
      testing::Each("ru"));
}

TEST_F(Title, ADoubleTapOnALanguageStillRebuildsTheTown) {
  open(scenes::kMainMenu);
  const Handle<Scene> town = gScenes->scene();
  tapPicture("optionsbutton");
  wait(800);
  openChooser();
  tapText("Deutsch");
  // This tap comes while the change begun by the first one is still under way.
  tapText("Deutsch");
  wait(2000);
  EXPECT_FALSE(town);
  EXPECT_EQ(gScenes->sceneName(), scenes::kMainMenu);
  EXPECT_EQ(_->language(), "de");
}

}  // namespace
