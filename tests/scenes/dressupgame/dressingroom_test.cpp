/*
 * Plays with the dressing room by touch and judges it by the pictures on the stage, the sounds
 * played and the texts shown. The same picture file can appear in the item list and on the model,
 * so the helpers tell the two apart by place: the model stands left of 850 design units, the lists
 * to the right. A test opens the room, picks a category, taps a thumbnail and waits out the fades
 * before it looks. The colour rules behind the sliders are also checked directly.
 */
#include "scenes/dressupgame/dressingroom.h"

#include "core/booksystem/soundmanager.h"
#include "core/designarea.h"
#include "core/navigation.h"
#include "platform/display/shape.h"
#include "platform/display/stage.h"
#include "platform/system/files.h"
#include "platform/widgets/scrollview.h"
#include "scenes/dressupgame/colours.h"
#include "scenes/shellstate.h"
#include "support/testshell.h"

namespace {

/// Long enough for every fade of a worn item to end.
constexpr Milliseconds kSettled = 1500;

class DressUp : public ShellTest {
 protected:
  // Waits for the first hair and bow to fade in as well, so that a test starts with a room at
  // rest.
  void openRoom(const std::string& screen = scenes::kDressingRoom) {
    open(screen);
    settle();
    wait(kSettled);
  }

  /// Brings a category's icon into the list by dragging the list, and taps it.
  void chooseCategory(const std::string& id) {
    // The icon is looked up by a function rather than once, since its place changes as the list is
    // dragged. The category already chosen shows its "_sel" picture instead.
    tapInList(listArea(), [this, id]() -> const DisplayObject* {
      const Image* icon = image("dressingroom/icon" + id + ".png");
      return icon ? icon : image("dressingroom/icon" + id + "_sel.png");
    });
  }

  /// The category list and the item lists, as the room's layout places them.
  static Rect listArea() { return Rect::at(designOrigin() + Vec2{1128, 240}, {168, 476}); }
  // Spans 850 to 1110 across, next to the category list, which begins at 1128.
  static Rect itemsArea() { return Rect::at(designOrigin() + Vec2{850, 124}, {260, 708}); }

  /// Brings the thumbnail in the item list that shows this picture into view, and taps it.
  void tapThumbnail(const std::string& file) {
    tapInList(itemsArea(), [this, file]() -> const DisplayObject* {
      for (const Image* picture : images(file)) {
        // A worn item may show the same file, so a thumbnail must be both narrow and right of the
        // model.
        if (picture->contentBounds().width() < 200 &&
            picture->contentBounds().center().x > designOrigin().x + 850)
          return picture;
      }
      return nullptr;
    });
  }

  /// The worn pictures of that file, which stand on the model rather than in the list.
  std::vector<Image*> worn(const std::string& file) const {
    // An item that is still fading out can be among these, so wait for kSettled before counting.
    std::vector<Image*> found;
    for (Image* picture : images(file)) {
      if (picture->contentBounds().center().x < designOrigin().x + 850) found.push_back(picture);
    }
    return found;
  }

  /// Where a picture lies in the drawing order, from the back; -1 when it is not shown.
  int depthOf(const std::string& file) const {
    // The index in the list serves as the depth. If several pictures match, the first one found,
    // the rearmost, counts.
    const auto all = images("");
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (all[i]->fileName().find(file) != std::string::npos &&
          all[i]->contentBounds().center().x < designOrigin().x + 850)
        return static_cast<int>(i);
    }
    return -1;
  }

  // The button can be tapped only after the options have come out, hence the wait between the two
  // taps.
  void useOption(const std::string& button) {
    tapPicture("optionsbutton");
    wait(800);
    tapPicture(button);
    wait(400);
  }
};

