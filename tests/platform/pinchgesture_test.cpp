/*
 * Moves and scales a card with one or two fingers through a PinchGesture. The card lies in a frame
 * that is itself shifted and doubled, so mixing up local and content coordinates would show. Its
 * touch listener passes each touch to follow() and returns the answer.
 */
#include "platform/input/pinchgesture.h"

#include "platform/display/shape.h"
#include "support/test.h"

namespace {

class Pinch : public PlatformTest {
 protected:
  Pinch() {
    gInput->setMultiTouch(true);
    frame.setPosition({100, 50});
    frame.setScale(2);
    card.scope().listen(card.touches(),
                        [this](const Touch& touch) { return gesture.follow(touch); });
  }

  Group& frame = gStage->add<Group>();
  Rectangle& card = frame.add<Rectangle>(Rect{0, 0, 400, 300});
  PinchGesture gesture{card, 0.25f, 4};
};

TEST_F(Pinch, TheSpotsUnderTwoFingersStayUnderThemAndLiftingOneCausesNoJump) {
  // Notes which spots of the card lie under the fingers before anything moves; these are what must
  // stay under them.
  const Vec2 first = card.contentToLocal({300, 300});
  const Vec2 second = card.contentToLocal({400, 300});
  press({300, 300}, 0);
  press({400, 300}, 1);
  // The fingers go from 100 apart, side by side, to 200 apart, one above the other, so the card
  // both turns and doubles in size.
  moveTo({500, 200}, 0, 5);
  moveTo({500, 400}, 1, 5);
  EXPECT_THAT(card.localToContent(first), isNear(Vec2{500, 200}, 0.1f));
  EXPECT_THAT(card.localToContent(second), isNear(Vec2{500, 400}, 0.1f));

  release(0);
  moveTo({900, 700}, 1);
  // The remaining finger moves by {400, 300}, from {500, 400} to {900, 700}, and the first spot
  // must go along from {500, 200} to {900, 500}.
  EXPECT_THAT(card.localToContent(first), isNear(Vec2{900, 500}, 0.1f));
}

TEST_F(Pinch, FingersThatMeetOrAreTakenAwayLeaveTheObjectUsable) {
  press({300, 300}, 0);
  press({500, 300}, 1);
  // At the same point the distance is zero; the scale must stop at the lower limit of 0.25, from
  // which the card can still be used.
  moveTo({300, 300}, 1, 10);
  EXPECT_FLOAT_EQ(card.xScale, 0.25f);

  gInput->abandonTouches();
  const Vec2 center = card.contentPosition();
  // If a finger were still remembered, this drag would count as the second one and scale the card.
  drag(center, center + Vec2{60, 80});
  EXPECT_THAT(card.contentPosition(), isNear(center + Vec2{60, 80}, 0.1f));
  EXPECT_FLOAT_EQ(card.xScale, 0.25f);
}

}  // namespace
