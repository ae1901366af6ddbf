#include <chrono>
#include <functional>
#include <sstream>

#include "core/booksystem/config.h"
#include "core/booksystem/soundmanager.h"
#include "platform/display/shape.h"
#include "platform/render/screen.h"
#include "platform/system/files.h"
#include "scenes/paintgame/paintcanvas.h"
#include "scenes/paintgame/paintmenu.h"
#include "scenes/shellstate.h"
#include "support/testgame.h"
#include "support/testshell.h"
#include "util/localize.h"
#include "util/xmlparser.h"

namespace {

using Status = DesktopReply::Status;

const std::string kFolder = "resource/paintgame/";
constexpr Color kBoard = Color::hex(0xf8e9ef);
constexpr Color kFirstSwatch = Color::hex(0xe8334a);

/// A page of two regions and a line: a wide one under most of the board, and a small one on top of
/// it, near the right.
constexpr char kPage[] = R"([
  [{"fill": [255, 255, 255]}, {"line": [0, 0, 1000, 0]}, {"line": [1000, 0, 1000, 700]},
   {"line": [1000, 700, 0, 700]}, {"line": [0, 700, 0, 0]}],
  [{"fill": [250, 250, 250]}, {"stroke": [0, 0, 0]}, {"strokeWidth": 1.5},
   {"bezier": [800, 100, 850, 80, 900, 80, 950, 100]}, {"line": [950, 100, 950, 250]},
   {"line": [950, 250, 800, 250]}, {"line": [800, 250, 800, 100]}],
  [{"stroke": [0, 0, 0]}, {"line": [100, 650, 300, 650]}]
])";

class Paint : public ShellTest {
 protected:
  Paint() : board(*this) {
    standInContent();
    standInFor(scenes::kMainMenu);
  }

  /// The pages, pictures and stickers that are drawn apart from the activity stand in where they
  /// are missing; the first page is always the fixture, so that its regions are known.
  void standInContent() {
    addResource(kFolder + "vectorialbg/page01.json", kPage);
    const auto standIn = [this](const std::string& name, Color color, int side = 8) {
      if (!gFiles->exists(kFolder + name))
        addPicture(kFolder + name, Bitmap::filled(side, side, color));
    };
    for (int n = 1; n <= 10; ++n) {
      standIn(fmt::format("vectorialbg/page{:02}.png", n), kTransparent);
      standIn(fmt::format("vectorialbg/thumbs/page{:02}.png", n), kWhite);
    }
    for (int n = 1; n <= 6; ++n) {
      standIn(fmt::format("backgrounds/bg{}.jpg", n), Color::hex(0x9fd8ff));
      standIn(fmt::format("backgrounds/thumbs/bg{}.png", n), Color::hex(0x9fd8ff));
    }
    for (int n = 1; n <= 20; ++n)
      standIn(fmt::format("stickers/sticker{:02}.png", n), Color::hex(0x3a9d23), 200);
  }

  void openPaint() {
    open(scenes::kPaint);
    wait(300);
  }

  void chooseTool(const std::string& type) {
    // The selected tool shows another picture, whose name starts the same.
    tapPicture("tools/" + type);
    wait(100);
  }

  void stroke(Vec2 from, Vec2 to, int steps = 8) {
    drag(from, to, steps);
    wait(100);
  }

  void choosePage() {
    chooseTool("paper");
    tapOption("vectorialbg/thumbs/page01");
  }

  /// Brings that thumbnail into view in the option list that shows, and taps it.
  void tapOption(const std::string& thumbnail) {
    const Rect list = Rect::around(image("optionsbg")->contentPosition() + Vec2{5, 0}, {150, 708});
    tapInList(list, [this, thumbnail] { return image(thumbnail); });
    wait(100);
  }

