/*
 * Drives simulated fingers and tilt through the input layer and checks who is told, in what order
 * and how often. Most touch tests hang listeners on display objects or on gInput; these append to
 * log, and events() joins the entries and empties it, so a check covers what happened since the
 * last one. A listener returns true to consume its event, which decides how far the event travels.
 * Focus set during a press overrides hit testing for the rest of that touch.
 */
#include <fmt/format.h>

#include "platform/display/line.h"
#include "platform/display/shape.h"
#include "platform/input/accelerometer.h"
#include "platform/input/touchtracker.h"
#include "support/test.h"

namespace {

constexpr Rect kLeft{0, 0, 100, 100};
constexpr Rect kRight{200, 0, 300, 100};

class Touching : public PlatformTest {
 protected:
  // Touches and taps are consumed separately: an object watched with kTouches stops the touch but
  // still lets the tap travel on.
  enum Consumes { kNothing, kTouches, kTaps };

  /// Logs what a display object, or `Input` itself, is sent.
  template <class Target>
  Target& watch(Target& target, const std::string& name, Consumes consumes = kNothing) {
    static constexpr const char* kPhases[] = {"began", "moved", "ended", "cancelled"};
    // Captures by value because name and consumes are gone once watch returns, long before the
    // listener runs.
    scope.listen(target.touches(), [=, this](const Touch& touch) {
      log.push_back(name + " " + kPhases[static_cast<int>(touch.phase)]);
      return consumes == kTouches;
    });
    scope.listen(target.taps(), [=, this](const Tap&) {
      log.push_back(name + " tap");
      return consumes == kTaps;
    });
    return target;
  }

  /// Logs the object's taps alone, and consumes them.
  template <class Object>
  Object& logTaps(Object& object, const std::string& name) {
    scope.listen(object.taps(), [=, this](const Tap&) {
      log.push_back(name + " tap");
      return true;
    });
    return object;
  }

  // Both objects are held by reference, so receiver must still exist when pressed is touched. The
  // listener consumes the touch, which keeps it from objects beneath.
  void focusOnPress(DisplayObject& pressed, DisplayObject& receiver) {
    scope.listen(pressed.touches(), [&](const Touch& touch) {
      if (touch.began()) gInput->setFocus(receiver, touch);
      return true;
    });
  }

  std::string events() { return fmt::format("{}", fmt::join(std::exchange(log, {}), ", ")); }

  static bool hits(const DisplayObject& object, Vec2 point) {
    return std::ranges::count(gInput->hitsAt(point), &object, &Handle<DisplayObject>::get) > 0;
  }

  std::vector<std::string> log;
  // Declared after log so that it is destroyed first, while the log its listeners write to still
  // exists.
  Scope scope;
};

TEST_F(Touching, EventsGoTopmostFirstThenToTheGroupAndLastToTheScreen) {
  watch(*gInput, "screen");
  watch(gStage->add<Rectangle>(kLeft), "below");
  Group& group = watch(gStage->add<Group>(), "group");
  watch(group.add<Rectangle>(kLeft), "lower");
  watch(group.add<Rectangle>(kLeft), "upper");
  watch(group.add<Rectangle>(kRight), "beside");
  press(kLeft.center());
  EXPECT_EQ(events(), "upper began, lower began, group began, below began, screen began");
}

// What takes a touch takes its tap from what lies beneath, but not from the groups around it.
TEST_F(Touching, ATapGoesNoDeeperThanWhatTookItsTouchAndOneObjectsListenersAllRun) {
  watch(*gInput, "screen");
  watch(gStage->add<Rectangle>(kLeft), "below", kTaps);
  Group& group = watch(gStage->add<Group>(), "group");
  auto& top = watch(group.add<Rectangle>(kLeft), "first", kTouches);
  watch(top, "second");
  focusOnPress(top, top);
  tap(top);
  // The group hears no touch because top consumed it, yet it gets the tap. The tap skips below,
  // whose listener would have consumed it, and so reaches the screen.
  EXPECT_EQ(events(),
            "first began, second began, first ended, second ended, first tap, second tap, "
            "group tap, screen tap");
  // A touch that nothing takes leaves its tap to whatever lies beneath.
  top.remove();
  watch(group.add<Rectangle>(kLeft), "passing");
  tap(kLeft.center());
  // Here below does get the tap and consumes it, so no screen tap follows.
  EXPECT_EQ(events(),
            "passing began, group began, below began, screen began, passing ended, group ended, "
            "below ended, screen ended, passing tap, group tap, below tap");
}

TEST_F(Touching, OnlyAShortTouchThatStaysInPlaceIsATap) {
  int taps = 0;
  gStage->add<Rectangle>(kLeft).onTap(scope, [&] { ++taps; });
  // Each action runs between the press at {50, 50} and the release, paired with the taps expected.
  // Moving by 8 and 5, about 9.4 units, still counts; going 40 units away does not, even though
  // the finger returns.
  const std::pair<Callback, int> cases[] = {
      {[&] { moveTo({58, 55}); }, 1},   {[&] { wait(500); }, 1},
      {[&] { wait(1500); }, 0},         {[&] { cancel(); }, 0},
      {[&] { suspendAndResume(); }, 0}, {[&] { moveTo({90, 50}), moveTo({50, 50}); }, 0}};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    press({50, 50});
    cases[i].first();
    release();
    EXPECT_EQ(std::exchange(taps, 0), cases[i].second) << "case " << i;
  }
}

