/*
 * Draws small scenes and compares the resulting pixels with colours worked out by hand, then
 * covers what lies behind the drawing: bitmap operations, redrawing only what changed, and the
 * loading, caching and decoding of pictures. Most tests put objects on gStage and sample them with
 * pixel() or screenshot(); others call gScreen->present() and look at whether a new frame was
 * needed. The picture tests use gPictures or a Pictures object of their own that works ahead on
 * other threads, so these poll with a time limit for the result.
 */
#include <chrono>
#include <filesystem>
#include <semaphore>
#include <thread>

#include "platform/display/emitter.h"
#include "platform/display/line.h"
#include "platform/display/picture.h"
#include "platform/display/pictures.h"
#include "platform/display/shape.h"
#include "platform/display/sprite.h"
#include "platform/display/text.h"
#include "platform/render/drawlist.h"
#include "platform/render/painter.h"
#include "platform/render/screen.h"
#include "platform/system/workers.h"
#include "support/test.h"

namespace {

constexpr Color kRed{1, 0, 0};
constexpr Color kBlue{0, 0, 1};

using Drawing = PlatformTest;

/// 100 x 100, in one colour on the left and another on the right.
Bitmap halves(Color left, Color right) {
  // The whole bitmap gets the right colour first, then 50 x 100 steps overwrite the left half row
  // by row, with i % 50 as the column and i / 50 as the row.
  Bitmap pixels = Bitmap::filled(100, 100, right);
  for (int i = 0; i < 50 * 100; ++i) pixels.set(i % 50, i / 50, left);
  return pixels;
}

/// The box around the pixels that are more than half opaque.
Rect inkOf(const Bitmap& pixels) {
  std::vector<Vec2> ink;
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      // Pixel centres are collected, so the box ends half a pixel inside the ink on each side: 60
      // inked columns give a width of 59.
      if (pixels.at(x, y).a > 0.5f) ink.push_back({x + 0.5f, y + 0.5f});
    }
  }
  return Rect::enclosing(ink);
}

TEST_F(Drawing, ShapesCoverTheirInsideAndHaveSmoothEdges) {
  gStage->add<Rectangle>(Rect{10, 10, 110, 110}, kRed, 30);
  gStage->add<Circle>(Vec2{200, 60}, 50, kRed);
  gStage->add<Polygon>(std::vector<Vec2>{{300, 10}, {350, 60}, {400, 10}, {400, 110}, {300, 110}},
                       kRed);
  gStage->add<Line>(std::vector<Vec2>{{420, 10}, {520, 110}}, 10, kRed);
  gStage->add<Rectangle>(Rect{600, 10, 700, 110}, kRed);
  const Bitmap shot = screenshot();

  // The points lie close to the borders. (200, 105) is 45 below the circle's centre with a radius
  // of 50, (310, 40) is left of the polygon's notch, and 600 and 699 are the first and last
  // columns of the plain rectangle.
  for (const Vec2 inside :
       {Vec2{60, 12}, {200, 105}, {310, 40}, {470, 62}, {600, 10}, {699, 109}}) {
    EXPECT_THAT(shot.at(inside.x, inside.y), isNear(kRed)) << inside.x;
  }
  // Each of these just misses a shape: (12, 12) is cut off by the rounded corner, (350, 40) lies
  // in the polygon's notch, (470, 72) is about 8.5 from the middle of a line that reaches 5 to
  // each side, and 599 and 700 are the columns next to the plain rectangle.
  for (const Vec2 outside :
       {Vec2{12, 12}, {158, 18}, {350, 40}, {470, 72}, {599, 10}, {700, 109}}) {
    EXPECT_THAT(shot.at(outside.x, outside.y), isNear(kBlack)) << outside.x;
  }
  // These pixels are crossed by a slanted or curved border, so they must be partly covered. The
  // one at (470, 67) is 7 / 1.41 = 4.95 from the line's middle, right at its half width of 5.
  for (const Vec2 edge : {Vec2{18, 18}, {235, 95}, {320, 30}, {470, 67}}) {
    EXPECT_THAT(shot.at(edge.x, edge.y).r, testing::AllOf(testing::Gt(0.05), testing::Lt(0.95)))
        << edge.x;
  }
}

TEST_F(Drawing, BlendModesCombineWithWhatLiesBelow) {
  // Below lies (0.5, 0.25, 1) and on top (0.5, 0.5, 0). In green, Add gives 0.25 + 0.5 = 0.75,
  // Multiply 0.25 x 0.5 = 0.125 and Screen 1 - 0.75 x 0.5 = 0.625. Clear takes away what was below
  // as well, opacity included.
  const std::pair<Blend, Color> cases[] = {{Blend::Normal, {0.5, 0.5, 0}},
                                           {Blend::Add, {1, 0.75, 1}},
                                           {Blend::Multiply, {0.25, 0.125, 0}},
                                           {Blend::Screen, {0.75, 0.625, 1}},
                                           {Blend::Clear, kTransparent}};
  gStage->add<Rectangle>(Rect{0, 0, 20, 20}, Color{0.5, 0.25, 1});
  auto& top = gStage->add<Rectangle>(Rect{0, 0, 20, 20}, Color{0.5, 0.5, 0});
  for (const auto& [blend, expected] : cases) {
    top.blend = blend;
    EXPECT_THAT(pixel({10, 10}), isNear(expected)) << static_cast<int>(blend);
  }
}