TEST_F(DressUp, RulesOfTheSlidersAndTheKnob) {
  const Color red{1, 0, 0};
  const Color blue{0, 0, 1};
  const Color green{0, 1, 0};
  struct Case {
    std::vector<Color> colors;
    float value;
    Color expected;
  };
  // A slider runs from 0 to 100 over the steps between neighbouring colours. With three colours
  // there are two steps, so 75 lies at 1.5: half way from green to blue, {0, 0.5, 0.5}.
  const Case cases[] = {
      {{red, blue}, 0, red},
      {{red, blue}, 50, {0.5f, 0, 0.5f}},
      {{red, blue}, 100, blue},
      {{red, green, blue}, 50, green},
      {{red, green, blue}, 75, {0, 0.5f, 0.5f}},
      // With one colour there is no step to divide by.
      {{green}, 0, green},
      {{green}, 63, green},
      {{}, 40, kWhite},
  };
  for (const auto& [colors, value, expected] : cases) {
    EXPECT_THAT(colorAlong(colors, value), isNear(expected)) << colors.size() << " at " << value;
  }
  // The result is the second number times the slider's percentage, made negative: 1 * 25 / 100
  // gives -0.25, and 0.5 * 100 / 100 gives -0.5.
  EXPECT_FLOAT_EQ(darkening(0, 1, 25), -0.25f);
  EXPECT_FLOAT_EQ(darkening(0, 0.5f, 100), -0.5f);
  EXPECT_THAT(scaled({0.5f, 0.5f, 0.5f}, 1.274f), isNear(Color{0.637f, 0.637f, 0.637f}, 0.001f));
}

TEST_F(DressUp, TheRoomOpensOnItsFirstCategoryWithHairAndABowOnAndSpeaks) {
  openRoom();
  EXPECT_EQ(played("introdressup"), 1);
  EXPECT_TRUE(image("iconmodel_sel"));
  EXPECT_EQ(worn("hair/puffsfront").size(), 1);
  EXPECT_EQ(worn("bows/pinkbow").size(), 1);
  EXPECT_THAT(worn("hair/puffsfront").front()->tint, isNear(Color::hex(0x5A3324)));
  // The back hair is behind the body, the front hair over it.
  EXPECT_LT(depthOf("hair/puffsback"), depthOf("model/body"));
  EXPECT_GT(depthOf("hair/puffsfront"), depthOf("model/body"));
}

TEST_F(DressUp, ChoosingTheWornItemTakesItOffAndQuickChoicesLeaveTheLast) {
  openRoom();
  chooseCategory("dresses");
  tapThumbnail("dresses/partydress");
  wait(kSettled);
  ASSERT_EQ(worn("dresses/partydress").size(), 1);
  EXPECT_EQ(played("magicspell"), 1);
  EXPECT_EQ(played("dressupline"), 1) << "the model speaks a moment after";

  tapThumbnail("dresses/partydress");
  wait(kSettled);
  EXPECT_THAT(worn("dresses/partydress"), IsEmpty());
  tapThumbnail("dresses/partydress");
  wait(kSettled);
  EXPECT_EQ(worn("dresses/partydress").size(), 1) << "a third choice puts it on again";

  // These taps come without a wait, so each choice falls into the fades of the one before. The
  // party dress, worn at the start, must be gone and the last choice worn once.
  tapThumbnail("dresses/ballgown");
  tapThumbnail("dresses/partydress");
  tapThumbnail("dresses/ballgown");
  wait(kSettled);
  EXPECT_THAT(worn("dresses/partydress"), IsEmpty());
  EXPECT_EQ(worn("dresses/ballgown").size(), 1);
}