TEST_F(Touching, ATapGoesToWhatThePressLandedOnThoughItShrankOrSlidAway) {
  // Near the top edge: a squashed button no longer reaches up to here.
  const Vec2 rim{50, 10};
  // Each action runs inside the button's touch listener, so the change comes after the press has
  // landed but before the tap. At 0.7 of its height the button spans y 15 to 85, which misses the
  // rim at 10, yet it keeps its tap. Hidden or removed, it gives the tap up to below.
  const std::pair<std::function<void(Group&, Rectangle&)>, const char*> cases[] = {
      {[](Group&, Rectangle& button) { button.setScale(0.8f, 0.7f); }, "button tap"},
      {[](Group&, Rectangle& button) { button.x += 300; }, "button tap"},
      {[](Group&, Rectangle& button) { button.visible = false; }, "below tap"},
      {[](Group&, Rectangle& button) { button.remove(); }, "below tap"},
      // What comes over the finger while it is down takes the tap first.
      {[this](Group& layer, Rectangle&) { logTaps(layer.add<Rectangle>(kLeft), "cover"); },
       "cover tap"}};
  for (const auto& [onPress, tapped] : cases) {
    Group& layer = gStage->add<Group>();
    logTaps(layer.add<Rectangle>(kLeft), "below");
    auto& button = logTaps(layer.add<Rectangle>(kLeft), "button");
    scope.listen(button.touches(), [&, onPress](const Touch& touch) {
      if (touch.began()) onPress(layer, button);
      return true;
    });
    tap(rim);
    EXPECT_EQ(events(), tapped);
    layer.remove();
  }
}

TEST_F(Touching, EveryPhaseIsHitTestedAnewOnAListFixedBeforeDispatch) {
  auto& bottom = watch(gStage->add<Rectangle>(kLeft), "bottom");
  auto& middle = watch(gStage->add<Rectangle>(kLeft), "middle");
  watch(gStage->add<Rectangle>(kRight), "right");
  auto& top = gStage->add<Rectangle>(kLeft);
  // On the press, middle is skipped because it is gone, bottom is still told although it has moved
  // away, and the new rectangle has to wait because it was not on the list. The move is then
  // tested afresh and finds right.
  scope.listen(top.touches(), [&](const Touch&) {
    top.remove();
    middle.remove();
    bottom.x = 900;
    watch(gStage->add<Rectangle>(kLeft), "new");
    return false;
  });
  drag(kLeft.center(), kRight.center(), 1);
  EXPECT_EQ(events(), "bottom began, right moved, right ended");
}

