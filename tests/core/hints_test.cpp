/*
 * Runs the two animated hints, a dragging hand and a tilting tablet, by the clock, and checks
 * their looks at set moments and whether they can be started again once hidden.
 */
#include "core/booksystem/scenegames/instructions/accelerometerhint.h"
#include "core/booksystem/scenegames/instructions/draghint.h"
#include "support/test.h"

namespace {

using Hints = PlatformTest;

TEST_F(Hints, TheHandPulsesFadesOutHoweverOftenItIsToldAndCanStartAgain) {
  auto& hint = gStage->attach<DragHint>();
  for (int showing = 0; showing < 2; ++showing) {
    EXPECT_FALSE(image("dragicon"));
    hint.startAnimation();
    for (const float alpha : {1.f, 0.5f, 1.f}) {
      wait(1000);
      EXPECT_NEAR(hint.pDisplayGroup.alpha, alpha, 0.05);
    }
    // Hiding is asked for in every frame. If each call began the fade anew, it would never reach
    // its end.
    for (int frame = 0; frame < 16; ++frame) {
      hint.hide();
      step();
    }
    EXPECT_FALSE(hint.pDisplayGroup.visible);
  }
}

TEST_F(Hints, TheTabletRocksFourWaysAndStaysHiddenOnceHidden) {
  auto& hint = gStage->attach<AccelerometerHint>();
  hint.startAnimation();
  const Image& tablet = *image("accelerometericon");
  // One rocking takes a second, out and back. The fifth repeats the first, as the cycle has four.
  for (const Vec2 topRight : {Vec2{-30, 30}, {30, 0}, {0, 0}, {-30, 30}, {-30, 30}}) {
    wait(500);
    EXPECT_THAT(tablet.corners.topRight, isNear(topRight, 1));
    wait(500);
    EXPECT_THAT(tablet.corners.topLeft, isNear(Vec2{}, 1));
  }
  hint.hide();
  wait(500);
  hint.startAnimation();
  EXPECT_FALSE(tablet.shown());
  EXPECT_EQ(census().tweens, 1);
}

}  // namespace
