/*
 * Plays out the celebration after a won game and checks its sounds, stickers and buttons against
 * the clock. Usually a test opens a scene, lets its game item report the win, then moves time on
 * and looks at what is on show. Two tests put up the overlay directly instead, without a win.
 */
#include "core/booksystem/progressmanager.h"
#include "core/booksystem/scenegames/gameitem.h"
#include "core/booksystem/soundmanager.h"
#include "core/navigation.h"
#include "scenes/slots.h"
#include "support/testbook.h"

namespace {

class Celebration : public BookTest {
 protected:
  /// Reports the game of a scene as won.
  void winIn(const std::string& screen, GameCompletedParams params = {}) {
    open(screen);
    // The sounds of opening the scene are dropped, so later checks hear only what follows the win.
    sounds.clear();
    find<GameItem>()->pDisplayGroup.dispatch({game_events::kCompleted, params});
  }

  // Gives an empty name while channel 2 is silent, so a check of the name fails instead of reading
  // a missing sound.
  std::string music() const { return gAudio->soundOn(2) ? gAudio->soundOn(2)->name : ""; }
};

TEST_F(Celebration, AwardsTheStickerOnlyForAFirstWin) {
  winIn("maths/gamescene4");
  wait(1966);
  EXPECT_THAT(sounds, ElementsAre(HasSubstr("crowd"), HasSubstr("endgamemusic")));
  EXPECT_EQ(gAudio->volume(2), 0.5f);
  // The sticker is due right after 1966 ms, and the level buttons follow within another second. A
  // repeated win skips the sticker, so its buttons are up by 2000 ms.
  step();
  EXPECT_TRUE(image("maths/sticker4"));
  EXPECT_EQ(played("/sticker"), 1);
  EXPECT_FALSE(image("level1"));
  wait(1000);
  EXPECT_TRUE(image("level1"));

  winIn("maths/gamescene4");
  wait(2000);
  EXPECT_FALSE(image("sticker"));
  EXPECT_TRUE(image("level1"));
  EXPECT_EQ(played("finishgame"), 1);
}

TEST_F(Celebration, TheFifthStickerBringsTheSuperGameAndNothingOverlaps) {
  // Slots 1, 2, 3 and 5 are filled beforehand, which makes the win in scene 4 the fifth sticker.
  for (const int slot : {1, 2, 3, 5})
    gProgressManager->completeGame(User{}.id, "maths", sceneOfSlot(slot), 1);
  winIn("maths/gamescene4");
  wait(4466);
  EXPECT_FALSE(image("level1"));
  wait(1100);
  EXPECT_EQ(played("supergame"), 1);
  std::vector<Rect> boxes;
  for (const char* name : {"sticker4", "supergame", "level1", "level2", "level3"}) {
    const Rect box = image(name)->contentBounds();
    EXPECT_EQ(box.intersected(gStage->contentArea()), box) << name;
    for (const Rect& other : boxes) EXPECT_FALSE(box.overlaps(other)) << name;
    boxes.push_back(box);
  }
}

TEST_F(Celebration, WithoutLevelsOrStickerOffersOnePlayButton) {
  gProgressManager->setDefaultLevel(2);
  winIn("maths/gamescene4", {.hasLevels = false, .hasSticker = false});
  wait(3000);
  EXPECT_FALSE(image("sticker") || image("level1"));
  tap(*image("playbutton_big"));
  EXPECT_EQ(gScenes->overlayName(), "");
  EXPECT_EQ(find<GameItem>()->pLevel, 2);
  EXPECT_EQ(played("addition.mp3"), 1);
  EXPECT_THAT(music(), HasSubstr("cakeshop"));
  EXPECT_EQ(gAudio->volume(2), SoundManager::kDefaultMusicVolume);
}

TEST_F(Celebration, ASceneWithoutAStickerGoesOnToTheReplayAndKeepsItsOwnMotion) {
  openScene({.items = dot("glow", R"(effect="animatedglow")")});
  const Census before = census();
  gScenes->showOverlay(scenes::kGameCompleted);
  wait(3000);
  tap(*image("level2"));
  wait(400);
  EXPECT_EQ(census(), before);
}

TEST_F(Celebration, LeftEarlyStartsNoMusicOfItsOwn) {
  options.device.platformName = "Android";
  for (const bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "back key" : "back button");
    launch();
    winIn("maths/gamescene4");
    // The cast gives both branches the type void, as the conditional operator demands once one of
    // them is void.
    byKey ? void(pressKey(Key::Back)) : tap(*image("backbutton"));
    wait(3000);
    EXPECT_EQ(gScenes->sceneName(), scenes::kActivities);
    EXPECT_EQ(played("endgamemusic") + played("cakeshop"), 0);
    EXPECT_THAT(music(), HasSubstr("maintheme"));
    EXPECT_TRUE(image("maths/sticker4"));
  }
}

TEST_F(Celebration, OverTheJigsawItIsTheJigsawsWin) {
  // An empty scene under the jigsaw's name will do, since the overlay gets no params and must
  // still find sticker 5.
  gScenes->define(scenes::kPuzzle, [] { return std::make_unique<Scene>(); });
  gScenes->gotoScene(scenes::kPuzzle);
  gScenes->showOverlay(scenes::kGameCompleted);
  wait(2000);
  EXPECT_TRUE(image("games/sticker5"));
}

}  // namespace