TEST_F(Touching, FocusCanBeHandedOnSurvivesReparentingAndEndsWithTheTouch) {
  auto& source = gStage->add<Rectangle>(kLeft);
  auto& copy = watch(gStage->add<Rectangle>(kRight), "copy", kTouches);
  focusOnPress(source, copy);
  press(kLeft.center());
  // A new parent, hiding and a finger far outside would each defeat a hit test, so only focus can
  // still bring copy these events.
  gStage->add<Group>().insert(copy);
  copy.visible = false;
  moveTo({600, 600});
  release();
  EXPECT_EQ(events(), "copy moved, copy ended");
  drag({600, 600}, {500, 500});
  EXPECT_EQ(events(), "");
}

TEST_F(Touching, FocusEndsWhenItsObjectGoes) {
  Group& group = gStage->add<Group>();
  auto& held = group.add<Rectangle>(kLeft);
  watch(gStage->add<Rectangle>(kRight), "right");
  focusOnPress(held, held);
  press(kLeft.center());
  moveTo(kRight.center());
  // Removes the parent rather than the focused object itself. Focus must end all the same, so the
  // release is hit tested and reaches right; the earlier move went to held.
  group.remove();
  step();
  release();
  EXPECT_EQ(events(), "right ended");
}

TEST_F(Touching, MovesComeOnceAFrameAndAlwaysMove) {
  std::vector<Vec2> moves;
  scope.listen(gInput->touches(), [&](const Touch& touch) {
    if (touch.moved()) moves.push_back(touch.position);
    return true;
  });
  press({10, 10});
  // Three moves within one frame are reported as one, at {40, 10}. Repeating that position later
  // reports nothing, while releasing at {70, 10} reports a last move there first.
  for (const float x : {20.f, 30.f, 40.f}) gInput->move(0, {x, 10});
  step(3);
  gInput->move(0, {40, 10});
  step();
  gInput->release(0, {70, 10});
  EXPECT_THAT(moves, ElementsAre(Vec2{40, 10}, Vec2{70, 10}));
}

TEST_F(Touching, ASecondFingerCountsOnlyWithMultiTouchAndNeverStealsATrackedObject) {
  for (const Rect& area : {kLeft, kRight}) {
    const auto note = [&](const char* what) {
      return [this, what](const Touch& touch) { log.push_back(what + std::to_string(touch.id)); };
    };
    trackTouches(scope, gStage->add<Rectangle>(area),
                 {.onPress = note("press "), .onRelease = note("release ")});
  }
  press(kLeft.center(), 0);
  press(kRight.center(), 1);
  release(1);
  EXPECT_EQ(events(), "press 0");

  // Finger 0 is still down on the left object, so finger 2 gets neither press nor release there.
  // Suspending then ends both tracked touches through onRelease.
  gInput->setMultiTouch(true);
  press(kRight.center(), 1);
  press(kLeft.center(), 2);
  release(2);
  suspendAndResume();
  EXPECT_EQ(events(), "press 1, release 0, release 1");
}

TEST_F(Touching, WhatCannotBeSeenTakesNoInputUnlessFlagged) {
  Group& group = gStage->add<Group>();
  auto& box = group.add<Rectangle>(kLeft, kTransparent);
  EXPECT_TRUE(hits(box, kLeft.center()));
  for (DisplayObject* object : std::initializer_list<DisplayObject*>{&box, &group}) {
    for (const bool byAlpha : {false, true}) {
      // Tries one cause at a time: hidden with full alpha, then visible with alpha 0. The box
      // leaves its turn with alpha 0 and its flag set, so the group's turn also shows that the
      // box's flag does not make up for one missing on its parent.
      object->visible = byAlpha;
      object->alpha = byAlpha ? 0 : 1;
      object->hitWhenUnseen = false;
      EXPECT_FALSE(hits(box, kLeft.center()));
      object->hitWhenUnseen = true;
      EXPECT_TRUE(hits(box, kLeft.center()));
    }
  }
}

