/*
 * Fails a test that leaves a bad resource unexplained, and gives the tests tolerant matchers and
 * readable printing for the platform's values. The isNear overloads only wrap the matchers above
 * them, while gtest finds the PrintTo overloads by itself when an expectation fails.
 */
#include "support/test.h"

namespace {

MATCHER_P2(NearPoint, expected, tolerance, "") { return distance(arg, expected) <= tolerance; }

// The channel that differs most decides, so an error in one is not averaged away. A tolerance of
// 0.02 allows about 5 steps of 255.
MATCHER_P2(NearColor, expected, tolerance, "") {
  return std::max({std::abs(arg.r - expected.r), std::abs(arg.g - expected.g),
                   std::abs(arg.b - expected.b), std::abs(arg.a - expected.a)}) <= tolerance;
}

}  // namespace

void PlatformTest::expectBadResource(std::string_view name) {
  // Erases every line that contains the name, so a short name may forgive more than one resource.
  const auto forgiven = std::erase_if(
      badResources, [&](const std::string& line) { return line.find(name) != std::string::npos; });
  EXPECT_GT(forgiven, 0u) << name << " was not reported as missing or broken";
}

void PlatformTest::TearDown() { EXPECT_THAT(badResources, IsEmpty()); }

testing::Matcher<Vec2> isNear(Vec2 expected, float tolerance) {
  return NearPoint(expected, tolerance);
}

testing::Matcher<Color> isNear(Color expected, float tolerance) {
  return NearColor(expected, tolerance);
}

void PrintTo(Vec2 point, std::ostream* out) { *out << fmt::format("({}, {})", point.x, point.y); }

void PrintTo(const Rect& rect, std::ostream* out) {
  *out << fmt::format("({}, {}) to ({}, {})", rect.left, rect.top, rect.right, rect.bottom);
}

void PrintTo(Color color, std::ostream* out) {
  *out << fmt::format("rgba({:.2f}, {:.2f}, {:.2f}, {:.2f})", color.r, color.g, color.b, color.a);
}

void PrintTo(const Census& c, std::ostream* out) {
  *out << fmt::format("{} objects, {} timers, {} tweens, {} frame and {} input listeners",
                      c.objects, c.timers, c.tweens, c.frameListeners, c.inputListeners);
}
