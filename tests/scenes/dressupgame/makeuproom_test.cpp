/*
 * Drives the dressing room and its make-up overlay by taps, drags and the back key, then reads the
 * tints and filters of the pictures on screen. One fixture swaps in a tiny layout whose few
 * colours and sliders give results that can be computed by hand; the other keeps the layout that
 * ships. The make-up tests open the overlay from the room's menu, change a colour there and
 * compare the preview with what the model wears after OK. The slider tests work on the model's
 * vest in the room itself.
 */
#include "scenes/dressupgame/makeuproom.h"

#include "core/designarea.h"
#include "core/scenenames.h"
#include "platform/display/stage.h"
#include "scenes/dressupgame/colours.h"
#include "support/testshell.h"

namespace {

/// A room whose model has a hair colour, a skin that has none yet, and a vest on a slider of a
/// single colour.
constexpr char kRoom[] = R"(<?xml version="1.0"?>
<scene>
  <layer>
    <item type="image" id="background" left="666" top="480" width="1332" height="960">background.jpg</item>
    <item type="elasticbutton" id="homebutton" fromdeviceright="70" fromdevicetop="70" width="110" height="110" iscommonresource="1">homebutton.png</item>
    <item type="emitter" id="touchemitter" left="666" top="480">sparkletrail</item>
  </layer>
  <model left="230" top="120">
    <item type="image" id="skin" left="290" top="375" width="462" height="678" colorizegroup="skin">model/body.png</item>
    <item type="image" id="brows" left="290" top="375" width="462" height="678" colorizegroup="hair">model/browsnormal.png</item>
    <item type="image" id="vest" left="290" top="480" width="200" height="200">dresses/partydress.png</item>
    <item type="emitter" id="dressemitter" left="290" top="470">common/dresssparkle</item>
    <initialstate><colorizegroups><colorizegroup id="hair" color="#808080"/></colorizegroups></initialstate>
  </model>
  <game>
    <categoryscrollview left="1128" top="240" width="168" height="476" offset="64" gap="118"/>
    <objectsscrollview left="850" top="124" width="260" height="708"/>
    <categories>
      <category id="model" offset="160" gap="360">
        <icon width="100" height="100">iconmodel.png</icon>
        <selectedicon width="110" height="110">iconmodel_sel.png</selectedicon>
        <sliders>
          <slider type="customcolors" modify="vest" colors="#00FF00" left="0" top="0" height="300"/>
          <slider type="brightness" modify="vest,nothing" maxvalue="0.5" default="20" left="0" top="0" height="300"/>
        </sliders>
      </category>
      <category id="makeup" offset="0" gap="0"><icon width="100" height="100">iconmakeup.png</icon></category>
      <category id="hair" offset="30" gap="30">
        <icon width="100" height="100">iconhair.png</icon>
        <selectedicon width="110" height="110">iconhair_sel.png</selectedicon>
        <items path="hair/">
          <item thumbnail="bob.png" thumbwidth="150" thumbheight="172">
            <hairback width="400" height="460" left="290" top="290">bobback.png</hairback>
            <hairfront width="400" height="460" left="290" top="290">bobfront.png</hairfront>
          </item>
        </items>
      </category>
    </categories>
  </game>
</scene>)";

// Equals the #808080 that the layout gives the hair group, since 0x80 is 128.
constexpr Color kGrey{128 / 255.f, 128 / 255.f, 128 / 255.f};

class MakeUp : public ShellTest {
 protected:
  // Runs before the test body, so a room opened there is built from this layout. A test that needs
  // another one adds it again under the same path before opening the room.
  MakeUp() { addResource("resource/dressupgame/dressingroom/dressingroom.xml", kRoom); }

  // The assertion at the end leaves just this helper when it fails; the calling test runs on.
  void openMakeUp() {
    open(scenes::kDressingRoom);
    settle();
    wait(1500);
    tapPicture("iconmakeup");
    wait(500);
    ASSERT_EQ(gScenes->overlayName(), scenes::kMakeUpRoom);
  }

  // Looks the dot up afresh at each call, and at() throws for an index past the palette instead of
  // reading beyond it.
  Image& dot(std::size_t index) { return *images("colorbuttonfront").at(index); }
  Image& preview(const std::string& part) { return *image("makeuproom/" + part + ".png"); }
  Image& knob() { return *image("sliderball"); }
  Image& wornHair() { return *image("hair/bobfront"); }

  // Takes a height in design units from the top of the design area, and moves straight up or down
  // from wherever the knob is now. The knob may stop short of that height at the end of its track.
  void dragKnobTo(float designY) {
    const Vec2 from = knob().contentBounds().center();
    drag(from, {from.x, designOrigin().y + designY}, 12);
  }

