#include "core/booksystem/progressmanager.h"
#include "core/designarea.h"
#include "core/navigation.h"
#include "platform/display/sprite.h"
#include "scenes/shellstate.h"
#include "support/testshell.h"
#include "util/globalfunctions.h"

namespace {

class Town : public ShellTest {
 protected:
  static constexpr Vec2 kSky{700, 120};

  /// Until Pompom has walked in and the street is at rest.
  void visit(float scroll) {
    // Set before the scene opens, because the menu starts from this value; the wait then covers
    // the walk and the glide to a stop.
    gMainMenuScroll = scroll;
    open(scenes::kMainMenu);
    wait(1600);
  }

  // Both arrows carry the same picture name, so only the side of the stage centre tells them
  // apart. Gives null when that arrow is not shown, as at either end of the street.
  Image* arrow(bool right) const {
    for (Image* picture : images("rightarrow")) {
      if ((picture->contentPosition().x > gStage->center().x) == right) return picture;
    }
    return nullptr;
  }

  Sprite& pompom() const { return *find<Sprite>(); }
};

TEST_F(Town, TheGlideAndThenEachArrowPressEndAtAMarkedDoorThatOpensItsPlace) {
  const struct {
    std::string picture;
    std::string scene;
    std::string bookId;
  } stops[] = {{"cakeshop_door", scenes::kActivities, "maths"},
               {"park_door", scenes::kActivities, "games"},
               {"bus.png", scenes::kActivities, "direction"},
               {"school_door", scenes::kPaint},
               {"bookstore_door", scenes::kActivities, "memory"},
               {"theater_door", scenes::kActivities, "music"},
               {"clothingstore_door", scenes::kDressingRoom}};
  visit(0);
  EXPECT_NEAR(gMainMenuScroll, 939, 1);
  for (const auto& stop : stops) {
    SCOPED_TRACE(stop.picture);
    const float scroll = gMainMenuScroll;
    // Only the door at the current stop is on show, and the bus is no door, so its stop counts
    // none.
    EXPECT_EQ(images("_door").size(), stop.picture == "bus.png" ? 0 : 1);
    ASSERT_TRUE(image(stop.picture) && image("hotspot"));
    EXPECT_TRUE(image(stop.picture)->contentBounds().contains(image("hotspot")->contentPosition()));
    standInFor(stop.scene);
    tapPicture("hotspot");
    ASSERT_TRUE(arrivesAt(stop.scene));
    if (!stop.bookId.empty()) {
      EXPECT_EQ(openedWith.as<BookMenuParams>().bookId, stop.bookId);
    }

    // Reopening at the scroll of a stop must not move the street: a stop is a place of rest, and
    // the glide has nothing left to do.
    visit(gMainMenuScroll);
    EXPECT_EQ(gMainMenuScroll, scroll);
    // Comparing addresses finds the ends of the table: the first stop has no left arrow and the
    // last no right one.
    EXPECT_EQ(arrow(false) != nullptr, &stop != std::begin(stops));
    ASSERT_EQ(arrow(true) != nullptr, &stop != std::end(stops) - 1);
    if (arrow(true)) tap(*arrow(true));
    wait(1000);
  }
  tap(*arrow(false));
  wait(1000);
  EXPECT_TRUE(image("theater_door"));
}

TEST_F(Town, ADoorOutOfReachStaysShutButTheBusAlwaysOpens) {
  standInFor(scenes::kActivities);
  visit(600);
  EXPECT_FALSE(image("hotspot"));
  // A place on the street less the scroll gives its place on the screen: 1769 - 600 = 1169.
  tap(designOrigin() + Vec2{1769 - 600, 551});
  wait(500);
  EXPECT_EQ(gScenes->sceneName(), scenes::kMainMenu);

  visit(2600);
  tapPicture("bus.png");
  EXPECT_TRUE(arrivesAt(scenes::kActivities));
}

TEST_F(Town, TheStreetFollowsAFingerAndGlidesOnAsItLastMoved) {
  // The scroll runs against the finger. Dragging 200 to the right in 10 steps takes 3000 to 2800,
  // and the speed of 20 a frame carries it 40 further, to 2760. At 300 a frame the glide stops at
  // 1200, and near the ends the street settles at 66, 6907 or 6934.
  const struct {
    const char* what;
    float from;
    float dragged;
    int steps;
    bool pauses;
    float to;
  } cases[] = {{"a drag that comes to rest", 3000, -200, 10, true, 3200},
               {"a fling at 20 a frame", 3000, 200, 10, false, 3000 - 200 - 40},
               {"a fling over the limit", 3000, -600, 2, false, 3000 + 600 + 1200},
               {"a fling into the end", 6400, -400, 2, false, 7000 - 93},
               {"let go at the start", 200, 400, 10, true, 66},
               {"let go at the end", 6800, -400, 10, true, 7000 - 66}};
  for (const auto& c : cases) {
    visit(c.from);
    press(kSky);
    moveTo(kSky + Vec2{c.dragged, 0}, 0, c.steps);
    // Holding still for six steps uses up the speed, so the release starts no glide.
    if (c.pauses) step(6);
    release();
    wait(1500);
    EXPECT_NEAR(gMainMenuScroll, c.to, 1) << c.what;
    EXPECT_FALSE(image("dragonxicon")) << c.what;
  }
}

TEST_F(Town, TheStreetCannotBeDraggedUntilPompomHasWalkedIn) {
  gMainMenuScroll = 3000;
  open(scenes::kMainMenu);
  drag(kSky, kSky - Vec2{300, 0});
  wait(1600);
  EXPECT_EQ(gMainMenuScroll, 3000);
  EXPECT_THAT(image("dragonxicon")->contentPosition(), isNear(gStage->center()));
}

TEST_F(Town, PullingPompomLeadsTheStreetHerWay) {
  visit(3000);
  const Vec2 home = pompom().contentBounds().center();
  press(home);
  for (const float side : {1, -1}) {
    moveTo(home + Vec2{side * 200, 0});
    // Read after the finger has moved, so the 460 covers just the ten steps, 46 in each. Pompom
    // herself shifts by 50, a quarter of the finger's 200.
    const float before = gMainMenuScroll;
    step(10);
    EXPECT_FLOAT_EQ(gMainMenuScroll - before, side * 460);
    EXPECT_FLOAT_EQ(pompom().contentPosition().x, home.x + side * 50);
    EXPECT_EQ(pompom().sequence(), side > 0 ? "idle" : "idle_left");
  }
  release();
  wait(1000);
  EXPECT_FLOAT_EQ(pompom().contentPosition().x, home.x);
}

TEST_F(Town, PompomJumpsOnceForTwoTapsAndThenBlinksAgain) {
  visit(3000);
  const float ground = pompom().contentPosition().y;
  tap(pompom());
  wait(200);
  tap(pompom());
  EXPECT_EQ(pompom().sequence(), "jump");
  // Smaller y is higher up. The second tap falls in mid-jump and must not start another, so she is
  // back on the ground within 700 ms.
  EXPECT_NEAR(pompom().contentPosition().y, ground - 150, 15);
  ASSERT_TRUE(waitUntil([&] { return pompom().sequence() == "idle"; }, 700));
  EXPECT_FLOAT_EQ(pompom().contentPosition().y, ground);
  const auto blinks = [&] { return pompom().sequence() == "blink"; };
  // Together the two waits place the first blink between 2900 and 3100 ms after she is idle again.
  EXPECT_FALSE(waitUntil(blinks, 2900));
  EXPECT_TRUE(waitUntil(blinks, 200));
  wait(500);
  EXPECT_TRUE(waitUntil(blinks, 3600));
}

TEST_F(Town, ThePlayerButtonShowsThePlayerAndLeadsToThePlayers) {
  gProgressManager->pCurrentUser = {.id = 1, .avatarId = 3};
  visit(3000);
  EXPECT_TRUE(image("character3"));

  gProgressManager->pCurrentUser = {.id = 1, .avatarId = kPhotoAvatar, .avatarImage = "photo.png"};
  visit(3000);
  // The photo's file does not exist yet, so no picture of it may appear; the next visit finds it.
  EXPECT_FALSE(image("photo.png"));
  addPicture("red.png", Color{1, 0, 0});
  copyFile("red.png", inDocuments("photo.png"));
  visit(3000);
  const Vec2 button = image("usersbuttonframe")->contentPosition();
  EXPECT_THAT(pixel(button), isNear(Color{1, 0, 0}));
  // This point lies about 64 from the centre, and the photo must not reach it, though it fills the
  // middle.
  EXPECT_THAT(pixel(button + Vec2{45, 45}), Not(isNear(Color{1, 0, 0})));

  standInFor(scenes::kSelectUser);
  tap(button);
  EXPECT_TRUE(arrivesAt(scenes::kSelectUser));
}

TEST_F(Town, LeavingInMidJumpWithTheMenuOpenLeavesNothingRunning) {
  standInFor(scenes::kSelectUser);
  gScenes->gotoScene(scenes::kSelectUser);
  const Census before = census();
  visit(3000);
  tapPicture("optionsbutton");
  tap(pompom());
  tapPicture("usersbuttonframe");
  ASSERT_TRUE(arrivesAt(scenes::kSelectUser));
  EXPECT_EQ(census(), before);
}

}  // namespace