  /// Pulls the sticker of that picture out of its list sideways and drops it there.
  void dropSticker(const std::string& name, Vec2 at) {
    const Vec2 thumbnail = image(name)->contentPosition();
    press(thumbnail);
    moveTo(thumbnail + Vec2{40, 0}, 0, 4);
    moveTo(at, 0, 8);
    release();
    wait(300);
  }

  /// The region that the bucket fills, found by what the child sees.
  Color at(Vec2 point) const { return pixel(point); }

  Board board;
};

TEST_F(Paint, EveryBrushLeavesItsMarkAndTheBoardIsFlattenedAfterEachStroke) {
  openPaint();
  const Census before = census();
  for (const char* tool : {"pencil", "brush", "marker"}) {
    SCOPED_TRACE(tool);
    chooseTool(tool);
    const float y = tool == std::string("pencil")  ? 200.f
                    : tool == std::string("brush") ? 300.f
                                                   : 400.f;
    stroke({500, y}, {900, y});
    EXPECT_THAT(at({700, y}), Not(isNear(kBoard, 0.05f)));
    // One flattened picture stands for all that was drawn.
    EXPECT_EQ(census().objects, before.objects + 1);
  }
  chooseTool("eraser");
  stroke({700, 150}, {700, 450}, 20);
  EXPECT_THAT(at({700, 300}), isNear(kBoard, 0.02f));
  EXPECT_THAT(at({600, 300}), Not(isNear(kBoard, 0.05f)));
}

TEST_F(Paint, OverAPictureTheSpongeErasesTheDrawingDownToThePicture) {
  openPaint();
  chooseTool("paper");
  tapOption("backgrounds/thumbs/bg1");
  wait(300);
  const Color picture = at({700, 300});
  ASSERT_THAT(picture, Not(isNear(kBoard, 0.05f))) << "the picture is shown";
  chooseTool("marker");
  stroke({500, 300}, {900, 300});
  EXPECT_THAT(at({700, 300}), Not(isNear(picture, 0.05f)));
  chooseTool("eraser");
  stroke({700, 250}, {700, 350}, 12);
  EXPECT_THAT(at({700, 300}), isNear(picture, 0.02f));
  EXPECT_THAT(at({600, 300}), Not(isNear(picture, 0.05f)));

  // Quick strokes, each begun while the one before is being flattened, erase all along too.
  for (const float x : {750.f, 800.f, 850.f}) drag({x, 250}, {x, 350}, 12);
  wait(300);
  for (const float x : {750.f, 800.f, 850.f}) {
    for (const float y : {265.f, 300.f, 335.f}) {
      EXPECT_THAT(at({x, y}), isNear(picture, 0.02f)) << x << ", " << y;
    }
  }
}

// A capture drawn back where it was taken must give the very same pixels, or a drawing would blur
// and creep a little with every stroke.
TEST_F(Paint, FlatteningAgainAndAgainNeitherBlursNorShiftsTheDrawing) {
  openPaint();
  stroke({400, 300}, {900, 420});
  chooseTool("brush");
  stroke({400, 500}, {900, 330});
  const Rect area = Rect::at({380, 280}, {540, 240});
  const Bitmap first = board.pixels(area);
  for (int i = 0; i < 40; ++i) stroke({1000, 650}, {1001.f + static_cast<float>(i % 3), 651});
  const Bitmap later = board.pixels(area);
  ASSERT_EQ(first.bytes.size(), later.bytes.size());
  int differing = 0;
  for (std::size_t i = 0; i < first.bytes.size(); ++i) {
    if (std::abs(first.bytes[i] - later.bytes[i]) > 1) ++differing;
  }
  EXPECT_EQ(differing, 0);
}

// A stroke begun while the last one is being flattened keeps every segment.
TEST_F(Paint, AStrokeDrawnWhileAFlattenIsPendingIsKept) {
  openPaint();
  drag({400, 200}, {600, 200});
  press({400, 400});
  moveTo({600, 400});
  moveTo({800, 400});
  moveTo({900, 400});
  release();
  wait(300);
  for (const float x : {450.f, 550.f, 700.f, 850.f}) {
    EXPECT_THAT(at({x, 400}), Not(isNear(kBoard, 0.05f))) << x;
  }
}