  void pressOk() {
    tapPicture("okbutton");
    wait(1500);
  }
};

TEST_F(MakeUp, OkAtOnceGivesTheColoursBackUnchangedAndLeavesAnUncolouredGroupAsItWas) {
  openMakeUp();
  EXPECT_THAT(preview("hair").tint, isNear(kGrey));
  EXPECT_THAT(preview("eyebrows").tint, isNear(kGrey));
  EXPECT_THAT(preview("skin").tint, isNear(kWhite)) << "a group without a colour is not blackened";
  pressOk();
  EXPECT_FALSE(gScenes->overlay());
  EXPECT_THAT(wornHair().tint, isNear(kGrey));
  // The skin group has no colour in the layout, so handing back a made-up one would show here as a
  // tint other than white.
  EXPECT_THAT(image("model/body")->tint, isNear(kWhite));
}

TEST_F(MakeUp, ADotAtTheBrightestKnobColoursThePreviewAndTheModel) {
  openMakeUp();
  const Color chosen = dot(3).tint;
  dragKnobTo(100);
  // The drag asked for 100, but the track ends at 235.
  EXPECT_NEAR(knob().contentBounds().center().y - designOrigin().y, 235, 1);
  tap(dot(3));
  wait(800);
  // Brightness falls as the knob goes down: (920 - 235) / 885 + 0.5 is about 1.27 at the top, and
  // the dot's colour is multiplied by it.
  const Color brightest = scaled(chosen, (920.f - 235) / 885 + 0.5f);
  EXPECT_THAT(preview("hair").tint, isNear(brightest, 0.005f));
  EXPECT_THAT(preview("eyebrows").tint, isNear(brightest, 0.005f));
  pressOk();
  EXPECT_THAT(wornHair().tint, isNear(brightest, 0.005f));
}

TEST_F(MakeUp, APaletteShownAtTheKnobsBrightnessGivesTheColourItShows) {
  openMakeUp();
  // Copied before the palette is repainted, because afterwards the dot's own tint already holds
  // the brightened colour.
  const Color chosen = dot(3).tint;
  dragKnobTo(100);
  const float brightest = (920.f - 235) / 885 + 0.5f;
  dynamic_cast<MakeUpRoom&>(*gScenes->overlay()).changePaletteColors();
  EXPECT_THAT(dot(3).tint, isNear(scaled(chosen, brightest), 0.005f));
  tap(dot(3));
  wait(800);
  // The brightness counts twice: once in the repainted dot and once more when the dot is applied,
  // about 1.27 * 1.27 = 1.62 times the first colour.
  EXPECT_THAT(preview("hair").tint, isNear(scaled(scaled(chosen, brightest), brightest), 0.005f));
}

TEST_F(MakeUp, EachGroupKeepsItsKnobAndItsOwnPalette) {
  openMakeUp();
  const Color hairDot = dot(0).tint;
  dragKnobTo(720);
  tapPicture("eyesicon");
  wait(800);
  // The hair knob was left at 720, yet the eyes start at 477.5, halfway between 235 and 720. There
  // the factor is 442.5 / 885 + 0.5 = 1.
  EXPECT_NEAR(knob().contentBounds().center().y - designOrigin().y, 477.5f, 1);
  EXPECT_THAT(dot(0).tint, Not(isNear(hairDot)));
  tap(dot(0));
  wait(800);
  // With the knob at factor 1 the preview takes the dot's colour as it is.
  EXPECT_THAT(preview("eyes").tint, isNear(dot(0).tint));
  tapPicture("hairicon");
  wait(800);
  EXPECT_NEAR(knob().contentBounds().center().y - designOrigin().y, 720, 1);
  // No dot was tapped for the hair, so moving the knob alone darkens the colour she came with: 200
  // / 885 + 0.5 is about 0.73 of the grey.
  EXPECT_THAT(preview("hair").tint, isNear(scaled(kGrey, (920.f - 720) / 885 + 0.5f), 0.005f));

  // Five colours or six: two columns, filled from the left.
  const auto dots = images("colorbuttonfront");
  ASSERT_GE(dots.size(), 5u);
  const float left = dots[0]->contentBounds().center().x;
  EXPECT_NEAR(dots[1]->contentBounds().center().x - left, 117, 1);
  EXPECT_NEAR(dots[2]->contentBounds().center().x, left, 1);
  EXPECT_NEAR(dots[2]->contentBounds().center().y - dots[0]->contentBounds().center().y, 105, 1);
}

