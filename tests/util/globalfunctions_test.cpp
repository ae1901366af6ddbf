/*
 * Checks free helper functions for colours, overlaps, file copies, keys and numbers, with the
 * display, files and trace log that PlatformTest provides.
 */
#include "util/globalfunctions.h"

#include <set>

#include "platform/display/shape.h"
#include "support/test.h"

namespace {

using GlobalFunctions = PlatformTest;

TEST_F(GlobalFunctions, AColourSurvivesTheWayToTextAndBack) {
  // All 256 values are tried because rgb2hex cuts fractions off: a channel that came back a hair
  // too small would lose one.
  for (int byte = 0; byte < 256; ++byte) {
    EXPECT_EQ(rgb2hex(hex2rgb(fmt::format("{:02x}00ff", byte))), fmt::format("#{:02X}00FF", byte));
  }
  // Channels are clamped to 0 and 1 first, and 0.5 * 255 = 127.5 is cut to 7F.
  EXPECT_EQ(rgb2hex({2, 0.5f, -1}), "#FF7F00");
  for (const char* text : {"", "#12345", "#12345g", "-12345"}) {
    EXPECT_EQ(hex2rgb(text), kTransparent) << text;
  }
}

TEST_F(GlobalFunctions, AnOverlapTellsAlongWhichAxisToPart) {
  using enum Overlap::Axis;
  const auto& square = gStage->add<Rectangle>(Rect::at({0, 0}, {100, 100}));
  // The thinner side of the shared area names the axis: at {10, 80} it is 90 wide and 20 high, so
  // Y. At {10, -10} it is 90 by 90 and no axis is given. Touching edges overlap, as at {100, 0},
  // and an axis may be set without an overlap, as at {0, 300}.
  const struct {
    Vec2 other;
    bool overlaps;
    std::optional<Overlap::Axis> axis;
  } cases[] = {{{0, 300}, false, Y},  {{100, 0}, true, X},   {{10, 80}, true, Y},
               {{80, 10}, true, X},   {{-10, 80}, true, Y},  {{-80, 10}, true, X},
               {{10, -10}, true, {}}, {{101, 10}, false, {}}};
  for (const auto& [at, overlaps, axis] : cases) {
    SCOPED_TRACE(testing::PrintToString(at));
    const Overlap found =
        objectsOverlap(&square, &gStage->add<Rectangle>(Rect::at(at, {100, 100})));
    EXPECT_EQ(found.overlaps, overlaps);
    EXPECT_EQ(found.axis, axis);
  }
  EXPECT_FALSE(objectsOverlap(&square, nullptr));
  EXPECT_TRUE(isPointInside({99, 1}, square));
  // The right edge is outside, although touching edges count as an overlap.
  EXPECT_FALSE(isPointInside({100, 1}, square));
}

TEST_F(GlobalFunctions, ACopyThatFailsSaysWhy) {
  addResource("source", "bytes");
  EXPECT_TRUE(copyFile("source", inDocuments("copy")));
  EXPECT_FALSE(copyFile("missing", inDocuments("copy")));
  EXPECT_EQ(gFiles->read(inDocuments("copy")), "bytes");

  EXPECT_FALSE(copyFile("source", inDocuments("nowhere/copy")));
  EXPECT_EQ(traced("writeFileName open error!"), 1);
  ASSERT_TRUE(gFiles->makeFolder(inDocuments("folder")));
  // A folder as the target gives a different message from a missing parent folder.
  EXPECT_FALSE(copyFile("source", inDocuments("folder")));
  EXPECT_EQ(traced("write error!"), 1);
}

TEST_F(GlobalFunctions, KeysAreNumberedAndThousandsGrouped) {
  const std::set<std::string> keys{"key", "key1", "key3"};
  // The first free number is taken, so the gap at 2 is filled before 4.
  EXPECT_EQ(getValidKey(keys, "key"), "key2");
  EXPECT_EQ(getValidKey(keys, "other"), "other");
  EXPECT_EQ(formatNumber(1234567), "1.234.567");
  EXPECT_EQ(formatNumber(-123456), "-123.456");
  EXPECT_EQ(formatNumber(999), "999");
  EXPECT_EQ(formatNumber(0.12345), "0.12345");
}

}  // namespace