TEST_F(DressUp, AHairstyleIsReplacedEvenByItselfAndAccessoriesLieInTheirOrder) {
  openRoom();
  chooseCategory("hair");
  ASSERT_EQ(worn("hair/puffsfront").size(), 1);
  // The same hairstyle looks no different after the tap, so the sound is what shows that the tap
  // was taken.
  const int spells = played("magicspell");
  tapThumbnail("thumbnails/puffs");
  wait(kSettled);
  EXPECT_EQ(played("magicspell"), spells + 1) << "the tap reached the worn hairstyle";
  EXPECT_EQ(worn("hair/puffsfront").size(), 1) << "a hairstyle is never taken off";
  tapThumbnail("thumbnails/bob");
  wait(kSettled);
  EXPECT_THAT(worn("hair/puffsfront"), IsEmpty());
  EXPECT_EQ(worn("hair/bobfront").size(), 1);
  tapThumbnail("thumbnails/tails");
  wait(kSettled);
  EXPECT_THAT(worn("hair/puffsfront"), IsEmpty());
  ASSERT_EQ(worn("hair/tailsfront").size(), 1);
  // The new hairstyle takes over the colour of the one it replaces.
  EXPECT_THAT(worn("hair/tailsfront").front()->tint, isNear(Color::hex(0x5A3324)));

  // Glasses, hat and shoes are put on in that order but must lie the other way round, shoes under
  // hat under glasses. The drawing order thus comes from the kind of item and not from the order
  // of choosing.
  chooseCategory("glasses");
  tapThumbnail("glasses/roundglasses");
  chooseCategory("hats");
  tapThumbnail("hats/crown");
  chooseCategory("shoes");
  tapThumbnail("shoes/sneakers");
  wait(kSettled);
  EXPECT_LT(depthOf("hair/tailsfront"), depthOf("shoes/sneakers"));
  EXPECT_LT(depthOf("shoes/sneakers"), depthOf("hats/crown"));
  EXPECT_LT(depthOf("hats/crown"), depthOf("bows/pinkbow"));
  EXPECT_LT(depthOf("bows/pinkbow"), depthOf("glasses/roundglasses"));
}

TEST_F(DressUp, ResetTakesOffAllButTheBowsAndAHairstyleAfterItTakesTheHairColour) {
  openRoom();
  chooseCategory("hats");
  tapThumbnail("hats/sunhat");
  wait(kSettled);
  // The first round answers no, which must leave everything on; the second, further down, answers
  // yes.
  useOption("resetbutton");
  EXPECT_THAT(texts(), Contains("Are you sure you want to start again?"));
  tapPicture("nobutton");
  wait(kSettled);
  EXPECT_EQ(worn("hats/sunhat").size(), 1);

  ASSERT_EQ(worn("hair/puffsfront").size(), 1);
  useOption("resetbutton");
  tapPicture("yesbutton");
  wait(kSettled);
  EXPECT_THAT(worn("hats/sunhat"), IsEmpty());
  // The shorter name matches the front and the back hair alike, so neither may stay behind.
  EXPECT_THAT(worn("hair/puffs"), IsEmpty()) << "the hairstyle that was worn goes too";
  EXPECT_EQ(worn("bows/pinkbow").size(), 1);

  chooseCategory("hair");
  tapThumbnail("thumbnails/tails");
  wait(kSettled);
  ASSERT_EQ(worn("hair/tailsback").size(), 1);
  // No hairstyle was worn when this one was chosen, so there was none to take the colour from.
  EXPECT_THAT(worn("hair/tailsback").front()->tint, isNear(Color::hex(0x5A3324)));
}