TEST_F(Paint, TheBucketFillsARegionButNeverThroughThePanelOrAStickersCloseButton) {
  // A square sticker, whose close button sits at its corner.
  addPicture(kFolder + "stickers/sticker01.png", Bitmap::filled(200, 200, Color::hex(0x3a9d23)));
  openPaint();
  choosePage();
  chooseTool("bucket");
  const Vec2 panel = image("optionsbg")->contentBounds().pointAt({0.5f, 0.1f});
  tap(panel);
  wait(100);
  EXPECT_THAT(at({700, 600}), isNear(kWhite, 0.02f));
  tap({700, 600});
  wait(100);
  EXPECT_THAT(at({700, 600}), isNear(kFirstSwatch, 0.02f));
  EXPECT_THAT(at({1120, 190}), Not(isNear(kFirstSwatch, 0.1f)));

  // A sticker whose close button lies over the small region is closed: the region stays white.
  chooseTool("stickers");
  dropSticker("stickers/sticker01", {1020, 290});
  ASSERT_TRUE(image("closebutton"));
  const Vec2 close = image("closebutton")->contentPosition();
  EXPECT_THAT(close, isNear(Vec2{1120, 190}, 40));
  tap(close);
  wait(300);
  EXPECT_THAT(at({1020, 290}), isNear(kFirstSwatch, 0.02f));
  EXPECT_THAT(at(close), Not(isNear(kFirstSwatch, 0.1f)));
}

// A sticker takes its touches, and so the tap that they make: none reaches the page beneath.
TEST_F(Paint, ATapOrANudgeOnADroppedStickerFillsNothingBeneathIt) {
  openPaint();
  choosePage();
  chooseTool("stickers");
  dropSticker("stickers/sticker01", {500, 450});
  chooseTool("bucket");
  const Vec2 sticker = images("stickers/sticker01").back()->contentPosition();
  tap(sticker);
  wait(300);
  drag(sticker, sticker + Vec2{8, 6}, 3);
  wait(300);
  EXPECT_THAT(at({700, 600}), isNear(kWhite, 0.02f)) << "the region under the sticker is filled";
  tap({700, 600});
  wait(100);
  EXPECT_THAT(at({700, 600}), isNear(kFirstSwatch, 0.02f));
}

/// A sticker of 200 pixels, green where `inside` holds, from its centre and in pixels.
Bitmap stickerShaped(const std::function<bool(float x, float y)>& inside) {
  Bitmap pixels = Bitmap::filled(200, 200, kTransparent);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 200; ++x) {
      if (inside(static_cast<float>(x) - 99.5f, static_cast<float>(y) - 99.5f))
        pixels.set(x, y, Color::hex(0x3a9d23));
    }
  }
  return pixels;
}

