/*
 * Checks how the wins that the progress manager holds decide what a book's six slots show and
 * open. Wins are recorded directly, without playing, and the menu is then opened again to show
 * them. Taps on the slots follow the way into a game, and gBackTo tells which book it leads back
 * to.
 */
#include "core/booksystem/bookmanager.h"
#include "core/booksystem/progressmanager.h"
#include "core/navigation.h"
#include "platform/audio/audio.h"
#include "scenes/slots.h"
#include "support/test.h"

namespace {

class BookMenu : public AppTest {
 protected:
  void openMenu(const std::string& bookId) {
    gotoBookMenu(bookId, kAtOnce);
    wait(1400);
  }

  static void winSlots(const std::string& bookId, int count) {
    for (int slot = 1; slot <= count; ++slot)
      gProgressManager->completeGame(User{}.id, bookId, sceneOfSlot(slot), 1);
  }
};

TEST_F(BookMenu, EveryBookShowsStickersForWhatIsWonAndSpeaksOnlyOnce) {
  for (const std::string book : {"maths", "games", "direction", "music", "memory"}) {
    openMenu(book);
    EXPECT_EQ(images(book + "/silhouette").size(), 6u);
    winSlots(book, 6);
    openMenu(book);
    EXPECT_EQ(images(book + "/sticker").size(), 6u);
    EXPECT_THAT(images("silhouette"), IsEmpty());
    // The menu has opened twice by now, before and after the wins, but its line is heard once.
    EXPECT_EQ(played("submenu" + book), 1);
    EXPECT_EQ(gBookManager->pId, book);
  }
}

TEST_F(BookMenu, TheSuperGameOpensAfterFiveWins) {
  winSlots("maths", 4);
  openMenu("maths");
  sounds.clear();
  tap(*image("silhouette6"));
  settle();
  EXPECT_THAT(sounds, ElementsAre(HasSubstr("cannotplaysupergame")));
  EXPECT_EQ(gScenes->sceneName(), scenes::kActivities);

  winSlots("maths", 5);
  openMenu("maths");
  tap(*image("silhouette6"));
  settle();
  EXPECT_EQ(gBookManager->getCurrentSceneName(), "gamescene6");
  EXPECT_EQ(gBackTo.bookId, "maths");
}

TEST_F(BookMenu, TheParksFifthSlotOpensTheJigsawWithTheMusicPlaying) {
  // An empty scene takes the chooser's place, so only the way to it is tested.
  gScenes->define(scenes::kChoosePuzzle, [] { return std::make_unique<Scene>(); });
  openMenu("games");
  tap(*image("silhouette5"));
  settle();
  EXPECT_EQ(gScenes->sceneName(), scenes::kChoosePuzzle);
  EXPECT_EQ(gBackTo.bookId, "games");
  EXPECT_TRUE(gAudio->playing(2));
}

}  // namespace
