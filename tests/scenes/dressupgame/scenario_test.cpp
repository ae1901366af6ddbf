/*
 * Follows the dressed model out of the dressing room: to a backdrop, into a jigsaw made from that
 * view, back home, or into a mail. The backdrop tests share a fixture that opens the chooser,
 * picks a backdrop by number and uses the options menu, in that order. It notes the model's place
 * in the room first, and later positions are measured against it. The sharing tests open their
 * screens directly and pass the parents' gate before they expect a mail.
 */
#include <sstream>

#include "core/booksystem/soundmanager.h"
#include "core/designarea.h"
#include "core/navigation.h"
#include "platform/display/stage.h"
#include "platform/system/files.h"
#include "scenes/dressupgame/dressingroom.h"
#include "scenes/puzzlegame/puzzlecreator.h"
#include "scenes/puzzlegame/puzzlelevels.h"
#include "scenes/puzzlegame/userdata/puzzlesdata.h"
#include "scenes/shellstate.h"
#include "support/testshell.h"

namespace {

class Backdrops : public ShellTest {
 protected:
  /// Opens the chooser over the dressing room, as its next button would, and notes where the
  /// model stands there.
  void openChooser() {
    open("scenes.dressupgame.dressingroom#scenarios");
    settle();
    wait(1500);
    ASSERT_EQ(gScenes->overlayName(), scenes::kChooseScenario);
    // Noted anew at each opening, because the model's place on the stage may differ after a launch
    // with another screen shape.
    home = body().contentBounds().center();
  }

  void chooseBackdrop(int number) {
    tapPicture(fmt::format("scenariobutton{}", number));
    wait(1500);
    ASSERT_EQ(gScenes->sceneName(), scenes::kScenario);
  }

  // The options menu has to be opened and given time to appear before the button in it can be
  // tapped.
  void useOption(const std::string& button) {
    tapPicture("optionsbutton");
    wait(800);
    tapPicture(button);
    wait(1500);
  }

  // Searches at each call, since changing the scene may replace the picture; a reference kept from
  // before could dangle.
  Image& body() const { return *image("model/body"); }