TEST_F(Drawing, GradientsRunAcrossTheBoxAndTurnWithTheShape) {
  auto& box = gStage->add<Rectangle>(Rect{0, 0, 200, 200}, Brush(kRed, {kBlue}));
  // Without a direction the gradient runs downwards: y 50 of 200 is a quarter of the way to blue.
  // The other coordinate is 30, which would give a different share if the axes were mixed up.
  EXPECT_THAT(pixel({30, 50}), isNear(Color{0.75, 0, 0.25}));
  box.rotation = 90;
  // A quarter turn moves the red top to the right side, so x 50 is 150 of 200 away from red and
  // three quarters blue.
  EXPECT_THAT(pixel({50, 30}), isNear(Color{0.25, 0, 0.75}));
  box.rotation = 0;
  box.fill = Brush(kRed, {kRed.withAlpha(0), 0});
  // Direction 0 runs to the right. At x 150 of 200 the red has faded to a quarter of its opacity,
  // and the stage behind is black.
  EXPECT_THAT(pixel({150, 30}), isNear(Color{0.25, 0, 0}));
}

TEST_F(Drawing, TexturesAreStretchedOverTheBoxTintedAndTurned) {
  const auto picture = std::make_shared<Picture>(halves(kWhite, kBlue));
  // The texture spans the box's diagonal, so a 100 x 100 box shows its middle 71 units.
  auto& box = gStage->add<Rectangle>(Rect{0, 0, 100, 100}, Brush({picture}, {1, 0, 0.5}));
  EXPECT_THAT(pixel({20, 50}), isNear(Color{1, 0, 0.5}));
  EXPECT_THAT(pixel({80, 50}), isNear(Color{0, 0, 0.5}));
  // Turning the texture leaves the box where it is: half a turn swaps the two colours, and a
  // quarter turn brings the left half to the top.
  box.fill.texture->angle = 180;
  EXPECT_THAT(pixel({20, 50}), isNear(Color{0, 0, 0.5}));
  box.fill.texture->angle = 90;
  EXPECT_THAT(pixel({50, 20}), isNear(Color{1, 0, 0.5}));
  EXPECT_THAT(pixel({50, 80}), isNear(Color{0, 0, 0.5}));
}

TEST_F(Drawing, PicturesAreTintedFadedAndMirrored) {
  addPicture("flag.png", halves(kWhite, kBlue));
  gStage->background = {0, 1, 0};
  Group& group = gStage->add<Group>();
  auto& flag = group.add<Image>("flag.png", Vec2{100, 100}, Vec2{50, 50});
  flag.tint = {1, 0, 0.5};
  EXPECT_THAT(pixel({20, 50}), isNear(Color{1, 0, 0.5}));
  flag.xScale = -1;
  EXPECT_THAT(pixel({20, 50}), isNear(Color{0, 0, 0.5}));
  group.alpha = flag.alpha = 0.5f;
  // The two alphas multiply to 0.25. The flag is still mirrored, so its white half, tinted (1, 0,
  // 0.5), is now on the right; a quarter of that over green gives (0.25, 0.75, 0.125).
  EXPECT_THAT(pixel({80, 50}), isNear(Color{0.25, 0.75, 0.125}));
}

TEST_F(Drawing, FiltersChangeTheTintedColoursAndSpareTransparency) {
  Bitmap pixels = halves(Color{0.5, 0.5, 0.5}, kTransparent);
  addPicture("patch.png", pixels);
  gStage->background = {0, 0, 1};
  auto& patch = gStage->add<Image>("patch.png", Vec2{100, 100}, Vec2{50, 50});
  gStage->add<Image>("patch.png", Vec2{100, 100}, Vec2{150, 50});
  struct Case {
    Color tint;
    Filter filter;
    Color seen;
  };
  // The tint comes before the filter: grey tinted red is (0.5, 0, 0), and 0.25 more brightness
  // lifts all three channels to (0.75, 0.25, 0.25), where a later tint would have left green and
  // blue at 0. Brightness stops at white, and hue is in degrees, so 120 turns red to green and 360
  // changes nothing.
  const Case cases[] = {
      {kWhite, {.brightness = -0.25f}, {0.25, 0.25, 0.25}},
      {kWhite, {.brightness = 1}, kWhite},
      {{1, 0, 0}, {.brightness = 0.25f}, {0.75, 0.25, 0.25}},
      {{1, 0, 0}, {.hue = 120}, {0, 0.5, 0}},
      {{1, 0, 0}, {.hue = 360}, {0.5, 0, 0}},
      {{1, 0, 0}, {.brightness = 0.5f, .hue = 240}, {0.5, 0.5, 1}},
  };
  for (const auto& [tint, filter, seen] : cases) {
    patch.tint = tint;
    patch.filter = filter;
    EXPECT_THAT(pixel({20, 50}), isNear(seen)) << filter.brightness << " " << filter.hue;
    EXPECT_THAT(pixel({80, 50}), isNear(Color{0, 0, 1})) << "the clear half stays clear";
    EXPECT_THAT(pixel({120, 50}), isNear(Color{0.5, 0.5, 0.5}))
        << "another picture is not filtered";
  }
}