TEST_F(MakeUp, TheBackKeyClosesTheRoomWithoutHandingAnythingBack) {
  // Set before the launch, so that the app starts up as on Android, whose back key this test
  // presses.
  options.device.platformName = "Android";
  launch();
  openMakeUp();
  tap(dot(5));
  wait(800);
  pressKey(Key::Back);
  wait(800);
  EXPECT_FALSE(gScenes->overlay());
  EXPECT_EQ(gScenes->sceneName(), scenes::kDressingRoom);
  // The dot tapped above had been chosen in the overlay but not confirmed, so the hair in the room
  // keeps its first grey.
  EXPECT_THAT(wornHair().tint, isNear(kGrey));
}

TEST_F(MakeUp, AMenuThatBeginsWithMakeUpOpensTheMakeUpRoomAtOnce) {
  std::string room = kRoom;
  const std::string makeup =
      R"(<category id="makeup" offset="0" gap="0"><icon width="100" height="100">iconmakeup.png</icon></category>)";
  // The text must match the layout to the letter: if it were not found, erase would throw. Erasing
  // first and inserting afterwards moves the category to the front instead of doubling it.
  room.erase(room.find(makeup), makeup.size());
  room.insert(room.find("<category id=\"model\""), makeup);
  addResource("resource/dressupgame/dressingroom/dressingroom.xml", room);
  open(scenes::kDressingRoom);
  settle();
  EXPECT_EQ(gScenes->overlayName(), scenes::kMakeUpRoom);
  pressOk();
  EXPECT_EQ(gScenes->sceneName(), scenes::kDressingRoom);
  EXPECT_FALSE(gScenes->overlay());
}

TEST_F(MakeUp, ASliderOfOneColourTintsThatColourAllAlongItsTrack) {
  open(scenes::kDressingRoom);
  settle();
  Image& vest = *image("dresses/partydress");
  EXPECT_THAT(vest.tint, isNear(Color{0, 1, 0}));
  // The default of 20 is a percentage of the slider's maxvalue: 0.2 * 0.5 = 0.1, negative because
  // it darkens.
  EXPECT_FLOAT_EQ(vest.filter.brightness, -0.1f) << "a slider's default is applied at once";
  // Drags up the track first and then down it, 140 units to either side of the middle.
  for (Vec2 way : {Vec2{0, -140}, Vec2{0, 140}}) {
    // The middle of the objects' scroll view (left 850, half of its width 130, top 124), moved
    // down by the category's offset of 160.
    const Vec2 middle = designOrigin() + Vec2{850 + 130, 124 + 160};
    drag(middle - way, middle + way);
    EXPECT_THAT(vest.tint, isNear(Color{0, 1, 0}));
  }

  // The brightness slider darkens over the tint, by as much as its range at the top.
  EXPECT_FLOAT_EQ(vest.filter.brightness, -0.1f);
  // The second slider lies one gap of 360 below the first.
  const Vec2 second = designOrigin() + Vec2{850 + 130, 124 + 160 + 360};
  // Starts near the knob, which rests at 20 percent of a 300-unit track, 90 below its middle. It
  // ends 50 units past the top, so the value must stop at the full 0.5.
  drag(second + Vec2{0, 100}, second - Vec2{0, 200});
  EXPECT_NEAR(vest.filter.brightness, -0.5f, 0.01f);
  EXPECT_THAT(vest.tint, isNear(Color{0, 1, 0}));
}

/// The shipped room.
class Mirror : public ShellTest {};

TEST_F(Mirror, ShowsHerClothesAsDarkAndAsTintedAsSheWearsThem) {
  open(scenes::kDressingRoom);
  settle();
  wait(1500);
  Image& vest = *image("model/vest");
  // Its brightness slider, the third of her own, all the way up from where it starts.
  const Vec2 knob = designOrigin() + Vec2{1052, 767};
  drag(knob, knob - Vec2{0, 220}, 12);
  wait(500);
  // Makes sure that the drag has really darkened the vest; otherwise two untouched vests would
  // agree and prove nothing.
  ASSERT_LT(vest.filter.brightness, -0.3f);
  tapPicture("iconmakeup");
  wait(1000);
  ASSERT_EQ(gScenes->overlayName(), scenes::kMakeUpRoom);
  // The room stays beneath the overlay, so the vest is found twice, and the last one is the
  // overlay's.
  const auto vests = images("model/vest");
  ASSERT_EQ(vests.size(), 2u);
  const Image& inMirror = *vests.back();
  EXPECT_FLOAT_EQ(inMirror.filter.brightness, vest.filter.brightness);
  EXPECT_THAT(inMirror.tint, isNear(vest.tint));
}

}  // namespace
