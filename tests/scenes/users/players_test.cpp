/*
 * Drives the screens on which players are chosen, created, deleted and given a photo as avatar.
 * `PlayerScreens` covers the tile grid, the trash and the create panel; `PhotoAvatar` adds a fake
 * camera with a two-coloured photo. The tests act through taps and drags on pictures found by file
 * name, then check positions, sounds and the global user and progress managers. Several of them
 * make players directly, before the screen under test opens.
 */
#include <filesystem>

#include "core/booksystem/config.h"
#include "core/booksystem/progressmanager.h"
#include "core/designarea.h"
#include "scenes/shellstate.h"
#include "support/testshell.h"

namespace {

using Status = DesktopReply::Status;

class PlayerScreens : public ShellTest {
 protected:
  // Choosing a player leads to the main menu, and these tests only need to see that it was
  // reached.
  PlayerScreens() { standInFor(scenes::kMainMenu); }

  void addPlayers(std::initializer_list<int> avatars) {
    for (const int avatar : avatars) gUsersManager->createNewUser(avatar);
  }

  void tapAndWait(std::string_view picture) {
    tapPicture(picture);
    wait(1100);
  }

  // An ASSERT cannot be used in a function that returns a value, so a missing picture is reported
  // by EXPECT and the test goes on with the origin.
  Vec2 placeOf(std::string_view picture) const {
    const Image* found = image(picture);
    EXPECT_TRUE(found) << "nothing shows " << picture;
    return found ? found->contentPosition() : Vec2{};
  }