TEST_F(Drawing, AMirroredShapeKeepsItsSizeAndItsStroke) {
  auto& box = gStage->add<Rectangle>(Rect{20, 20, 80, 80}, kRed);
  box.strokeWidth = 10;
  box.strokeColor = kBlue;
  auto& plain = gStage->add<Rectangle>(Rect{120, 20, 180, 80}, kRed);
  box.xScale = plain.xScale = -1;
  const Bitmap shot = screenshot();
  // The stroke lies half inside and half outside the edge at 20, so blue covers 15 to 25. The
  // shape without a stroke still begins exactly at column 120 although it is mirrored.
  const std::pair<int, Color> cases[] = {{14, kBlack}, {16, kBlue},   {23, kBlue},
                                         {26, kRed},   {119, kBlack}, {120, kRed}};
  for (const auto& [x, color] : cases) EXPECT_THAT(shot.at(x, 50), isNear(color)) << x;
}

TEST_F(Drawing, CornerOffsetsPullThePictureButNotItsBox) {
  addPicture("flag.png", halves(kRed, kBlue));
  auto& flag = gStage->add<Image>("flag.png", Vec2{100, 100}, Vec2{50, 50});
  flag.corners.topLeft = {0, 40};
  flag.corners.bottomRight = {100, 0};
  // The top edge now runs from (0, 40) to (100, 0), so at x 10 it is at y 36 and the point above
  // it shows the stage.
  EXPECT_THAT(pixel({10, 20}), isNear(kBlack));
  // The line between the halves runs from (50, 20) to (100, 100), so near the bottom red reaches
  // to about x 97, well into what was the blue half.
  EXPECT_THAT(pixel({85, 95}), isNear(kRed));
  EXPECT_THAT(pixel({170, 95}), isNear(kBlue));
  EXPECT_EQ(flag.contentBounds(), (Rect{0, 0, 100, 100}));
}

TEST_F(Drawing, MasksWorkByLightnessFollowTheirObjectAndNest) {
  addPicture("soft.png", halves(kWhite, {0.5, 0.5, 0.5}));
  addPicture("hard.png", halves(kWhite, kBlack));
  addPicture("red.png", kRed);
  Group& group = gStage->add<Group>();
  group.setPosition({300, 300});
  auto& picture = group.add<Image>("red.png", Vec2{200, 200});
  picture.setMask("soft.png");
  picture.setScale(2);
  // The picture covers 100 to 500 in both directions, but its 100 x 100 mask grows with it to 200
  // x 200 and lets only 200 to 400 through. White lets everything pass, and the grey half lets
  // half of the red pass.
  EXPECT_THAT(pixel({210, 350}), isNear(kRed));
  EXPECT_THAT(pixel({390, 350}), isNear(Color{0.5, 0, 0}));
  EXPECT_THAT(pixel({410, 350}), isNear(kBlack));

  // Turned, the group's mask lets its upper half through, and the picture's is turned back.
  group.setMask("hard.png");
  group.mask->scale = {4, 4};
  group.rotation = 90;
  picture.rotation = -90;
  EXPECT_THAT(pixel({210, 250}), isNear(kRed));
  EXPECT_THAT(pixel({390, 250}), isNear(Color{0.5, 0, 0}));
  EXPECT_THAT(pixel({210, 350}), isNear(kBlack));
}

TEST_F(Drawing, ClipsNestAndSpareWhatComesAfter) {
  Group& outer = gStage->add<Group>();
  outer.clip = Rect{0, 0, 50, 50};
  outer.setPosition({100, 100});
  outer.setScale(2);
  Group& inner = outer.add<Group>();
  inner.clip = Rect{20, -50, 90, 30};
  inner.add<Rectangle>(Rect{}.grown(500), kRed);
  gStage->add<Rectangle>(Rect{0, 0, 10, 10}, kBlue);
  // The outer clip covers 100 to 200 both ways. The inner one, doubled and moved, covers 140 to
  // 280 across and 0 to 160 down. What both let through is 140 to 200 by 100 to 160, less the half
  // pixel by which inkOf() falls short on each side.
  EXPECT_EQ(inkOf(gScreen->capture(outer, {0, 0, 300, 300})), (Rect{140.5, 100.5, 199.5, 159.5}));
  EXPECT_THAT(pixel({5, 5}), isNear(kBlue));
}

TEST_F(Drawing, TextIsAlignedInItsBoxAndCutOffBelowIt) {
  for (const std::string word : {"HIGH", "ШИШ"}) {
    for (const auto& [align, share] :
         {std::pair{Align::Left, 0.f}, {Align::Center, 0.5f}, {Align::Right, 1.f}}) {
      const auto& text = gStage->add<Text>(
          word + "\nleft out", TextStyle{.size = 40, .align = align, .width = 300, .height = 50});
      const Rect ink = inkOf(gScreen->capture(text, text.contentBounds().grown(100)));
      // The capture has a margin of 100 around the 300 x 50 box, so the box begins at 100 and its
      // middle is at 100 + 25 = 125. Ink from the second line would pull the middle down and fail
      // this.
      EXPECT_THAT(ink.pointAt({share, 0.5f}), isNear(Vec2{100 + 300 * share, 125}, 5)) << word;
      EXPECT_NEAR(ink.width(), text.lines().front().width, 9) << word;
    }
  }
}

