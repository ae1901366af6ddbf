/*
 * Drives timers and tweens through scopes, one simulated step at a time, and checks when their
 * callbacks run and what cancelling does to them. Callbacks append words to a shared log, which
 * shows both the order of calls and the calls that did not come. The expected numbers rest on a
 * step of a thirtieth of a second, so three steps make 100 ms.
 */
#include "support/test.h"

namespace {

class Time : public PlatformTest {
 protected:
  Callback note(std::string what) {
    return [this, what = std::move(what)] { log.push_back(what); };
  }

  Group& object = gStage->add<Group>();
  std::vector<std::string> log;
  // Declared last, so it is destroyed first, while the log its callbacks write to still exists.
  Scope scope;
};

TEST_F(Time, TimersFireInOrderAndNeverInTheStepThatMadeThem) {
  // Due within the first step of about 33 ms, yet it runs after the two timers due at once: due
  // time counts before the order of starting.
  scope.after(30, note("later"));
  scope.after(0, [&] {
    log.emplace_back("first");
    scope.after(0, note("nested"));
  });
  scope.after(0, note("second"));
  EXPECT_THAT(log, IsEmpty());
  step();
  EXPECT_THAT(log, ElementsAre("first", "second", "later"));
  step();
  EXPECT_EQ(log.back(), "nested");
}

TEST_F(Time, RepeatingTimersKeepTheirCountAndDoNotDrift) {
  int steady = 0;
  int counted = 0;
  // 60,000 / 50 gives 1200 calls, although 50 ms is not a whole number of steps; rounding each
  // period up to a step would give only 900.
  scope.every(
      50, [&] { ++steady; }, 10'000'000);
  const Ticket three = scope.every(
      100, [&] { ++counted; }, 3);
  scope.every(100, note("never"), 0);
  wait(60'000);
  EXPECT_EQ(steady, 1200);
  EXPECT_EQ(counted, 3);
  EXPECT_FALSE(three.active());
  EXPECT_THAT(log, IsEmpty());
}

TEST_F(Time, ADelayedTweenStartsFromWhereTheObjectIsThenAndEndsExactly) {
  scope.tween(
      object,
      {.x = 0.1f, .time = 200, .delay = 100, .onStart = note("start"), .onComplete = note("done")});
  scope.tween(object, {.y = 90, .time = 300});
  step(2);
  // Moved during the delay, so the tween runs from 1000.1 to 0.1. After six steps it is 100 ms
  // into its 200, at 500.1, while y has done 200 of 300 ms and stands at 60.
  object.x = 1000.1f;
  EXPECT_THAT(log, IsEmpty());
  step(4);
  EXPECT_THAT(object.position(), isNear(Vec2{500.1f, 60}));
  step(3);
  EXPECT_EQ(object.position(), (Vec2{0.1f, 90}));
  EXPECT_THAT(log, ElementsAre("start", "done"));
}

TEST_F(Time, ATweenRepeatsFromItsStartValuesAtItsOwnPace) {
  for (const Milliseconds time : {250.0, 10.0}) {
    object.x = 0;
    // Either run lasts 1000 ms, or 30 steps. With a time of 10, one step spans more than three
    // passes.
    const int iterations = static_cast<int>(1000 / time);
    const Ticket run = scope.tween(object, {.x = 100, .time = time, .iterations = iterations});
    step(29);
    EXPECT_TRUE(run.active()) << time;
    EXPECT_NEAR(object.x, 100 * std::fmod(29 * kStepTime, time) / time, 0.1) << time;
    step();
    EXPECT_FALSE(run.active()) << time;
  }
  scope.tween(object, {.x = 0, .time = 100, .iterations = 10'000'000, .onRepeat = note("again")});
  wait(1000);
  EXPECT_EQ(log.size(), 10u);
}

TEST_F(Time, ACancelledTweenStopsWhereItIsAndRunsNoCompletion) {
  Group& other = gStage->add<Group>();
  const std::pair<Callback, bool> cases[] = {{[&] { object.cancelTweens(); }, true},
                                             {[&] { gTweens->cancelTagged("mine"); }, true},
                                             {[&] { gTweens->cancelAll(); }, false},
                                             {[&] { scope.cancelAll(); }, false}};
  for (const auto& [cancelIt, sparesOthers] : cases) {
    object.x = 0;
    scope.tween(object, {.x = 90, .time = 300, .tag = "mine", .onComplete = note("done")});
    scope.tween(object, {.x = 5, .delay = 200, .tag = "mine", .onStart = note("start")});
    const Ticket bystander = scope.tween(other, {.x = 1, .tag = "other"});
    // 100 of 300 ms brings x to 30, while the second tween still waits out its delay.
    wait(100);
    cancelIt();
    EXPECT_EQ(bystander.active(), sparesOthers);
    wait(1000);
    EXPECT_NEAR(object.x, 30, 0.01);
    EXPECT_THAT(log, IsEmpty());
  }
}

TEST_F(Time, ACallbackMayCancelItselfItsNeighboursAndItsOwnScope) {
  using Starter = std::function<void(Scope&, Callback)>;
  const Starter starters[] = {
      [](Scope& owner, Callback call) { owner.every(10, std::move(call)); },
      [](Scope& owner, Callback call) { owner.everyFrame(std::move(call)); },
      [&](Scope& owner, Callback call) {
        owner.tween(object, {.time = 0, .onComplete = std::move(call)});
      },
      [&](Scope& owner, Callback call) {
        owner.tween(object, {.x = 1, .onStart = std::move(call)});
      }};
  for (const Starter& start : starters) {
    auto owner = std::make_unique<Scope>();
    // Destroys the scope that owns the running callback, then starts and cancels many others. The
    // long word is read after that and must still be intact, so the callback has to outlive its
    // scope.
    start(*owner, [&, word = std::string(40, 'x')] {
      owner.reset();
      for (int i = 0; i < 100; ++i) start(scope, note("started meanwhile"));
      scope.cancelAll();
      log.push_back(word);
    });
    start(*owner, note("neighbour"));
    step(3);
    EXPECT_THAT(std::exchange(log, {}), ElementsAre(std::string(40, 'x')));
  }
}

TEST_F(Time, ANestedScopeSharesItsParentsFateButNotTheOtherWayRound) {
  auto parent = std::make_unique<Scope>();
  Scope round(*parent);
  parent->after(1, note("parent"));
  round.after(1, note("cancelled round"));
  round.cancelAll();
  round.after(1, note("next round"));
  step();
  round.after(1, note("cancelled with the parent"));
  parent->cancelAll();
  step();

  // Silencing drops the callbacks but not the motion: x still reaches 7.
  round.tween(object, {.x = 7, .time = 50, .onComplete = note("silenced")});
  parent->silence();
  round.after(1, note("started in silence"));
  step(2);
  EXPECT_EQ(object.x, 7);

  parent.reset();
  EXPECT_FALSE(round.tween(object, {.x = 0}).active());
  EXPECT_THAT(log, ElementsAre("parent", "next round"));
}

}  // namespace