  Vec2 fromCenter(std::string_view picture) const { return placeOf(picture) - gStage->center(); }
  void dropOnTrash(std::string_view tile) { drag(placeOf(tile), placeOf("trash")); }
};

TEST_F(PlayerScreens, AFirstStartLeadsThroughAnAvatarAndALevelToTheTown) {
  // Seeded with a scroll position that a new player must not inherit; it has to be 0 in the end.
  gMainMenuScroll = 500;
  open(scenes::kSelectUser);
  ASSERT_EQ(gScenes->overlayName(), scenes::kCreateUser);
  EXPECT_EQ(played("welcomecreateuser_nocamera"), 1);
  // The slash matters: `played` looks for a part of the name, and without it the welcome sound
  // would count as well.
  EXPECT_EQ(played("/createuser"), 0);
  EXPECT_FALSE(image("okbutton"));
  EXPECT_FALSE(image("camera.png"));

  tapAndWait("character2.png");
  tapAndWait("character4.png");
  tapAndWait("character4_sel.png");
  EXPECT_EQ(played("tap.mp3"), 2) << "the chosen tile ignores touches";
  EXPECT_EQ(images("_sel.png").size(), 1);

  tapAndWait("okbutton");
  EXPECT_EQ(played("choosedifficulty"), 1);
  EXPECT_THAT(texts(), Contains("Choose your difficulty level"));
  tapPicture("level3");
  ASSERT_TRUE(arrivesAt(scenes::kMainMenu));
  // The later choice wins: avatar 4 gives the name "user4", while the id is 1 because this is the
  // first player.
  EXPECT_EQ(gProgressManager->pCurrentUser, (User{1, "user4", 4}));
  EXPECT_EQ(gMainMenuScroll, 0);

  // The relaunch keeps the directories, so level 3 can only come from what was saved.
  launch();
  EXPECT_EQ(gProgressManager->getGameLevel("maths", "gamescene1", 1), 3);
}

TEST_F(PlayerScreens, ATileThatBarelyMovedIsTappedAndAnyOtherSlidesHome) {
  addPlayers({1, 2, 3});
  // Players 2 and 3 remain, so 2 stands at -290 and 3 in the middle of the row.
  gUsersManager->deleteUser(1);
  open(scenes::kSelectUser);
  EXPECT_FALSE(gScenes->overlay());
  EXPECT_EQ(played("selectuser"), 1);
  const Vec2 home = placeOf("character3");
  EXPECT_THAT(home, isNear(gStage->center()));

  press(home);
  moveTo({5, 5}, 0, 4);
  EXPECT_THAT(placeOf("character3"), isNear(Vec2{5, 5}));
  EXPECT_THAT(fromCenter("character2"), isNear(Vec2{-290, 0})) << "the grid stays where it is";
  // Let go 21 units from home the tile slides back; at 19 units, below, the same gesture counts as
  // a tap. The way in between does not matter, as the detour to the corner shows.
  moveTo(home + Vec2{21, 0});
  release();
  wait(400);
  EXPECT_THAT(placeOf("character3"), isNear(home));
  ASSERT_EQ(gScenes->sceneName(), scenes::kSelectUser);

  drag(home, home + Vec2{19, 0});
  ASSERT_TRUE(arrivesAt(scenes::kMainMenu));
  EXPECT_EQ(gProgressManager->pCurrentUser.id, 3);
}

TEST_F(PlayerScreens, TheTrashOpensForATileNearbyButAsksOnlyForOneOnTopOfIt) {
  addPlayers({1});
  open(scenes::kSelectUser);
  const Vec2 trash = placeOf("trash");
  press(placeOf("character1"));
  // At 275 units the lid stays shut, at 135 it opens but a release asks nothing, and at 125 the
  // question comes. Opening therefore reaches further than deleting.
  moveTo(trash - Vec2{275, 0});
  EXPECT_FALSE(image("trash_opened"));
  moveTo(trash - Vec2{135, 0});
  EXPECT_TRUE(image("trash_opened"));
  release();
  EXPECT_FALSE(image("trash_opened"));
  EXPECT_FALSE(gScenes->overlay());

  // Lets the tile slide home first, since the next drag starts from where it is now.
  wait(400);
  drag(placeOf("character1"), trash - Vec2{125, 0});
  EXPECT_THAT(texts(), Contains("Are you sure you want to delete this player?"));
  EXPECT_EQ(played("deleteuser"), 1);
}

TEST_F(PlayerScreens, NoAndTheBackKeyBothSpareThePlayerAndBringTheTileHome) {
  options.device.platformName = "Android";
  // The platform name is read when the platform is made, so it needs a relaunch, and the players
  // are added to the services that this builds.
  launch();
  addPlayers({1});
  open(scenes::kSelectUser);
  const Vec2 home = placeOf("character1");
  for (const bool byKey : {false, true}) {
    dropOnTrash("character1");
    ASSERT_TRUE(gScenes->overlay());
    // Both branches of a conditional must be void here, hence the cast of the bool from
    // `pressKey`.
    byKey ? void(pressKey(Key::Back)) : tapPicture("nobutton");
    wait(1000);
    EXPECT_THAT(placeOf("character1"), isNear(home));
    EXPECT_EQ(gUsersManager->pData.size(), 1);
  }
}

TEST_F(PlayerScreens, DeletingOneOfSixClosesTheGapAndFreesTheAvatar) {
  addPlayers({1, 2, 3, 4, 5});
  // With this one there are six players, which fill the grid and leave no place for the button.
  gUsersManager->createNewUser(kPhotoAvatar, "lost.jpg");
  open(scenes::kSelectUser);
  EXPECT_FALSE(image("newuserbutton"));

  dropOnTrash("character2");
  tapAndWait("yesbutton");
  EXPECT_FALSE(gUsersManager->pData.contains(2));
  EXPECT_FALSE(image("character2"));
  // The tiles move up: 1, 3 and 4 fill the upper row at x -290, 0 and 290, then 5, the photo and
  // the new button fill the lower one.
  EXPECT_THAT(fromCenter("character4"), isNear(Vec2{290, -145}));
  EXPECT_THAT(fromCenter("avatarframe"), isNear(Vec2{0, 145}));
  EXPECT_THAT(fromCenter("newuserbutton"), isNear(Vec2{290, 145}));

  tapAndWait("newuserbutton");
  EXPECT_EQ(played("/createuser_nocamera"), 1);
  EXPECT_EQ(images("character1").size(), 1) << "only the player's own tile";
  tapAndWait("character2");
  tapAndWait("okbutton");
  // The id 2 is given out again too, although higher ids are in use.
  EXPECT_EQ(gProgressManager->pCurrentUser, (User{2, "user2", 2}));
}

TEST_F(PlayerScreens, WithoutTheCameraFiveWearAllTheDrawingsAndNoNewPlayerIsOffered) {
  addPlayers({1, 2, 3, 4, 5});
  open(scenes::kSelectUser);
  EXPECT_FALSE(image("newuserbutton")) << "it would open a panel with nothing to choose";
  EXPECT_THAT(fromCenter("character1"), isNear(Vec2{-290, -145}));

  dropOnTrash("character3");
  tapAndWait("yesbutton");
  tapAndWait("newuserbutton");
  // The tile of player 3 is gone, so the one picture found belongs to the panel.
  EXPECT_EQ(images("character3").size(), 1) << "the freed drawing is offered";
}

TEST_F(PlayerScreens, TheCreateScreenClosesToThePlayersAsAnOverlayAndAsAScene) {
  addPlayers({1});
  open(scenes::kCreateUser);
  tap(gStage->center() + Vec2{-520, 0});
  wait(500);
  ASSERT_EQ(gScenes->sceneName(), scenes::kCreateUser) << "the panel swallows touches";
  tapPicture("closebutton");
  ASSERT_TRUE(arrivesAt(scenes::kSelectUser));

  tapAndWait("newuserbutton");
  ASSERT_TRUE(gScenes->overlay());
  // A point beside the panel: it closes the overlay, whereas the tap at -520 above still hit the
  // panel.
  tap({30, 30});
  settle();
  EXPECT_FALSE(gScenes->overlay());
}

TEST_F(PlayerScreens, TheCameraIsOfferedAndSpokenOfOnlyWhenItIsAllowedAndThere) {
  struct Case {
    bool enabled;
    Status camera;
    bool offered;
  };
  for (const auto [enabled, camera, offered] :
       {Case{true, Status::Done, true}, Case{true, Status::Unavailable, false},
        Case{false, Status::Done, false}}) {
    // Both the setting and the camera status are set before the screen opens, and each case opens
    // it anew.
    gConfig->pCameraEnabled = enabled;
    desktop.camera.status = camera;
    open(scenes::kCreateUser);
    EXPECT_EQ(image("camera.png") != nullptr, offered);
    EXPECT_THAT(sounds.back(), HasSubstr(offered ? "/createuser.mp3" : "/createuser_nocamera"));
  }
}

// Adds a camera that delivers at once unless a test changes its status or makes it dawdle.
class PhotoAvatar : public PlayerScreens {
 protected:
  static constexpr Color kRed{1, 0, 0};
  static constexpr Color kBlue{0, 0, 1};

