#include "core/booksystem/bookmanager.h"
#include "core/navigation.h"
#include "platform/system/device.h"
#include "support/testshell.h"

namespace {

class BackKey : public ShellTest {
 protected:
  BackKey() {
    options.device.platformName = "Android";
    launch();
  }
};

TEST_F(BackKey, LeadsOneStepBack) {
  using namespace scenes;
  // An empty overlay means that none is shown. Where a scene leads to itself, the key is still
  // taken: it closes a popup over the scene or changes nothing.
  const struct {
    std::string scene;
    std::string overlay;
    std::string leadsTo;
  } cases[] = {
      {kSelectUser, "", kTitle},
      {kMainMenu, "", kSelectUser},
      {kActivities, "", kMainMenu},
      {kBookScene, "", kActivities},
      {"core.booksystem.scenes.memory", "", kActivities},
      {"core.booksystem.scenes.onebyonepuzzle", "", kActivities},
      {kDressingRoom, "", kMainMenu},
      {kPaint, "", kMainMenu},
      {kChoosePuzzle, "", kActivities},
      {kPuzzle, "", kChoosePuzzle},
      {kMakerSplash, "", kMakerSplash},
      {kParentsArea, "", kParentsArea},
      {kBookScene, kGameCompleted, kActivities},
      {kBookScene, kChooseGameLevel, kActivities},
      {kPuzzle, "scenes.puzzlegame.finishpuzzlepopup", kActivities},
      {kMemoryGame, "", kActivities},
      {kMemoryGame, kFinishMemoryPopup, kActivities},
      {kMemoryGame, kMemoryChooseLevel, kMemoryGame},
      {kPuzzle, kGenericPopup, kPuzzle},
      {kSelectUser, kChooseUserLevel, kSelectUser},
  };
  gBackTo = {"music"};
  for (const auto& [scene, overlay, leadsTo] : cases) {
    SCOPED_TRACE(fmt::format("{} {}", scene, overlay));
    for (const std::string& name : {scene, overlay, leadsTo}) standInFor(name);
    gScenes->gotoScene(scene);
    if (!overlay.empty()) gScenes->showOverlay(overlay);
    EXPECT_TRUE(pressKey(Key::Back));
    settle();
    EXPECT_EQ(gScenes->sceneName(), leadsTo);
    // The level chooser of the user screen is the one overlay here that stays open.
    EXPECT_EQ(gScenes->overlayName(), overlay == kChooseUserLevel ? overlay : "");
    // The book must be handed over exactly when the way leads to a book's menu, so both sides are
    // compared as truth values.
    EXPECT_EQ(openedWith.as<BookMenuParams>().bookId == "music", leadsTo == kActivities);
  }
  EXPECT_FALSE(gDevice->exitRequested);
}

TEST_F(BackKey, LeadsFromTheWholePagePuzzleOfABookToTheBookMenu) {
  open("direction/onebyonepuzzle");
  ASSERT_EQ(gScenes->sceneName(), "core.booksystem.scenes.onebyonepuzzle");
  gBackTo = {"music"};
  EXPECT_TRUE(pressKey(Key::Back));
  settle();
  EXPECT_EQ(gScenes->sceneName(), scenes::kActivities);
  EXPECT_EQ(gBookManager->pId, "music");
}

TEST_F(BackKey, OnlyItsReleaseOnAndroidLeavesTheAppFromTheTitle) {
  open(scenes::kTitle);
  EXPECT_FALSE(pressKey(Key::Enter));
  EXPECT_FALSE(gInput->key({Key::Back, KeyPhase::Down}));
  EXPECT_FALSE(gDevice->exitRequested);
  EXPECT_TRUE(gInput->key({Key::Back, KeyPhase::Up}));
  EXPECT_TRUE(gDevice->exitRequested);

  options.device.platformName = "Linux";
  launch();
  open(scenes::kTitle);
  EXPECT_FALSE(pressKey(Key::Back));
  EXPECT_FALSE(gDevice->exitRequested || gDevice->navigationBarDimmed);
}

TEST_F(BackKey, TheNavigationBarIsKeptDimmed) {
  // Reads the flag and clears it, so finding it set again after four seconds proves that the app
  // renews it.
  EXPECT_TRUE(std::exchange(gDevice->navigationBarDimmed, false));
  wait(4000);
  EXPECT_TRUE(gDevice->navigationBarDimmed);
}

}  // namespace
