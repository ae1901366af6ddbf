#include "core/booksystem/bookmanager.h"
#include "core/scenenames.h"
#include "support/bookplayers.h"
#include "support/mathsplayers.h"

namespace {

/// A child's way through the app, from an empty device, by touch alone.
class Road : public GameTest {
 protected:
  /// Waits for a picture to come and stand still, taps it, and waits for what that opens.
  void choose(std::string_view picture) {
    ASSERT_TRUE(waitUntil([&] { return image(picture) && !gScenes->inTransition(); }))
        << "no " << picture << " in " << gScenes->sceneName();
    wait(2500);
    tap(*image(picture));
    wait(400);
    settle();
  }

  void winSlot(int slot) {
    choose(fmt::format("silhouette{}", slot));
    ASSERT_EQ(gBookManager->getCurrentSceneName(), fmt::format("gamescene{}", slot));
    join(1);
    ASSERT_TRUE(win(mathsPlayers()[slot - 1]));
    EXPECT_TRUE(waitUntil([&] { return image(fmt::format("maths/sticker{}", slot)); }));
    choose("backbutton");
  }

  /// Wins the game in a slot of a book with its player, and goes back to the book's menu.
  void winSlot(std::string_view book, int slot, const GamePlayer& player, bool sticker = true) {
    choose(fmt::format("silhouette{}", slot));
    ASSERT_EQ(gBookManager->getCurrentSceneName(), fmt::format("gamescene{}", slot));
    join(1, player.ready);
    if (!player.startsWith.empty()) tap(*image(player.startsWith));
    ASSERT_TRUE(win(player)) << book << " " << slot;
    if (!sticker) return settle();
    EXPECT_TRUE(waitUntil([&] { return image(fmt::format("{}/sticker{}", book, slot)); }));
    choose("backbutton");
  }

  /// Walks along the street until the door is in view, and goes in.
  void enter(std::string_view door) {
    const auto inView = [&] {
      const Image* picture = image(door);
      return picture && gStage->contentArea().contains(picture->contentBounds().center());
    };
    // Both arrows are one picture, the left one mirrored.
    const auto rightArrow = [this]() -> Image* {
      for (Image* arrow : images("rightarrow.png")) {
        if (arrow->contentBounds().center().x > gStage->center().x) return arrow;
      }
      return nullptr;
    };
    for (int push = 0; push < 8 && !inView(); ++push) {
      ASSERT_TRUE(waitUntil([&] { return rightArrow() != nullptr; }));
      tap(*rightArrow());
      wait(2500);
    }
    choose(door);
  }

  void createPlayer(int avatar) {
    choose(fmt::format("character{}.png", avatar));
    choose("okbutton");
    choose("level1");
  }
};

TEST_F(Road, LeadsThroughTheCakeShopToTheSuperGameAndIsRememberedAfterARestart) {
  start();
  choose("playbutton");
  createPlayer(2);
  choose("cakeshop_door");
  choose("silhouette6");
  EXPECT_EQ(played("cannotplaysupergame"), 1);
  for (int slot = 1; slot <= 5; ++slot) ASSERT_NO_FATAL_FAILURE(winSlot(slot));
  EXPECT_EQ(played("/supergame"), 1);
  EXPECT_EQ(images("maths/sticker").size(), 5u);

  start();
  choose("playbutton");
  choose("character2");
  choose("cakeshop_door");
  EXPECT_EQ(images("maths/sticker").size(), 5u);
  ASSERT_NO_FATAL_FAILURE(winSlot(6));
  EXPECT_EQ(images("maths/sticker").size(), 6u);

  choose("homebutton");
  choose("usersbuttonframe");
  choose("newuserbutton");
  createPlayer(3);
  choose("cakeshop_door");
  EXPECT_EQ(images("maths/silhouette").size(), 6u);
}

TEST_F(Road, LeadsThroughTheBookshopAndTheTheatreToTheirSuperGames) {
  start();
  choose("playbutton");
  createPlayer(4);
  enter("bookstore_door");
  const GamePlayer bookshop[] = {cardPairsPlayer(false),    hideAndSeekPlayer(),
                                 memorizePositionsPlayer(), memorizeSequencePlayer(),
                                 shopListPlayer(),          repeatSequencePlayer()};
  for (int slot = 1; slot <= 5; ++slot)
    ASSERT_NO_FATAL_FAILURE(winSlot("memory", slot, bookshop[slot - 1]));
  EXPECT_EQ(played("/supergame"), 1);
  // The super game's overlay gives no sticker; the menu shows it won.
  ASSERT_NO_FATAL_FAILURE(winSlot("memory", 6, bookshop[5], false));
  EXPECT_EQ(gScenes->overlayName(), scenes::kGameCompleted);
  choose("backbutton");
  EXPECT_EQ(images("memory/sticker").size(), 6u);

  choose("homebutton");
  enter("theater_door");
  const GamePlayer theatre[] = {listenAndRecognizePlayer(), cardPairsPlayer(true),
                                xylophonePlayer(), sortByVolumePlayer(), pianolaPlayer()};
  for (int slot = 1; slot <= 5; ++slot)
    ASSERT_NO_FATAL_FAILURE(winSlot("music", slot, theatre[slot - 1]));
  EXPECT_EQ(images("music/sticker").size(), 5u);
  // The drum kit is played, not won.
  choose("silhouette6");
  ASSERT_EQ(gBookManager->getCurrentSceneName(), "gamescene6");
  choose("drums/snare");
  EXPECT_GT(played("drums/snare"), 0);
}

}  // namespace