TEST_F(DressUp, SavingKeepsTheModelsRectangleAndSaysSoOnlyWhenItWorked) {
  openRoom();
  useOption("savebutton");
  wait(500);
  ASSERT_EQ(desktop.saved.size(), 1);
  // The saved picture is measured in pixels, the model's rectangle in design units: 540 by 710
  // becomes 1080 by 1420 at two pixels a unit. The margin of 2 leaves room for rounding to whole
  // pixels.
  const float scale = gStage->pixelsPerUnit();
  EXPECT_NEAR(desktop.saved[0].width, 540 * scale, 2);
  EXPECT_NEAR(desktop.saved[0].height, 710 * scale, 2);
  EXPECT_THAT(texts(), Contains("Your design has been saved in the photo gallery."));
  EXPECT_EQ(played("savedressup"), 1);
  EXPECT_EQ(gShareCounter, 1);
  // Closes the message, so that the options can be reached again for the second save.
  tapPicture("yesbutton");
  wait(500);

  // From here on saving fails: the text must change, while the spoken line and the share counter
  // stay at the 1 of the first save.
  desktop.outcome = FakeDesktop::Status::Failed;
  useOption("savebutton");
  wait(500);
  EXPECT_THAT(texts(), Not(Contains("Your design has been saved in the photo gallery.")));
  EXPECT_THAT(texts(), Contains("Your design could not be saved."));
  EXPECT_EQ(played("savedressup"), 1);
  EXPECT_EQ(gShareCounter, 1);
}

TEST_F(DressUp, OnAVeryWideScreenTheOptionsStayClearOfTheSideBars) {
  options.device = {.pixelWidth = 2400, .pixelHeight = 1000};
  launch();
  openRoom();
  const Rect visible = visibleArea();
  for (const char* button : {"optionsbutton", "homebutton"}) {
    const Rect box = image(button)->contentBounds();
    EXPECT_LT(box.right, visible.right) << button;
    EXPECT_GT(box.left, visible.left) << button;
  }
  // Besides lying in view, the options must still open and answer a tap on this screen.
  useOption("resetbutton");
  EXPECT_THAT(texts(), Contains("Are you sure you want to start again?"));
}

TEST_F(DressUp, LeavingSilencesTheModelsTimersAndLines) {
  openRoom();
  chooseCategory("dresses");
  tapThumbnail("dresses/ballgown");
  // The line would come 800 ms after the choice, in the town.
  wait(100);
  tapPicture("homebutton");
  // Counted at the moment of leaving, so a line that comes later, from a timer that outlived the
  // room, would raise the number within the twelve seconds.
  const int lines = played("dressupline");
  wait(12000);
  EXPECT_EQ(gScenes->sceneName(), scenes::kMainMenu);
  EXPECT_EQ(played("dressupline"), lines);
  EXPECT_FALSE(find<DressingRoom>());
}

TEST_F(DressUp, TheModelBlinksAndATapMakesHerSmileAndSpeak) {
  openRoom();
  EXPECT_TRUE(image("model/eyesopen"));
  // The time of a blink is not fixed here: the eyes have six seconds to shut, and then one second
  // to open.
  EXPECT_TRUE(waitUntil([this] { return image("model/eyesshut") != nullptr; }, 6000));
  EXPECT_TRUE(waitUntil([this] { return image("model/eyesopen") != nullptr; }, 1000));
  const int lines = played("dressupline");
  tapPicture("model/body");
  EXPECT_TRUE(image("model/eyeslaugh"));
  EXPECT_EQ(played("dressupline"), lines + 1);
  wait(2000);
  EXPECT_TRUE(image("model/eyesopen"));
}