TEST_F(Drawing, ACaptureTakesOneObjectEvenOffTheScreenAndSavesAsPngOrJpeg) {
  gStage->add<Rectangle>(Rect{}.grown(900), kBlue);
  Group& drawing = gStage->add<Group>().add<Group>();
  // The parent lies far off the screen, and the large blue rectangle is a neighbour, not a child;
  // neither may affect the capture.
  drawing.parent()->setPosition({-500, -500});
  drawing.add<Rectangle>(Rect{0, 0, 80, 32}, kRed);
  drawing.add<Rectangle>(Rect{0, 32, 32, 64}, kRed.withAlpha(0.5f));
  // PNG keeps opacity. JPEG has none, so there the capture is laid on white: half red becomes (1,
  // 0.5, 0.5) and the empty corner white.
  const std::tuple<const char*, Color, Color> cases[] = {
      {"a.png", kRed.withAlpha(0.5f), kTransparent}, {"a.jpg", {1, 0.5, 0.5}, kWhite}};
  for (const auto& [name, halfRed, nothing] : cases) {
    ASSERT_TRUE(gScreen->capture(drawing).save(inDocuments(name)));
    const auto saved = Image(inDocuments(name)).picture();
    ASSERT_EQ(saved->size(), (Vec2{80, 64}));
    EXPECT_THAT(saved->pixels().at(60, 10), isNear(kRed)) << name;
    EXPECT_THAT(saved->pixels().at(10, 50), isNear(halfRed)) << name;
    EXPECT_THAT(saved->pixels().at(60, 50), isNear(nothing)) << name;
  }
  // Saving reports failure with false when the folder does not exist or when there are no pixels
  // to save.
  EXPECT_FALSE(gScreen->capture(drawing).save(inDocuments("no/folder.png")));
  EXPECT_FALSE(gScreen->capture(gStage->add<Group>()).save(inDocuments("empty.png")));
}

TEST_F(Drawing, APartOfAPictureIsTransparentWhereItLiesOutside) {
  Bitmap picture = Bitmap::filled(4, 3, kRed);
  picture.set(3, 2, kBlue);
  // The part spans columns 2 to 4 and rows 1 to 3 of a picture that ends at column 3 and row 2. So
  // (1, 1) of the part is the blue (3, 2), while (2, 0) and (0, 2) would be column 4 and row 3.
  const Bitmap part = picture.cropped(2, 1, 3, 3);
  ASSERT_EQ((std::pair{part.width, part.height}), (std::pair{3, 3}));
  EXPECT_THAT(part.at(0, 0), isNear(kRed));
  EXPECT_THAT(part.at(1, 1), isNear(kBlue));
  EXPECT_THAT(part.at(2, 0), isNear(kTransparent));
  EXPECT_THAT(part.at(0, 2), isNear(kTransparent));
  // With a start of -2, the part's (2, 2) is the picture's (0, 0).
  EXPECT_THAT(picture.cropped(-2, -2, 3, 3).at(2, 2), isNear(kRed));
  EXPECT_THAT(picture.cropped(-2, -2, 3, 3).at(1, 1), isNear(kTransparent));
  EXPECT_TRUE(picture.cropped(9, 9, 2, 2).bytes == Bitmap::filled(2, 2, kTransparent).bytes);
  EXPECT_TRUE(picture.cropped(0, 0, 0, 2).empty());
}

TEST_F(Drawing, APictureRewrittenUnderOneNameDoesNotComeFromACache) {
  const Path file = inDocuments("photo.png");
  for (const auto& [x, color] : {std::pair{10.f, kRed}, {30.f, kBlue}, {50.f, kWhite}}) {
    ASSERT_TRUE(Bitmap::filled(4, 4, color).save(file));
    gStage->add<Image>(file, Vec2{20, 20}, Vec2{x, 10});
    // The red picture is not drawn before its file is overwritten, and the blue one is. Both must
    // go on showing what the file held when their objects were made.
    if (color == kBlue) screenshot();
  }
  EXPECT_THAT(pixel({10, 10}), isNear(kRed));
  EXPECT_THAT(pixel({30, 10}), isNear(kBlue));
  EXPECT_THAT(pixel({50, 10}), isNear(kWhite));
}

TEST_F(Drawing, AWindowOfAnotherShapeGetsBlackBars) {
  gStage->background = kBlue;
  gStage->add<Rectangle>(Rect{-500, -500, 667, 375}, kRed);
  // Half the width halves the scale, so 750 units take 375 pixels and the bars are (575 - 375) / 2
  // = 100 pixels each. The red rectangle ends in the middle of the content, near (333, 287) on the
  // screen.
  gScreen->resize(667, 575);
  const Bitmap shot = screenshot();
  const std::tuple<int, int, Color> cases[] = {{0, 99, kBlack},   {0, 100, kRed},
                                               {330, 285, kRed},  {336, 285, kBlue},
                                               {666, 474, kBlue}, {666, 475, kBlack}};
  for (const auto& [x, y, color] : cases) EXPECT_THAT(shot.at(x, y), isNear(color)) << y;
}

