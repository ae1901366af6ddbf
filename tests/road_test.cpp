#include "core/booksystem/bookmanager.h"
#include "core/scenenames.h"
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

}  // namespace