// The close button sits on the sticker's edge whatever its shape, and a finger anywhere on it takes
// the sticker away.
TEST_F(Paint, AStickersCloseButtonSitsOnItsEdgeAndAFingerReachesIt) {
  constexpr Color kGreen = Color::hex(0x3a9d23);
  const struct {
    const char* shape;
    Bitmap pixels;
  } cases[] = {
      {"square", Bitmap::filled(200, 200, kGreen)},
      {"round", stickerShaped([](float x, float y) { return x * x + y * y < 95 * 95; })},
      {"diamond", stickerShaped([](float x, float y) { return std::abs(x) + std::abs(y) < 98; })},
      {"low and left", stickerShaped([](float x, float y) { return x < -30 && y > -40; })},
  };
  for (int i = 0; i < std::ssize(cases); ++i)
    addPicture(fmt::format("{}stickers/sticker{:02}.png", kFolder, i + 2), cases[i].pixels);
  openPaint();
  chooseTool("stickers");
  for (int i = 0; i < std::ssize(cases); ++i) {
    SCOPED_TRACE(cases[i].shape);
    const std::string name = fmt::format("stickers/sticker{:02}", i + 2);
    dropSticker(name, {700, 420});
    wait(2700);
    const std::vector<Image*> shown = images(name);
    const auto dropped = std::ranges::find_if(
        shown, [](const Image* each) { return each->contentPosition().x > 500; });
    ASSERT_NE(dropped, shown.end());
    const Image* sticker = *dropped;
    const Image* close = nullptr;
    for (const Image* each : all<Image>())
      if (each->parent() == sticker->parent() && each->fileName().ends_with("closebutton.png"))
        close = each;
    ASSERT_TRUE(close);
    ASSERT_FLOAT_EQ(close->alpha, 0) << "the button has faded, and the sticker shows whole";
    const Vec2 button = close->contentPosition();
    // Just beside the button, towards the sticker's bottom left and away from it.
    EXPECT_THAT(at(button + Vec2{-9, 9}), isNear(kGreen, 0.05f));
    EXPECT_THAT(at(button + Vec2{9, -9}), isNear(kBoard, 0.05f));
    EXPECT_GE(close->contentBounds().width(), 50) << "big enough for a small finger";

    // A touch on the sticker brings the button back; a finger near its rim takes the sticker off.
    tap(sticker->contentPosition());
    wait(300);
    tap(button + Vec2{-20, 20});
    wait(300);
    EXPECT_THAT(images(name), testing::SizeIs(1)) << "only the thumbnail is left";
  }
}

TEST_F(Paint, AStickerComesOutSidewaysWhileAnUpwardDragScrollsTheList) {
  openPaint();
  chooseTool("stickers");
  const auto stickersOnBoard = [this] {
    int count = 0;
    for (const Image* sticker : images("stickers/sticker"))
      count += sticker->contentPosition().x > 500;
    return count;
  };
  const Vec2 first = image("stickers/sticker01")->contentPosition();
  drag(first, first + Vec2{0, -300}, 10);
  wait(1500);
  EXPECT_EQ(stickersOnBoard(), 0);
  EXPECT_LT(image("stickers/sticker01")->contentPosition().y, first.y - 50);

  Vec2 thumbnail;
  for (const Image* shown : images("stickers/sticker")) {
    if (shown->contentPosition().y > 150 && shown->contentPosition().y < 600)
      thumbnail = shown->contentPosition();
  }
  ASSERT_GT(thumbnail.x, 0);
  press(thumbnail);
  moveTo(thumbnail + Vec2{30, 2}, 0, 3);
  moveTo({800, 400}, 0, 10);
  release();
  wait(300);
  EXPECT_EQ(stickersOnBoard(), 1);
  const Image* dropped = nullptr;
  for (const Image* sticker : images("stickers/sticker")) {
    if (sticker->contentPosition().x > 500) dropped = sticker;
  }
  ASSERT_TRUE(dropped);
  EXPECT_THAT(dropped->contentPosition(), isNear(Vec2{800, 400}, 40));
  EXPECT_NEAR(dropped->contentBounds().width(), 200, 1);
}

TEST_F(Paint, ASaveSaysWhetherItWorkedAndLeavesThePanelOutOfThePicture) {
  openPaint();
  stroke({500, 300}, {900, 300});
  for (const auto& [outcome, message] :
       {std::pair{Status::Done, "Your drawing has been saved in the photo gallery."},
        {Status::Failed, "Your drawing could not be saved."}}) {
    desktop.outcome = outcome;
    tapPicture("optionsbutton");
    wait(800);
    tapPicture("savebutton");
    wait(500);
    EXPECT_THAT(texts(), Contains(::_->t(message)));
    tapPicture("yesbutton");
    wait(500);
  }
  ASSERT_EQ(desktop.saved.size(), 2);
  const Bitmap& picture = desktop.saved.front();
  const float scale = picture.width / gStage->width();
  EXPECT_THAT(picture.at(static_cast<int>(60 * scale), static_cast<int>(375 * scale)),
              isNear(kBoard, 0.02f));
  EXPECT_THAT(picture.at(static_cast<int>(700 * scale), static_cast<int>(300 * scale)),
              Not(isNear(kBoard, 0.05f)));
}