TEST_F(Drawing, TheScreenIsRedrawnOnlyWhenItWouldLookDifferent) {
  auto& text = gStage->add<Text>("one", TextStyle{}, Vec2{50, 50});
  auto& hidden = gStage->add<Circle>(Vec2{50, 50}, 9);
  hidden.visible = false;
  auto& outside = gStage->add<Circle>(Vec2{-50, 50}, 9);
  EXPECT_TRUE(gScreen->present());
  // The cases run in order on one scene, so the removal of the text has to come last. Hidden
  // objects and those outside the screen may change without a new frame, while coming back from
  // suspension needs one though nothing has changed. After each case a second present() must find
  // nothing to do.
  const std::pair<Callback, bool> cases[] = {{[&] { wait(1000); }, false},
                                             {[&] { hidden.x = outside.y = 70; }, false},
                                             {[&] { text.setText("eno"); }, true},
                                             {[&] { text.setColor(kRed); }, true},
                                             {[&] { gStage->background = kBlue; }, true},
                                             {[&] { suspendAndResume(); }, true},
                                             {[&] { text.remove(); }, true}};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    cases[i].first();
    EXPECT_EQ(gScreen->present(), cases[i].second) << "case " << i;
    EXPECT_FALSE(gScreen->present()) << "case " << i;
  }
}

TEST_F(Drawing, HalvingAveragesEachFourPixelsAndAnOddEdgeStandsForItself) {
  Bitmap pixels = Bitmap::filled(3, 3, kTransparent);
  pixels.set(0, 0, kWhite);
  pixels.set(1, 0, kRed);
  pixels.set(2, 2, kBlue);
  const Bitmap half = pixels.halved();
  ASSERT_EQ(half.width, 2);
  ASSERT_EQ(half.height, 2);
  // The colours are mixed by how opaque they are: half of the four are clear.
  const Color mixed = half.at(0, 0);
  // The four pixels are white, red and two clear ones. Opacity is (1 + 1) / 4 = 0.5, and green is
  // the mean of the two opaque pixels, (1 + 0) / 2 = 0.5. Had the clear ones counted as black, the
  // colours would be darker.
  EXPECT_NEAR(mixed.a, 0.5f, 0.01f);
  EXPECT_NEAR(mixed.r, 1, 0.01f);
  EXPECT_NEAR(mixed.g, 0.5f, 0.01f);
  // The size is rounded up from 1.5 to 2, so the last pixel of each direction has no partner: (1,
  // 1) comes from the blue pixel alone.
  EXPECT_NEAR(half.at(1, 1).b, 1, 0.01f);
  EXPECT_NEAR(half.at(1, 1).a, 1, 0.01f);
  EXPECT_EQ(half.at(1, 0).a, 0);
  EXPECT_TRUE(Bitmap{}.halved().empty());
}

TEST_F(Drawing, ReducingMixesTheAreaThatEachPixelStandsFor) {
  // A plain colour stays exactly as it was at any ratio.
  const Bitmap plain = Bitmap::filled(7, 5, Color{0.2f, 0.6f, 1, 0.6f}).reduced(3, 2);
  ASSERT_EQ(plain.width, 3);
  ASSERT_EQ(plain.height, 2);
  for (int i = 0; i < 6; ++i) {
    const auto* pixel = &plain.bytes[4 * i];
    // The bytes hold colours already multiplied by opacity: red is 0.2 x 0.6 x 255 = 31, green 0.6
    // x 0.6 x 255 = 92, and blue equals the opacity, 153.
    EXPECT_EQ(std::vector<int>(pixel, pixel + 4), (std::vector<int>{31, 92, 153, 153}));
  }
  // Three pixels in two: each takes one and a half of them.
  Bitmap row = Bitmap::filled(3, 1, kTransparent);
  row.set(0, 0, kWhite);
  row.set(2, 0, kBlue);
  const Bitmap two = row.reduced(2, 1);
  // The left result takes all of the white pixel and half of the clear one: opacity 1 / 1.5 = 2/3,
  // with the colour still pure white.
  EXPECT_THAT(two.at(0, 0), isNear(kWhite.withAlpha(2.f / 3)));
  EXPECT_THAT(two.at(1, 0), isNear(kBlue.withAlpha(2.f / 3)));
  // Never larger, and nothing stays nothing.
  const Bitmap same = row.reduced(6, 4);
  EXPECT_EQ(std::pair(same.width, same.height), std::pair(3, 1));
  EXPECT_EQ(same.bytes, row.bytes);
  EXPECT_TRUE(Bitmap{}.reduced(2, 2).empty());
}

/// White, with a red line one pixel wide down its middle.
Bitmap redLine(int size) {
  Bitmap pixels = Bitmap::filled(size, size, kWhite);
  for (int y = 0; y < size; ++y) pixels.set(size / 2, y, kRed);
  return pixels;
}

