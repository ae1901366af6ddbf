#include "core/booksystem/soundmanager.h"
#include "scenes/genericpopup.h"
#include "scenes/lib/camerapopup.h"
#include "support/testshell.h"

namespace {

using Status = DesktopReply::Status;

class Popups : public ShellTest {
 protected:
  Popups() {
    standInFor(scenes::kMainMenu);
    open(scenes::kMainMenu);
  }

  // Gives the popup half a second to act on the tap; a test that needs two taps in quick
  // succession uses tapPicture() for the first.
  void tapAndWait(std::string_view picture) {
    tapPicture(picture);
    wait(500);
  }

  void ask(GenericPopupParams params) {
    gScenes->showOverlay(scenes::kGenericPopup, kAtOnce, std::move(params));
  }

  void askForPhoto(const std::string& name = "photo.jpg") {
    gScenes->showOverlay(scenes::kCameraPopup, kAtOnce,
                         CameraPopupParams{[this] { ++photos; }, name});
  }

  static bool musicPlays() { return gAudio->playing(SoundManager::kMusicChannel); }

  int photos = 0;
};

TEST_F(Popups, AQuestionSilencesTheMusicAndTakesOnlyItsFirstAnswer) {
  playMainMusic("maintheme");
  std::vector<bool> answers;
  const auto note = [&](bool yes) {
    answers.push_back(yes);
    EXPECT_FALSE(musicPlays());
  };
  // The second button is tapped with no wait after the first, while the popup is closing. Two
  // rounds must therefore give two answers, true and then false, not four.
  for (const auto& [first, second] :
       {std::pair{"yesbutton", "nobutton"}, {"nobutton", "yesbutton"}}) {
    ask({.message = "Really?", .callback = note, .cancelbuttontext = "No"});
    EXPECT_THAT(texts(), Contains("Really?"));
    tapPicture(first);
    tapAndWait(second);
    EXPECT_FALSE(gScenes->overlay());
    EXPECT_TRUE(musicPlays());
  }
  EXPECT_THAT(answers, ElementsAre(true, false));
}

TEST_F(Popups, ANoticeThatAnAnswerOpensStaysUpWithOneButtonMidway) {
  ask({.callback = [this](bool) { ask({.message = "Done"}); }, .cancelbuttontext = "No"});
  // Both buttons are measured while the question is up, because the notice has no second button to
  // measure.
  const Vec2 midway =
      (image("yesbutton")->contentPosition() + image("nobutton")->contentPosition()) / 2;
  tapAndWait("yesbutton");
  ASSERT_THAT(texts(), Contains("Done"));
  EXPECT_FALSE(image("nobutton"));
  // The tap lands 70 units right of the midpoint and must still hit the notice's only button.
  tap(midway + Vec2{70, 0});
  wait(500);
  EXPECT_FALSE(gScenes->overlay());
}

TEST_F(Popups, APhotoTakenOrPickedIsStoredUnderItsNameAndThePopupStays) {
  askForPhoto();
  // Reads and decodes the file on each call, so the second check sees what pickphoto wrote under
  // the same name.
  const auto stored = [] { return Bitmap::decode(gFiles->read(inTemporary("photo.jpg")).value()); };
  tapAndWait("takephoto");
  EXPECT_EQ(stored().width, desktop.camera.photo.width);
  tapAndWait("pickphoto");
  EXPECT_EQ(stored().width, desktop.library.photo.width);
  EXPECT_EQ(photos, 2);
  EXPECT_TRUE(gScenes->overlay());
}

TEST_F(Popups, WithoutAPhotoTheCallerHearsNothingAndTheUserIsToldWhy) {
  struct Case {
    const char* button;
    Status status;
    const char* alert;
  };
  // The folder does not exist, so even a photo delivered with Done cannot be stored; that is how
  // the last case gets its alert. One popup serves all the cases, so each alert is dismissed
  // before the next tap.
  askForPhoto("no/such/folder.jpg");
  for (const auto [button, status, alert] : {
           Case{"takephoto", Status::Unavailable, "This device does not have a camera."},
           Case{"pickphoto", Status::Unavailable, "This device does not have a photo library."},
           Case{"takephoto", Status::Failed, "The photo could not be taken."},
           Case{"pickphoto", Status::Failed, "The photo could not be opened."},
           Case{"pickphoto", Status::Done, "The photo could not be saved."},
       }) {
    desktop.camera.status = desktop.library.status = status;
    tapAndWait(button);
    EXPECT_THAT(texts(), ElementsAre("Warning", alert, "OK"));
    tapText("OK");
  }
  // Backing out is the user's own choice, so it raises no alert.
  desktop.library.status = Status::Cancelled;
  tapAndWait("pickphoto");
  EXPECT_THAT(texts(), IsEmpty());
  EXPECT_EQ(photos, 0);
}

TEST_F(Popups, ClosingTheCameraPopupGivesUpThePhotoUnderWay) {
  askForPhoto();
  // The fake holds back its reply, so the second button is tapped while the first request is
  // pending and must not start another.
  desktop.dawdling = true;
  tapAndWait("pickphoto");
  tapAndWait("takephoto");
  EXPECT_EQ(desktop.photosAskedFor, 1);
  tapAndWait("closebutton");
  // Now the reply may arrive, after the popup has gone; it must neither call back nor write the
  // file.
  desktop.dawdling = false;
  step(2);
  EXPECT_EQ(photos, 0);
  EXPECT_FALSE(gFiles->exists(inTemporary("photo.jpg")));
}

}  // namespace