TEST_F(Touching, ObjectsAreHitByShapeThroughAnyTransform) {
  auto& notched =
      gStage->add<Polygon>(std::vector<Vec2>{{0, 0}, {50, 60}, {100, 0}, {100, 100}, {0, 100}});
  auto& circle = gStage->add<Circle>(Vec2{50, 50}, 50);
  auto& line = gStage->add<Line>(std::vector<Vec2>{{0, 0}, {100, 100}}, 10);
  auto& turned = gStage->add<Rectangle>(Rect::around({50, 50}, {100, 10}));
  turned.rotation = 45;
  auto& mirrored = gStage->add<Rectangle>(kLeft);
  mirrored.anchor = {};
  mirrored.setScale(-0.5f, 0.5f);
  Group& tiny = gStage->add<Group>();
  tiny.setScale(0.0001f);
  auto& huge = tiny.add<Rectangle>(Rect{0, 0, 1e5, 1e5});
  Group& clipped = gStage->add<Group>();
  clipped.clip = Rect{0, 0, 30, 30};
  clipped.add<Rectangle>(kLeft);

  // Each row gives a point that hits and one that misses, the latter often within the
  // untransformed or bounding rectangle. For the circle, {10, 10} lies about 56.6 from the centre,
  // beyond the radius of 50. The mirrored box covers x 0 to 50 and y 50 to 100; without the minus
  // sign it would contain {60, 60}. The huge one shrinks to 10 units, so 9 hits and 11 misses.
  const std::tuple<DisplayObject&, Vec2, Vec2> cases[] = {
      {notched, {10, 30}, {50, 30}}, {circle, {50, 3}, {10, 10}},    {line, {60, 64}, {60, 70}},
      {turned, {80, 80}, {90, 50}},  {mirrored, {10, 90}, {60, 60}}, {huge, {9, 9}, {11, 9}},
      {clipped, {20, 20}, {40, 20}}};
  for (const auto& [object, inside, outside] : cases) {
    EXPECT_TRUE(hits(object, inside)) << inside.x << ", " << inside.y;
    EXPECT_FALSE(hits(object, outside)) << outside.x << ", " << outside.y;
  }
  // A zero scale has no inverse to map the point back with, so even the origin must miss.
  tiny.setScale(0);
  EXPECT_FALSE(hits(huge, {0, 0}));
}

TEST_F(Touching, AMaskShapesTheHitTestByLightnessAndFollowsItsObject) {
  Bitmap halves = Bitmap::filled(40, 40, kBlack);
  // Fills columns 0 to 19 of all 40 rows, the left half: the last step, 799, sets {19, 39}.
  for (int i = 0; i < 20 * 40; ++i) halves.set(i % 20, i / 20, kWhite);
  addPicture("mask.png", halves);
  auto& box = gStage->add<Rectangle>(kLeft);
  box.setMask("mask.png");
  // Doubled and centred on {300, 300}, the mask spans 260 to 340 both ways, with white up to x =
  // 300. So 265 hits, 305 falls on black, and 255 lies outside the mask though still within the
  // box.
  box.setPosition({300, 300});
  box.setScale(2);
  EXPECT_TRUE(hits(box, {265, 335}));
  EXPECT_FALSE(hits(box, {305, 300}));
  EXPECT_FALSE(hits(box, {255, 300}));
}

TEST_F(Touching, TiltIsReportedAlongTheUprightDevicesAxesAtTheRateSet) {
  std::vector<Acceleration> readings;
  scope.listen(gAccelerometer->readings(), [&](const Acceleration& a) { readings.push_back(a); });
  gAccelerometer->setRate(10);
  tilt(0.6f, -0.2f);
  wait(2000);
  EXPECT_NEAR(readings.size(), 20, 1);
  EXPECT_FLOAT_EQ(readings.back().yGravity, -0.6f);
  EXPECT_FLOAT_EQ(readings.back().xGravity, 0.2f);
  // A sudden tilt first shows up as instant acceleration. Once it has been held for a while,
  // gravity accounts for all of it and the instant part is back to 0.
  EXPECT_FLOAT_EQ(readings.front().yInstant, -0.6f);
  EXPECT_FLOAT_EQ(readings.back().yInstant, 0);
}

}  // namespace