TEST_F(Drawing, APictureIsMadeNoFinerThanItIsDrawnUntilItIsDrawnLarger) {
  // Sizes given in pixels are turned into units with this, so the fineness expected below does not
  // depend on the screen's scale.
  const float unitsPerPixel = 1 / gStage->pixelsPerUnit();
  addPicture("line.png", redLine(200));
  auto& group = gStage->add<Group>();
  const Vec2 middle = Vec2{100, 100} * unitsPerPixel;
  auto& line = group.add<Image>("line.png", Vec2{100, 100} * unitsPerPixel, middle);
  const auto picture = line.picture();
  // The file is 200 pixels wide and is drawn on 100, so half its fineness is enough.
  EXPECT_FLOAT_EQ(picture->fineness(), 0.5f);
  EXPECT_EQ(picture->pixels().width, 100);
  // Drawn a little larger, as a button that swells, it stays as it was made.
  group.setScale(1.1f, 1.1f);
  (void)pixel(middle * 1.1f);
  EXPECT_EQ(picture->generation(), 0);
  // Drawn twice as large, it is made again finer, and the frame shows the finer pixels.
  group.setScale(2, 2);
  (void)pixel(middle * 2);
  EXPECT_EQ(picture->generation(), 1);
  EXPECT_FLOAT_EQ(picture->fineness(), 1);
  // At half fineness the red column was mixed with its white neighbour and would show as pink.
  // Clear red here, and white two pixels beside it, prove that the new pixels are in use.
  EXPECT_THAT(pixel(Vec2{200, 200} * unitsPerPixel), isNear(kRed, 0.05f));
  EXPECT_THAT(pixel(Vec2{198, 200} * unitsPerPixel), isNear(kWhite, 0.05f));

  // Another that shows it larger before it is made makes it as fine as that one needs.
  addPicture("both.png", redLine(200));
  // Both are loaded before either is drawn, and the larger one sets the measure: 160 / 200 = 0.8.
  const auto small = gPictures->load("both.png", Vec2{50, 50} * unitsPerPixel);
  const auto large = gPictures->load("both.png", Vec2{160, 160} * unitsPerPixel);
  EXPECT_FLOAT_EQ(large->fineness(), 0.8f);
  // Drawn far smaller, it is drawn from the reduced copies, which are made from finer pixels.
  addPicture("far.png", redLine(200));
  EXPECT_FLOAT_EQ(gPictures->load("far.png", Vec2{20, 20} * unitsPerPixel)->fineness(), 0.27f);
  // Nearly as fine as the file, it is left as fine.
  addPicture("near.png", redLine(200));
  // 190 / 200 would be 0.95, but a saving that small is not made.
  EXPECT_FLOAT_EQ(gPictures->load("near.png", Vec2{190, 190} * unitsPerPixel)->fineness(), 1);
}

TEST_F(Drawing, APictureMadeAheadIsMadeFinerAheadWhileTheCoarseOneIsShown) {
  const float unitsPerPixel = 1 / gStage->pixelsPerUnit();
  Pictures ahead(true);
  addPicture("line.png", redLine(200));
  const Vec2 middle = Vec2{200, 200} * unitsPerPixel;
  const auto picture = ahead.load("line.png", Vec2{100, 100} * unitsPerPixel);
  auto& line = gStage->add<Image>(picture, Vec2{100, 100} * unitsPerPixel, middle);
  EXPECT_TRUE(gScreen->present());
  line.setScale(2, 2);
  EXPECT_TRUE(gScreen->present());
  // The first enlarged frame does not wait for the finer pixels; it still shows the coarse ones.
  EXPECT_EQ(picture->generation(), 0);
  // Nothing else changes, yet the frame is drawn again once the finer pixels are done.
  bool redrawn = false;
  // At most 500 waits of 10 ms, so a picture that is not finished fails the test after about five
  // seconds instead of hanging it. After the loop, redrawn holds the answer of the last frame, the
  // one after which the new generation was seen.
  for (int frame = 0; frame < 500 && picture->generation() == 0; ++frame) {
    std::this_thread::sleep_for(std::chrono::milliseconds{10});
    redrawn = gScreen->present();
  }
  EXPECT_EQ(picture->generation(), 1);
  EXPECT_TRUE(redrawn);
  EXPECT_FALSE(gScreen->present());
  EXPECT_THAT(pixel(middle), isNear(kRed, 0.05f));
  EXPECT_THAT(pixel(middle - Vec2{2, 0} * unitsPerPixel), isNear(kWhite, 0.05f));
}

TEST_F(Drawing, APictureShownNowAndThenIsReadOnceWhileTheRecentOnesFitTheirBudget) {
  addPicture("fruit.png", kRed);
  // Deletes the file behind a picture, so that a later load can succeed only from what is still in
  // memory.
  const auto forget = [](const char* name) { std::filesystem::remove(*gFiles->locate(name)); };
  EXPECT_NE(gPictures->load("fruit.png"), nullptr);
  forget("fruit.png");
  // Nothing shows it any more, yet it is not read again.
  EXPECT_NE(gPictures->load("fruit.png"), nullptr);

  // A backdrop is not kept: it is loaded once for its screen.
  addPicture("backdrop.png", Bitmap::filled(1024, 1024, kBlue));
  EXPECT_NE(gPictures->load("backdrop.png"), nullptr);
  forget("backdrop.png");
  EXPECT_EQ(gPictures->load("backdrop.png"), nullptr);
  expectBadResource("backdrop.png");

  // Forty more middling pictures later, the fruit has gone too.
  for (int other = 0; other < 40; ++other) {
    const std::string name = fmt::format("other{}.png", other);
    addPicture(name, Bitmap::filled(256, 256, kBlue));
    EXPECT_NE(gPictures->load(name), nullptr);
  }
  EXPECT_EQ(gPictures->load("fruit.png"), nullptr);
  expectBadResource("fruit.png");
}