  /// The camera sees red on the left and blue on the right.
  PhotoAvatar() {
    gConfig->pCameraEnabled = true;
    desktop.camera.photo = Bitmap::filled(40, 30, kRed);
    for (int y = 0; y < 30; ++y) {
      for (int x = 20; x < 40; ++x) desktop.camera.photo.set(x, y, kBlue);
    }
  }

  std::vector<Vec2> photoSizes() const {
    std::vector<Vec2> sizes;
    for (const Image* shown : all<Image>()) {
      // A photo is made from pixels and has no file name, which sets it apart from the drawn
      // pictures.
      if (shown->fileName().empty()) sizes.push_back(shown->contentBounds().size());
    }
    return sizes;
  }

  static int savedPhotos() {
    return std::ranges::count_if(gFiles->list(inDocuments("")),
                                 [](const std::string& name) { return name.ends_with(".jpg"); });
  }
};

TEST_F(PhotoAvatar, WhatTheCircleShowsAfterTurningThePhotoBecomesThePlayersTile) {
  open(scenes::kSelectUser);
  tapAndWait("camera.png");
  const Vec2 center = gStage->center();
  press(center - Vec2{100, 0}, 0);
  press(center + Vec2{100, 0}, 1);
  // The left finger goes to the top and the right one to the bottom, a quarter turn clockwise.
  // Red, on the left at first, ends up above and blue below. The fingers also move from 200 to 300
  // units apart, which enlarges the photo.
  moveTo(center - Vec2{0, 150}, 0, 4);
  moveTo(center + Vec2{0, 150}, 1, 4);
  release(0);
  release(1);

  tapPicture("okbutton");
  // The second tap and the camera tap follow at once and must add neither a player nor a photo.
  tapPicture("okbutton");
  tapPicture("camerabutton");
  EXPECT_EQ(gUsersManager->pData.size(), 1);
  EXPECT_EQ(desktop.photosAskedFor, 1);
  EXPECT_EQ(played("camera.mp3"), 1);
  EXPECT_THAT(gProgressManager->pCurrentUser.avatarImage.value_or(""),
              testing::MatchesRegex("avatar[0-9]+\\.jpg"));
  wait(1500);
  tapPicture("level1");
  ASSERT_TRUE(arrivesAt(scenes::kMainMenu));

  open(scenes::kSelectUser);
  const Vec2 tile = placeOf("avatarframe");
  // The points lie right of the middle above and left of it below. Without the turn the upper one
  // would be blue and the lower one red.
  EXPECT_THAT(pixel(tile + Vec2{40, -60}), isNear(kRed, 0.05f));
  EXPECT_THAT(pixel(tile + Vec2{-40, 60}), isNear(kBlue, 0.05f));
}

TEST_F(PhotoAvatar, EachNewPhotoIsFittedInPlaceOfTheLastAndAFailureKeepsIt) {
  desktop.camera.status = Status::Cancelled;
  open(scenes::kTakeAvatarPicture);
  EXPECT_THAT(photoSizes(), IsEmpty());
  EXPECT_THAT(texts(), IsEmpty());

  desktop.camera.status = Status::Done;
  tapAndWait("camerabutton");
  // 40 x 30 times 25 is 1000 x 750, and below 10 x 20 times 35 is 350 x 700: the proportions are
  // kept. A single element also means that the earlier photo is gone.
  EXPECT_THAT(photoSizes(), ElementsAre(isNear(Vec2{1000, 750})));
  desktop.camera.photo = Bitmap::filled(10, 20, kRed);
  tapAndWait("camerabutton");
  // A failure says so and keeps the last photo, while the cancelled attempt above shows no text.
  desktop.camera.status = Status::Failed;
  tapAndWait("camerabutton");
  EXPECT_THAT(photoSizes(), ElementsAre(isNear(Vec2{350, 700})));
  EXPECT_THAT(texts(), Contains("The photo could not be taken."));
}

TEST_F(PhotoAvatar, APhotoThatComesAfterSavingChangesNothing) {
  desktop.dawdling = true;
  open(scenes::kTakeAvatarPicture);
  tapAndWait("camerabutton");
  // One request, although the button was tapped too: the first is still unanswered.
  EXPECT_EQ(desktop.photosAskedFor, 1);
  tapPicture("okbutton");
  desktop.dawdling = false;
  step(2);
  // The late photo would have appeared as 1000 x 750, as in the test above, so this size shows
  // that it was dropped.
  EXPECT_THAT(photoSizes(), ElementsAre(isNear(Vec2{700, 700})));
  EXPECT_FALSE(image("camera.png"));
}

TEST_F(PhotoAvatar, LeavingJustAfterSavingOpensNoLevelQuestionOverTheNextScreen) {
  open(scenes::kTakeAvatarPicture);
  tapPicture("okbutton");
  tapPicture("backbutton");
  // The level question follows the saving after a delay, so the test has to outwait it.
  wait(2000);
  EXPECT_EQ(gScenes->sceneName(), scenes::kCreateUser);
  EXPECT_FALSE(gScenes->overlay());
}

TEST_F(PhotoAvatar, OnAVeryWideScreenTheButtonsKeepClearOfTheSideBars) {
  options.device.pixelWidth = 1800;
  launch();
  open(scenes::kTakeAvatarPicture);
  for (const char* button : {"okbutton", "backbutton"}) {
    EXPECT_LT(image(button)->contentBounds().right, visibleArea().right) << button;
  }
}

TEST_F(PhotoAvatar, NoPlayerIsMadeWhenThePhotoCannotBeSaved) {
  open(scenes::kTakeAvatarPicture);
  // Without the documents folder the picture cannot be written, and the player must not be made
  // either.
  std::filesystem::remove_all(*gFiles->locate(inDocuments("")));
  tapAndWait("okbutton");
  EXPECT_THAT(texts(), Contains("The photo could not be saved."));
  EXPECT_THAT(gUsersManager->pData, IsEmpty());
  EXPECT_FALSE(gScenes->overlay());
}

TEST_F(PhotoAvatar, ASeventhPlayerIsRefusedEitherWayAndTheCurrentOneStays) {
  // Six players share drawing 1, so drawing 2 is free to be picked on the create screen. The photo
  // screen does not have it, hence the condition in the loop.
  addPlayers({1, 1, 1, 1, 1, 1});
  gProgressManager->pCurrentUser = gUsersManager->pData.at(3);
  for (const char* screen : {scenes::kCreateUser, scenes::kTakeAvatarPicture}) {
    open(screen);
    if (image("character2")) tapAndWait("character2");
    tapAndWait("okbutton");
    EXPECT_THAT(texts(), Contains("There are six players already."));
    EXPECT_FALSE(gScenes->overlay());
    tapText("OK");
  }
  EXPECT_EQ(gProgressManager->pCurrentUser.id, 3);
  // A refused player must leave no picture file behind.
  EXPECT_EQ(savedPhotos(), 0);
}

}  // namespace