  Vec2 home;
};

TEST_F(Backdrops, EachBackdropShiftsTheModelAndThePreviousButtonBringsHerHomeDressed) {
  // Shifts in units from her place in the room: on backdrop 1 she stands 150 further left and 20
  // lower.
  const std::pair<int, Vec2> shifts[] = {{1, {-150, 20}}, {2, {-100, 50}}, {3, {-150, 30}}};
  for (const auto& [number, shift] : shifts) {
    openChooser();
    chooseBackdrop(number);
    EXPECT_TRUE(image(fmt::format("scenario{}.jpg", number)));
    EXPECT_GE(played("scenario/scenario.mp3"), 1) << "the backdrops have a tune of their own";
    EXPECT_THAT(body().contentBounds().center(), isNear(home + shift, 0.5f)) << number;
    EXPECT_TRUE(image("bows/pinkbow"));

    // Forgets what was heard so far, so that the count of one below covers just the way back.
    sounds.clear();
    tapPicture("previousbutton");
    wait(1500);
    EXPECT_EQ(gScenes->sceneName(), scenes::kDressingRoom);
    EXPECT_THAT(body().contentBounds().center(), isNear(home, 0.5f));
    EXPECT_TRUE(image("bows/pinkbow"));
    EXPECT_TRUE(image("hair/puffsfront"));
    EXPECT_EQ(played("maintheme"), 1) << "the main theme starts again";
    ASSERT_TRUE(lastHeard);
    EXPECT_THAT(sounds, Not(Contains(HasSubstr("introdressup"))));
  }
}

TEST_F(Backdrops, SheStandsWholeOnTheScreenAndInTheJigsawPictureOfEveryBackdrop) {
  const DeviceInfo shapes[] = {
      {.pixelWidth = 1024, .pixelHeight = 768}, {}, {.pixelWidth = 1560, .pixelHeight = 720}};
  for (const DeviceInfo& shape : shapes) {
    for (const int number : {1, 2, 3}) {
      SCOPED_TRACE(fmt::format("{}x{}, backdrop {}", shape.pixelWidth, shape.pixelHeight, number));
      // The device must be set before the launch, which starts the app anew on that screen.
      options.device = shape;
      launch();
      openChooser();
      chooseBackdrop(number);
      // All that she is made of and wears, and nothing of the scene around her.
      Group* model = body().parent();
      // Climbs from the body to the group directly below the scene's own, which holds all of her
      // but none of the backdrop.
      while (model->parent() && model->parent() != &gScenes->scene()->pDisplayGroup)
        model = model->parent();
      // Empty until the first picture is met; starting from a zero rectangle would stretch the
      // result to the origin.
      std::optional<Rect> whole;
      for (const Image* picture : all<Image>(*model)) {
        // Hidden pictures could lie outside the frame without anyone seeing it.
        if (!picture->shown()) continue;
        const Rect box = picture->contentBounds();
        whole = whole ? Rect{std::min(whole->left, box.left), std::min(whole->top, box.top),
                             std::max(whole->right, box.right), std::max(whole->bottom, box.bottom)}
                      : box;
      }
      ASSERT_TRUE(whole);
      const float shiftY = body().contentBounds().center().y - home.y;
      // The jigsaw picture follows her shift down but not the one sideways. On backdrop 2 it is
      // centred 50 below the middle and so reaches from 289.5 above the middle to 389.5 below it.
      const Rect picture = Rect::around(gStage->center() + Vec2{0, shiftY}, {960, 679});
      const Rect visible = visibleArea();
      for (const Rect& frame : {visible, picture}) {
        // Two opposite corners are enough, as both rectangles are upright.
        EXPECT_TRUE(frame.contains(whole->topLeft()) &&
                    frame.contains({whole->right, whole->bottom}))
            << "she spans " << whole->left << ", " << whole->top << " to " << whole->right << ", "
            << whole->bottom << " of " << frame.left << ", " << frame.top << " to " << frame.right
            << ", " << frame.bottom;
      }
    }
  }
}

TEST_F(Backdrops, ThePreviousButtonOfTheChooserLeavesTheRoomAsItWas) {
  openChooser();
  tapPicture("previousbutton");
  wait(1500);
  EXPECT_FALSE(gScenes->overlay());
  EXPECT_THAT(body().contentBounds().center(), isNear(home, 0.5f));
}

TEST_F(Backdrops, TheJigsawOfABackdropIsCutAndLaidOutToPlay) {
  openChooser();
  chooseBackdrop(1);
  useOption("puzzlebutton");
  ASSERT_EQ(gScenes->overlayName(), scenes::kChooseLevelPopup);
  tapPicture("playbutton");
  ASSERT_TRUE(arrivesAt(scenes::kPuzzle));
  wait(1500);
  const PuzzleGrid grid = gridOf(gPuzzlesData->getLastLevel());
  // One picture for each cell of the grid: a level of 4 columns and 3 rows would need 12.
  EXPECT_EQ(images(kPieceName).size(), static_cast<std::size_t>(grid.columns * grid.rows));
}

TEST_F(Backdrops, AJigsawIsMadeOfTheModelOnHerBackdrop) {
  standInFor(scenes::kChooseLevelPopup);
  openChooser();
  chooseBackdrop(2);
  useOption("puzzlebutton");
  EXPECT_EQ(gScenes->overlayName(), scenes::kChooseLevelPopup);
  EXPECT_TRUE(openedWith.as<PuzzleChoiceParams>().puzzleId.isCustom());
  const auto bytes = gFiles->read(inTemporary("custom.jpg"));
  ASSERT_TRUE(bytes);
  const Bitmap picture = Bitmap::decode(*bytes);
  // The picture is captured in screen pixels, so its size in units must be multiplied: at a scale
  // of 2 it would be 1920 by 1358.
  const float scale = gStage->pixelsPerUnit();
  EXPECT_NEAR(picture.width, 960 * scale, 2);
  EXPECT_NEAR(picture.height, 679 * scale, 2);
  // The picture lies 50 units below the middle, so its bottom row is the sand under her feet.
  const Bitmap shot = screenshot();
  const int bottom = picture.height - 2;
  // The same row in the screenshot: from the middle of the stage down by the shift of 50 and half
  // the height, then two pixels back up, turned from units into pixels.
  const float shotY = (gStage->center().y + 50 + 679 / 2.f - 2 / scale) * scale;
  // Both points lie 300 pixels right of the middle. The tolerance leaves room for what JPEG
  // compression changes.
  EXPECT_THAT(picture.at(picture.width / 2 + 300, bottom),
              isNear(shot.at(static_cast<int>((gStage->center().x + 300 / scale) * scale),
                             static_cast<int>(shotY)),
                     0.08f));
}

TEST_F(Backdrops, OnAVeryWideScreenTheButtonsStayClearOfTheSideBars) {
  options.device = {.pixelWidth = 2400, .pixelHeight = 1000};
  launch();
  openChooser();
  chooseBackdrop(1);
  const Rect visible = visibleArea();
  for (const char* button : {"optionsbutton", "previousbutton"}) {
    const Rect box = image(button)->contentBounds();
    EXPECT_LT(box.right, visible.right) << button;
    EXPECT_GT(box.left, visible.left) << button;
  }
}

TEST_F(Backdrops, LeavingTheScenarioAnyOtherWayLeavesNoRoomWithoutItsModel) {
  openChooser();
  chooseBackdrop(1);
  useOption("homebutton");
  EXPECT_EQ(gScenes->sceneName(), scenes::kMainMenu);
  EXPECT_FALSE(find<DressingRoom>());
  EXPECT_FALSE(image("model/body"));

  openChooser();
  chooseBackdrop(3);
  // The second way out: coming back from the background lands in the main menu, not on the
  // backdrop.
  suspendAndResume();
  wait(1500);
  EXPECT_EQ(gScenes->sceneName(), scenes::kMainMenu);
  EXPECT_FALSE(find<DressingRoom>());
}

}  // namespace

namespace {

/// Sharing, which no control of these screens offers, waits behind the parents' gate.
class Sharing : public ShellTest {};

TEST_F(Sharing, AMailWithThePictureGoesOnlyOnceTheGateIsPassed) {
  for (const char* screen :
       {"scenes.dressupgame.dressingroom#share", "scenes.dressupgame.dressingroom#scenarioshare"}) {
    // Drops the mail of the screen before, so that exactly one is expected for each.
    desktop.mails.clear();
    open(screen);
    settle();
    wait(1500);
    EXPECT_THAT(desktop.mails, IsEmpty()) << screen;
    // Copied before the gate, because the attachment is named with the old count, which then goes
    // up: at 7 the file is tosend7.png and the counter becomes 8.
    const int counter = gShareCounter;
    passGate();
    ASSERT_EQ(desktop.mails.size(), 1u) << screen;
    const Mail& mail = desktop.mails[0];
    EXPECT_TRUE(mail.bodyIsHtml);
    EXPECT_THAT(mail.body, HasSubstr("href="));
    ASSERT_TRUE(mail.attachment);
    EXPECT_EQ(mail.attachment->name, fmt::format("tosend{}.png", counter));
    // The mail carries just a path, so the file must still be there once the mail has been handed
    // over.
    EXPECT_TRUE(gFiles->read(*mail.attachment)) << screen;
    EXPECT_EQ(gShareCounter, counter + 1);
  }
}

}  // namespace