TEST_F(DressUp, TheMirrorShowsHerOwnFaceAndWhatSheWearsAroundIt) {
  openRoom();
  chooseCategory("hair");
  tapThumbnail("thumbnails/long");
  // Her smile at the new hairstyle over, she shows the face that the mirror shows.
  ASSERT_TRUE(
      waitUntil([this] { return image("model/lipsnormal") && image("model/browsnormal"); }, 3000));
  chooseCategory("makeup");
  wait(500);
  ASSERT_EQ(gScenes->overlayName(), scenes::kMakeUpRoom);

  // Each part of the face in the mirror lies where it lies on her, at the mirror's scale.
  const auto center = [this](const std::string& file) {
    const Image* found = image(file);
    return found ? found->contentBounds().center() : Vec2{};
  };
  const Vec2 head = center("model/head"), mirrorHead = center("makeuproom/skin.png");
  for (const auto& [own, mirrored] : std::vector<std::pair<std::string, std::string>>{
           {"model/eyesopen_iris", "makeuproom/eyes.png"},
           {"model/lipsnormal", "makeuproom/lips.png"},
           {"model/browsnormal", "makeuproom/eyebrows.png"},
           {"model/eyeshadow", "makeuproom/makeup.png"},
           {"model/blush", "makeuproom/powders.png"},
           {"model/hairline", "makeuproom/hair.png"},
           {"model/hairbase", "makeuproom/hairback.png"}}) {
    // Positions are taken from the centre of the head, which cancels out where each face stands on
    // the screen. A part 50 units below her head's centre must lie 60 below the centre of the
    // mirror's skin.
    const Vec2 expected = (center(own) - head) * 1.2f;
    EXPECT_NEAR(distance(center(mirrored) - mirrorHead, expected), 0, 1.5f) << mirrored;
  }

  // Her long hair, by its size the mirror's copy, takes the colour that the child taps.
  const auto mirrorHair = [this] {
    for (Image* hair : images("hair/longback")) {
      // The hair on the model and in the mirror shares one file. The mirror enlarges by 1.2, so a
      // limit of 1.1 times the worn width separates the two.
      if (hair->width > 1.1f * worn("hair/longback").front()->width) return hair;
    }
    return static_cast<Image*>(nullptr);
  };
  ASSERT_TRUE(mirrorHair()) << "the mirror leaves out her hairstyle";
  EXPECT_THAT(mirrorHair()->tint, isNear(Color::hex(0x5A3324)));
  tap(*images("colorbuttonfront").at(0));
  EXPECT_THAT(mirrorHair()->tint, isNear(Color::hex(0x1E1512)));
}

}  // namespace

TEST_F(DressUp, AScrollButtonHoldsItsTouchAndScrollsTheListShowingOnlyWithinItsEnds) {
  openRoom();
  chooseCategory("dresses");
  wait(kSettled);
  auto* room = find<DressingRoom>();
  ASSERT_TRUE(room);
  ScrollView* list = room->getCurrentObjectsScroll();
  ASSERT_TRUE(list);
  // The room gets a button of the test's own, placed away from the lists, to drive moveScroll
  // with.
  auto& button = gStage->add<Rectangle>(Rect::around(designOrigin() + Vec2{60, 700}, {80, 80}));
  float step = -150;
  // The list and the step are captured by reference, so the assignments further down change what
  // the button does without a new listener.
  button.scope().listen(button.touches(), [&](const Touch& touch) {
    room->moveScroll(touch, button, list, step);
    return true;
  });
  const float top = list->position();
  // Positions fall as the list scrolls down. There must be more than 150 units left, or the step
  // would be cut short at the end and the check below would fail.
  ASSERT_LT(list->endPosition(), top - 150);

  // The finger slides off the button before it lifts: the button still hears the end.
  press(button.contentBounds().center());
  // The button shrinks while it is held and regains its size on release, which shows whether it
  // heard both ends of the touch.
  EXPECT_FLOAT_EQ(button.xScale, 0.8f);
  moveTo(designOrigin() + Vec2{500, 300}, 0, 4);
  release();
  EXPECT_FLOAT_EQ(button.xScale, 1);
  wait(400);
  EXPECT_FLOAT_EQ(list->position(), top - 150);

  // A step far beyond the bottom stops there, and one back beyond the top stops at the top.
  for (const float far : {-1e5f, 1e5f}) {
    step = far;
    tap(button);
    wait(400);
    EXPECT_FLOAT_EQ(list->position(), far < 0 ? list->endPosition() : list->startPosition());
  }

  // Without a list the button does nothing at all.
  list = nullptr;
  press(button.contentBounds().center());
  // Full size under the finger means that the press was ignored, since a press that is taken
  // shrinks the button to 0.8.
  EXPECT_FLOAT_EQ(button.xScale, 1);
  release();
}