TEST_F(Drawing, AFrameRedrawnWhereItChangedLooksAsIfDrawnWhole) {
  addPicture("flag.png", halves(kWhite, kBlue));
  gStage->background = {0, 1, 0};
  auto& flag = gStage->add<Image>("flag.png", Vec2{100, 100}, Vec2{150, 150});
  auto& ball = gStage->add<Circle>(Vec2{400, 300}, 40, kRed);
  auto& label = gStage->add<Text>("one", TextStyle{}, Vec2{600, 200});
  Group& group = gStage->add<Group>();
  group.add<Rectangle>(Rect{700, 500, 800, 560}, kBlue);
  // The changes add up on one scene and depend on their order: the ball is used by the first ones
  // and removed later, so a new case that needs it must stand before its removal.
  const std::pair<const char*, Callback> changes[] = {
      {"a ball moves", [&] { ball.x += 7.3f; }},
      {"a ball and a far text change", [&] { ball.y -= 3, label.setText("three"); }},
      {"a picture fades over the ball", [&] { flag.alpha = 0.5f, flag.x = 390; }},
      {"a picture turns", [&] { flag.rotation = 30; }},
      {"a text changes", [&] { label.setText("two"); }},
      {"an object goes", [&] { ball.remove(); }},
      {"one comes",
       [&] {
         group.add<Circle>(Vec2{200, 500}, 30);
       }},
      {"a group moves", [&] { group.y -= 100; }},
      {"the background changes", [&] { gStage->background = kWhite; }}};
  ASSERT_TRUE(gScreen->present());
  for (const auto& [change, make] : changes) {
    make();
    ASSERT_TRUE(gScreen->present()) << change;
    // The presented frame was updated from the one before it, while the screenshot is drawn
    // afresh. Comparing bytes rather than near colours also finds faint remains at the borders of
    // the redrawn areas.
    EXPECT_EQ(gScreen->presented().bytes, gScreen->screenshot().bytes) << change;
  }
}

TEST_F(Drawing, TheChangedAreasOfAFrameAreWhereItsTrianglesDiffer) {
  auto& still = gStage->add<Rectangle>(Rect{10, 10, 60, 60}, kBlue);
  auto& moving = gStage->add<Rectangle>(Rect{200, 100, 220, 120}, kRed);
  auto& far = gStage->add<Rectangle>(Rect{1000, 600, 1020, 620}, kRed);
  // Records the stage as it is now in a list of its own, without touching the screen, so two
  // states can be kept and compared.
  const auto list = [&] {
    DrawList drawn{1334, 750, {0, 0, 1334, 750}, kWhite};
    Painter painter(drawn, Transform{});
    gStage->draw(painter);
    return drawn;
  };
  const DrawList before = list();
  // An empty list of areas means that nothing changed. It differs from nullopt, which stands for a
  // change that cannot be put into boxes, as the background at the end.
  EXPECT_EQ(changedAreas(before, list()), std::vector<Rect>{});

  // Changes far apart are boxes apart: the shape that jumped has one where it was and one where it
  // is, the one that shifted one around both.
  moving.x += 50;
  far.y += 5;
  const auto moved = changedAreas(before, list());
  ASSERT_TRUE(moved.has_value());
  // The first shape went from columns 200 to 220 to columns 250 to 270, which do not touch, and
  // gets two boxes. The other moved by 5 with a height of 20, so its old and new places overlap
  // and share one, from y 600 to 625.
  ASSERT_EQ(moved->size(), 3u);
  const auto covers = [&](Vec2 point) {
    return std::ranges::any_of(*moved, [&](const Rect& box) { return box.contains(point); });
  };
  EXPECT_TRUE(covers({200, 100}) && covers({270, 120}) && covers({1000, 600}) &&
              covers({1020, 625}));
  EXPECT_FALSE(std::ranges::any_of(*moved, [](const Rect& box) {
    return box.overlaps(Rect{10, 10, 60, 60}) || box.overlaps(Rect{400, 300, 900, 500});
  }));

  // A shape that goes, though drawn in one go with the others, and a picture that comes, which is
  // a batch more, mark only themselves.
  const DrawList moves = list();
  still.remove();
  addPicture("flag.png", halves(kWhite, kBlue));
  gStage->add<Image>("flag.png", Vec2{100, 100}, Vec2{700, 300});
  const auto cameAndWent = changedAreas(moves, list());
  ASSERT_TRUE(cameAndWent.has_value());
  const auto marked = [&](const Rect& area) {
    return std::ranges::any_of(*cameAndWent, [&](const Rect& box) { return box.overlaps(area); });
  };
  EXPECT_TRUE(marked({10, 10, 60, 60}) && marked({650, 250, 750, 350}));
  // The two shapes that stayed, at the places they were moved to above, must not be marked,
  // although the list of triangles before them has become shorter.
  EXPECT_FALSE(marked({250, 100, 270, 120}) || marked({1000, 605, 1020, 625}));
  DrawList otherBackground = list();
  otherBackground.background = kBlue;
  EXPECT_EQ(changedAreas(moves, otherBackground), std::nullopt);
}

