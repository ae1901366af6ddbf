/*
 * Checks how a colour turns into hue, saturation and value, and what an open picker gives back.
 * The fixture's callback stores the colour in closed. A test therefore opens the picker, touches
 * it or not, taps near the corner to close it and only then reads the result.
 */
#include "editor/lib/colorpicker.h"

#include "platform/display/stage.h"
#include "support/test.h"

namespace {

using colorpicker::controlsFor;

TEST(ColourPicker, PlacesItsControlsForAColour) {
  struct Case {
    Color colour;
    float hue, saturation, value;
  };
  // Hue runs from red through blue to green: {0.5, 0.25, 0} lies half a sixth from red towards
  // green, so it wraps to (6 - 0.5) / 6.
  const Case kCases[] = {
      {{0, 1, 0}, 4.f / 6, 1, 1}, {{0.5f, 0.5f, 0.5f}, 0, 0, 0.5f},
      {{0, 0, 0, 0}, 0, 0, 0},    {{1, 0, 0}, 0, 1, 1},
      {{0, 0, 1}, 2.f / 6, 1, 1}, {{0.5f, 0.25f, 0}, (6 - 0.5f) / 6, 1, 0.5f},
  };
  for (const Case& c : kCases) {
    const auto controls = controlsFor(c.colour);
    EXPECT_NEAR(controls.hue, c.hue, 1e-5) << c.colour.r << c.colour.g << c.colour.b;
    EXPECT_NEAR(controls.saturation, c.saturation, 1e-5);
    EXPECT_NEAR(controls.value, c.value, 1e-5);
  }
  EXPECT_EQ(colorpicker::hueAt(1), std::nullopt);
  EXPECT_THAT(*colorpicker::hueAt(4.f / 6), isNear(Color{0, 1, 0}));
}

class ColourPickerTest : public AppTest {
 protected:
  void show(Color start) {
    colorpicker::show([this](Color colour) { closed = colour; }, start);
  }
  std::optional<Color> closed;
  Vec2 center() const { return gStage->contentArea().center(); }
  float unit() const {
    const Rect screen = gStage->contentArea();
    return 0.4f * std::min(screen.width(), screen.height());
  }
};

TEST_F(ColourPickerTest, ClosedUntouchedItGivesBackTheColourAsGiven) {
  // Compared exactly, so rounding on a trip through the controls would show.
  for (const Color start : {Color{0, 1, 0, 1}, Color{0.3f, 0.6f, 0.2f, 1}, Color{0, 0, 0, 0}}) {
    show(start);
    tap({10, 10});
    ASSERT_TRUE(closed);
    EXPECT_EQ(*closed, start);
    EXPECT_FALSE(colorpicker::isOpen());
    // A value left here would let the next round pass without a callback.
    closed.reset();
  }
}

TEST_F(ColourPickerTest, ADragBeyondTheSquareStopsAtItsEdge) {
  show({0, 1, 0, 1});
  const float s = unit();
  // The square's middle lies 0.075 s up and left of the screen's middle.
  const Vec2 square = center() - Vec2{0.075f, 0.075f} * s;
  drag(square, square + Vec2{2 * s, -0.5f * s - 1});
  tap({10, 10});
  ASSERT_TRUE(closed);
  // The top right corner: the pure hue.
  EXPECT_THAT(*closed, isNear(Color{0, 1, 0, 1}));
}

}  // namespace