TEST_F(Paint, SharingWaitsForTheGateAndLeavesTheStickersOnTheBoard) {
  openPaint();
  choosePage();
  chooseTool("stickers");
  dropSticker("stickers/sticker01", {800, 400});
  // The sticker's own pixels, wherever the grab left it.
  const Image* dropped = images("stickers/sticker01").back();
  const Vec2 inside = dropped->contentBounds().pointAt({0.3f, 0.4f});
  const Color sticker = at(inside);

  tapPicture("sharebutton");
  wait(500);
  EXPECT_THAT(desktop.mails, IsEmpty());
  tapPicture("closebutton.png");
  wait(500);
  EXPECT_THAT(desktop.mails, IsEmpty());

  tapPicture("sharebutton");
  wait(500);
  passGate();
  wait(500);
  ASSERT_EQ(desktop.mails.size(), 1);
  const Mail& mail = desktop.mails.front();
  EXPECT_EQ(mail.subject, ::_->t("My drawing"));
  EXPECT_TRUE(mail.bodyIsHtml);
  EXPECT_THAT(mail.body, HasSubstr("Pompom"));
  ASSERT_TRUE(mail.attachment);
  EXPECT_EQ(mail.attachment->name, "tosend0.png");
  EXPECT_TRUE(gFiles->exists(*mail.attachment));
  EXPECT_EQ(gShareCounter, 1);
  EXPECT_THAT(images("stickers/sticker01"), testing::SizeIs(2));
  EXPECT_THAT(at(inside), isNear(sticker, 0.05f));
}

TEST_F(Paint, ANewBackgroundAsksOnlyWhenTheBoardHoldsSomething) {
  openPaint();
  choosePage();
  EXPECT_FALSE(gScenes->overlay());
  chooseTool("pencil");
  stroke({500, 300}, {900, 300});
  chooseTool("paper");
  tapPicture("thumbs/blank");
  wait(300);
  ASSERT_EQ(gScenes->overlayName(), scenes::kGenericPopup);
  tapPicture("nobutton");
  wait(500);
  EXPECT_THAT(at({700, 300}), Not(isNear(kBoard, 0.05f)));
  tapPicture("thumbs/blank");
  wait(300);
  tapPicture("yesbutton");
  wait(500);
  EXPECT_THAT(at({700, 300}), isNear(kBoard, 0.02f));
  // Nothing to lose now, so the restart asks nothing.
  tapPicture("optionsbutton");
  wait(800);
  tapPicture("resetbutton");
  wait(300);
  EXPECT_FALSE(gScenes->overlay());
}

TEST_F(Paint, APhotoBackgroundComesOnlyWithTheCameraAndEachGetsItsOwnFile) {
  gConfig->pCameraEnabled = false;
  openPaint();
  chooseTool("paper");
  EXPECT_FALSE(image("thumbs/photo"));
  gConfig->pCameraEnabled = true;
  openPaint();
  chooseTool("paper");
  for (const char* name : {"custom0.jpg", "custom1.jpg"}) {
    tapPicture("thumbs/photo");
    wait(300);
    tapPicture("takephoto");
    wait(1000);
    EXPECT_FALSE(image(name));
    wait(1000);
    EXPECT_TRUE(image(name)) << name;
    EXPECT_FALSE(gScenes->overlay());
  }
}