TEST_F(Drawing, PicturesDecodedAheadThatNoFrameShowsTakeOnlySoMuchMemory) {
  // The size of one 1024 x 1024 picture at four bytes a pixel, 4 MiB.
  constexpr std::size_t kBackdrop = std::size_t{4} << 20;
  Pictures ahead(true);
  std::vector<std::shared_ptr<Picture>> hidden;
  for (int i = 0; i < 6; ++i) {
    const std::string name = fmt::format("hidden{}.png", i);
    addPicture(name, Bitmap::filled(1024, 1024, kBlue));
    hidden.push_back(ahead.load(name));
  }
  addPicture("shown.png", Bitmap::filled(1024, 1024, kRed));
  const auto shown = ahead.load("shown.png");
  // Asking for the pixels counts as showing the picture, unlike the mere loading of the hidden
  // ones.
  EXPECT_FALSE(shown->pixels().empty());
  addPicture("kept.png", Bitmap::filled(1024, 1024, kWhite));
  ahead.keep("kept.png");
  const auto kept = ahead.load("kept.png");
  addPicture("expected.png", Bitmap::filled(1024, 1024, kWhite));
  const auto expected = ahead.load("expected.png");
  ahead.expect(expected);

  // The sum over the hidden pictures alone; the kept and the expected one are checked by
  // themselves below.
  const auto waiting = [&] {
    std::size_t bytes = 0;
    for (const auto& picture : hidden) bytes += picture->waitingBytes();
    return bytes;
  };
  // The pictures are decoded elsewhere, and only those that are done can be freed.
  for (int frame = 0; frame < 500 && waiting() > 2 * kBackdrop; ++frame) {
    ahead.settle();
    std::this_thread::sleep_for(std::chrono::milliseconds{10});
  }
  // Of six hidden pictures four have been freed and two remain, 8 MiB. The kept and the expected
  // one stay whole and do not use up that allowance.
  EXPECT_EQ(waiting(), 2 * kBackdrop);
  EXPECT_EQ(kept->waitingBytes(), kBackdrop);
  EXPECT_EQ(expected->waitingBytes(), kBackdrop);
  // Each freed picture is decoded again when it is shown after all.
  for (const auto& picture : hidden) EXPECT_THAT(picture->pixels().at(9, 9), isNear(kBlue));
  EXPECT_THAT(shown->pixels().at(9, 9), isNear(kRed));
}

// With every worker busy, pictures made ahead wait their turn: one that is asked for is made by
// the asker, and one that goes before its turn is never made.
TEST_F(Drawing, PicturesMadeAheadWaitForAWorkerUnlessAskedForAndAreDroppedIfTheyGoFirst) {
  // The jobs below hold a reference to this gate, so the test has to get as far as the release.
  // Only EXPECTs may stand in between: an ASSERT that failed would return with the workers still
  // waiting on a gate that is gone.
  std::counting_semaphore<64> gate(0);
  std::vector<std::shared_ptr<Workers::Job>> busy;
  for (int i = 0; i < Workers::defaultThreads(); ++i) {
    busy.push_back(gWorkers->run([&] { gate.acquire(); }));
  }
  // A plain int will do as long as the workers are blocked, for then it is the test's own thread
  // that makes the picture.
  int made = 0;
  const auto counted = [&made] {
    return std::make_shared<Picture>(Vec2{8, 8}, [&made] {
      ++made;
      return Bitmap::filled(8, 8, kRed);
    });
  };
  auto needed = counted();
  auto dropped = counted();
  needed->prepare();
  dropped->prepare();
  EXPECT_THAT(needed->pixels().at(1, 1), isNear(kRed));
  EXPECT_EQ(made, 1);
  dropped.reset();
  // Drawn larger than it was loaded for before its turn, a picture is made finer at once.
  addPicture("line.png", redLine(200));
  Pictures ahead(true);
  const auto line = ahead.load("line.png", Vec2{100, 100} / gStage->pixelsPerUnit());
  EXPECT_FLOAT_EQ(line->fineness(), 0.5f);
  line->drawnAt(1);
  // The job has not started, so asking makes the picture here at the new fineness. It is the first
  // version that exists, and the generation stays 0.
  EXPECT_EQ(line->pixels().width, 200);
  EXPECT_EQ(line->generation(), 0);
  gate.release(std::ssize(busy));
  for (const auto& job : busy) job->wait();
  // This empty job was queued after those of the pictures. Waiting for it gives the queue a chance
  // to run, so a picture made twice or after it was dropped would show in the count.
  gWorkers->run([] {})->wait();
  EXPECT_EQ(made, 1);
}

TEST_F(Drawing, MissingAndBrokenFilesGiveATraceAndAnEmptyObject) {
  addPicture("good.png");
  addResource("text.png", "not a picture");
  // A PNG has its size within the first 33 bytes, so after 60 the header is whole and the pixel
  // data is cut off.
  addResource("cut.png", halves(kRed, kBlue).encodePng().substr(0, 60));
  addResource("cut.jpg", halves(kRed, kBlue).encodeJpeg().substr(0, 30));
  // This is valid JSON of the wrong kind, a number where a list belongs, while the next one is not
  // finished at all.
  addResource("frames.json", R"({"frames": 3})");
  addResource("sparks.json", "[1, 2");
  for (const char* name : {"absent.png", "text.png", "cut.png", "cut.jpg"}) {
    // The size that was asked for is kept even without a picture, so a layout around it does not
    // shift.
    EXPECT_EQ(gStage->add<Image>(name, Vec2{90, 90}).size(), (Vec2{90, 90}));
    EXPECT_THAT(pixel({5, 5}), isNear(kBlack));
    expectBadResource(name);
  }
  gStage
      ->add<Sprite>(std::vector<SpriteSequence>{{"", ImageSheet::load("good.png", "frames.json")}})
      .play();
  const Handle<Emitter> sparks = gStage->add<Emitter>("sparks.json");
  step(2);
  EXPECT_THAT(pixel({1, 1}), isNear(kBlack));
  // An emitter whose description cannot be read leaves the stage by itself, whereas the images
  // stay there as empty boxes.
  EXPECT_FALSE(sparks);
  expectBadResource("frames.json");
  expectBadResource("sparks.json");
}

}  // namespace