TEST_F(Paint, LeavingInTheMiddleOfAFlattenOrAPhotoLeavesNothingBehind) {
  open(scenes::kMainMenu);
  wait(500);
  const Census before = census();
  gConfig->pCameraEnabled = true;
  openPaint();
  chooseTool("paper");
  tapPicture("thumbs/photo");
  wait(300);
  tapPicture("takephoto");
  wait(300);
  gScenes->gotoScene(scenes::kMainMenu);
  wait(2000);
  EXPECT_EQ(census(), before);

  openPaint();
  drag({500, 300}, {900, 300});
  tapPicture("homebutton");
  wait(2000);
  EXPECT_TRUE(arrivesAt(scenes::kMainMenu));
  EXPECT_EQ(census(), before);

  // A sticker still under the finger goes with the screen.
  openPaint();
  chooseTool("stickers");
  const Vec2 thumbnail = image("stickers/sticker01")->contentPosition();
  press(thumbnail);
  moveTo(thumbnail + Vec2{200, 0}, 0, 4);
  gScenes->gotoScene(scenes::kMainMenu);
  wait(2000);
  release();
  wait(500);
  EXPECT_FALSE(image("stickers/sticker01"));
  EXPECT_EQ(census(), before);
}

TEST_F(Paint, OnlyALeaveOfTheAppSendsTheChildBackToTheTown) {
  gConfig->pCameraEnabled = true;
  openPaint();
  chooseTool("paper");
  tapPicture("thumbs/photo");
  wait(300);
  desktop.dawdling = true;
  tapPicture("takephoto");
  wait(300);
  suspendAndResume();
  wait(500);
  EXPECT_EQ(gScenes->sceneName(), scenes::kPaint);
  desktop.dawdling = false;
  wait(5000);
  suspendAndResume();
  EXPECT_TRUE(arrivesAt(scenes::kMainMenu));
}

// A lone element is still a list of one.
TEST_F(Paint, AToolOrAnOptionOfItsOwnIsStillBuilt) {
  auto& canvas = gStage->attach<PaintCanvas>(kFolder);
  auto& menu = gStage->attach<PaintMenu>(canvas, kFolder, Callback{});
  const auto document = XmlParser::ParseXmlText(R"(<tools left="8" top="480">
      <tool type="marker"><button left="0" top="0" width="96" height="96">tools/marker.png</button>
        <options type="color" top="0" yoffset="90"><option value="#00ff00"/></options></tool></tools>)");
  const XmlNode* tools = document->child("tools");
  ASSERT_TRUE(tools);
  menu.build(*tools);
  EXPECT_EQ(images("colorbuttonfront").size(), 1);
  EXPECT_EQ(canvas.pBrushType, PaintCanvas::BrushType::Marker);
  EXPECT_THAT(canvas.pColor, isNear(Color{0, 1, 0}));
}

// Figures for the limits: a stroke late in a long drawing costs what an early one did, and one
// flatten stays within a frame.
TEST_F(Paint, LongDrawingsStayCheap) {
  using Clock = std::chrono::steady_clock;
  openPaint();
  screenshot();
  const auto strokeTime = [this](int i) {
    const auto start = Clock::now();
    const float y = 100 + static_cast<float>(i % 50) * 12;
    stroke({400, y}, {1100, y + 20}, 6);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  };
  const double firstStroke = strokeTime(0);
  const Census early = census();
  for (int i = 1; i < 499; ++i) strokeTime(i);
  const double lastStroke = strokeTime(499);
  EXPECT_EQ(census().objects, early.objects);

  auto start = Clock::now();
  for (int i = 0; i < 10; ++i) gScreen->capture(*gStage, gStage->contentArea());
  const double flatten =
      std::chrono::duration<double, std::milli>(Clock::now() - start).count() / 10;
  std::printf("paint: stroke 1 %.1f ms, stroke 500 %.1f ms, flatten %.1f ms\n", firstStroke,
              lastStroke, flatten);
}

}  // namespace
