/*
 * Checks in which order scenes and overlays receive their events, and what is left of them after a
 * change. Each Logged scene writes its events to the fixture's log and then runs whatever the test
 * has hooked to them, so requests can be made from inside an event. A test makes its requests,
 * steps or settles the app, and then compares log, names and pixels. The tests at the end use
 * pictures to find out when a scene that was left releases what it showed.
 */
#include "platform/scene/scenemanager.h"

#include <fmt/format.h>

#include "platform/display/image.h"
#include "platform/display/picture.h"
#include "platform/display/pictures.h"
#include "platform/display/shape.h"
#include "platform/render/screen.h"
#include "platform/system/random.h"
#include "support/test.h"

namespace {

constexpr Color kRed{1, 0, 0};
constexpr Color kBlue{0, 0, 1};

struct Look {
  Color color = kWhite;
  /// How far it reaches beyond the screen.
  float overhang = 0;
};

/// Scenes "a", "b" and "c" and overlays "o" and "p", which log their events as "a.enter" and so on.
class Scenes : public PlatformTest {
 protected:
  class Logged final : public Scene {
   public:
    Logged(Scenes& test, std::string name) : pTest(test), pName(std::move(name)) {}
    using Scene::pScope;

   private:
    void create(const SceneParams& params) override {
      const auto look = params.as<Look>();
      pDisplayGroup.add<Rectangle>(gStage->contentArea().grown(look.overhang), look.color);
      note("create");
    }
    void enter() override { note("enter"); }
    void exit() override { note("exit"); }
    void afterExit() override { note("afterExit"); }
    void onDestroy() override { note("destroy"); }
    void overlayBegan(const std::string& name) override { note("began " + name); }
    void overlayEnded(const std::string& name) override { note("ended " + name); }

    void note(const std::string& event) {
      const std::string line = pName + "." + event;
      // The line is logged before the hooks run, so events that a hook sets off come after it in
      // the log.
      pTest.log.push_back(line);
      if (pTest.onEvent) pTest.onEvent(*this, event);
      // Asking first keeps [] from adding empty callbacks to the map. A hook stays in place and
      // runs again whenever its event recurs.
      if (pTest.hooks.contains(line)) pTest.hooks[line]();
    }

    Scenes& pTest;
    const std::string pName;
  };

  Scenes() {
    for (const char* name : {"a", "b", "c", "o", "p"}) {
      gScenes->define(name, [this, name] { return std::make_unique<Logged>(*this, name); });
    }
    gScenes->gotoScene("a");
    // Drops the events of opening "a", so that each test starts with an empty log.
    log.clear();
  }

  ~Scenes() override {
    // The hooks go first because they may refer to locals of a test that has returned. The scenes
    // are cleared while the fixture still exists, since their last events are written to its log.
    hooks.clear();
    onEvent = nullptr;
    gScenes->clear();
  }

  /// The events since the last call.
  std::string events() { return fmt::format("{}", fmt::join(std::exchange(log, {}), ", ")); }
  // There must be a scene, and one of type Logged, or the cast throws.
  static Logged& scene() { return dynamic_cast<Logged&>(*gScenes->scene()); }
  static Logged& overlay() { return dynamic_cast<Logged&>(*gScenes->overlay()); }

  std::vector<std::string> log;
  std::map<std::string, Callback> hooks;
  std::function<void(Scene&, const std::string&)> onEvent;
  Scope scope;
};

TEST_F(Scenes, AChangeRunsItsEventsInOrderWithTouchesBlocked) {
  int touches = 0;
  scope.listen(gInput->touches(), [&](const Touch&) { return ++touches > 0; });
  gScenes->showOverlay("o");
  log.clear();

  gScenes->gotoScene("b", fade(300));
  // The overlay is closed first, then the old scene exits and the new one is created, all inside
  // the call and before the fade has moved.
  EXPECT_EQ(events(), "o.exit, o.afterExit, o.destroy, a.ended o, a.exit, b.create");
  // The change must complete even when every tween is cancelled in the middle of it.
  gTweens->cancelAll();
  tap({50, 50});
  step(7);
  EXPECT_EQ(touches, 0);
  EXPECT_EQ(events(), "");

  step();
  EXPECT_EQ(events(), "a.afterExit, a.destroy, b.enter");
  tap({50, 50});
  // The tap counts twice, once as it begins and once as it ends; while the change ran, neither got
  // through.
  EXPECT_EQ(touches, 2);

  // An unknown name changes nothing and raises no event.
  gScenes->gotoScene("nowhere");
  EXPECT_EQ(gScenes->sceneName(), "b");
  EXPECT_EQ(events(), "");
}

TEST_F(Scenes, AnOverlayWithoutAnEffectRunsItsEventsInsideTheCall) {
  gScenes->showOverlay("o");
  EXPECT_EQ(events(), "o.create, o.enter, a.began o");
  EXPECT_EQ(gScenes->sceneName(), "a");
  gScenes->showOverlay("p");
  // There is one overlay at a time: opening "p" first takes "o" through its whole end.
  EXPECT_EQ(events(), "o.exit, o.afterExit, o.destroy, a.ended o, p.create, p.enter, a.began p");
  gScenes->hideOverlay();
  // With no overlay left, the second call has no effect.
  gScenes->hideOverlay();
  EXPECT_EQ(events(), "p.exit, p.afterExit, p.destroy, a.ended p");
  EXPECT_EQ(gScenes->overlayName(), "");
}

TEST_F(Scenes, AnOverlayOpenedInCreateSurvivesTheFadeIn) {
  // The overlay's fade is absent, shorter or longer than the 300 of the scene, so it finishes
  // before or after the scene has come in.
  for (const Transition transition : {kAtOnce, fade(100), fade(900)}) {
    hooks["b.create"] = [=] { gScenes->showOverlay("o", transition, Look{kRed}); };
    gScenes->gotoScene("b", fade(300));
    settle();
    EXPECT_EQ(gScenes->overlayName(), "o");
    EXPECT_THAT(pixel({50, 50}), isNear(kRed));
  }
}

TEST_F(Scenes, AChangeMayBeAskedForFromAnyEventOfAnother) {
  for (const char* event : {"a.exit", "b.create", "a.afterExit", "a.destroy", "b.enter"}) {
    for (const Transition transition : {kAtOnce, fade(300)}) {
      // Whichever event asks, the request waits its turn: "b" is still entered in full before it
      // is left for "c", so the expected log is the same every time.
      hooks = {{event, [=] { gScenes->gotoScene("c", transition); }}};
      gScenes->gotoScene("b", transition);
      settle();
      EXPECT_EQ(events(),
                "a.exit, b.create, a.afterExit, a.destroy, b.enter, "
                "b.exit, c.create, b.afterExit, b.destroy, c.enter")
          << event;
      hooks.clear();
      gScenes->gotoScene("a");
      log.clear();
    }
  }
}

TEST_F(Scenes, AChangeFromOutsideWinsOverTheWishOfTheSceneItCutsShort) {
  // This wish arises when "b" is entered, which may happen as the change to "c" cuts its fade
  // short. The later request from outside must not be replaced by it.
  hooks["b.enter"] = [] { gScenes->gotoScene("a"); };
  gScenes->gotoScene("b", fade(300));
  step(2);
  gScenes->gotoScene("c", fade(300));
  settle();
  EXPECT_EQ(gScenes->sceneName(), "c");
}

TEST_F(Scenes, AnOverlayMayOpenAnotherAsItCloses) {
  for (const char* event : {"o.exit", "o.afterExit", "o.destroy", "a.ended o"}) {
    for (const Transition closing : {kAtOnce, fade(200)}) {
      // Asks for a new overlay at each stage of the old one's end, where the closing could easily
      // sweep the new one away as well.
      hooks = {{event, [] { gScenes->showOverlay("p", fade(200), Look{kRed}); }}};
      gScenes->showOverlay("o");
      log.clear();
      gScenes->hideOverlay(closing);
      settle();
      EXPECT_THAT(log, Contains("p.enter")) << event;
      EXPECT_THAT(pixel({50, 50}), isNear(kRed)) << event;
    }
  }
}

TEST_F(Scenes, ASceneThatAlwaysReopensItsOverlayCanStillBeCoveredAndLeft) {
  // Each end of "o" asks for "o" again, which could go round for ever, or put "o" over the newer
  // request.
  hooks["a.ended o"] = hooks["a.exit"] = [] { gScenes->showOverlay("o"); };
  gScenes->showOverlay("o");
  gScenes->showOverlay("p");
  EXPECT_EQ(gScenes->overlayName(), "p");

  gScenes->showOverlay("o");
  gScenes->gotoScene("b");
  EXPECT_EQ(gScenes->overlayName(), "");
}

TEST_F(Scenes, OnlyTheSceneUnderAnOverlayHearsOfItsEnd) {
  // By the time the end of "o" would be announced, the current scene may already be "b", which
  // never had that overlay over it.
  hooks["o.afterExit"] = [] { gScenes->gotoScene("b"); };
  gScenes->showOverlay("o");
  gScenes->hideOverlay();
  EXPECT_THAT(log, Not(Contains("b.ended o")));
}

TEST_F(Scenes, AnOverlayIsModalEvenForTheTouchThatClosesIt) {
  int heard = 0;
  // Never true, as the count only grows from zero, so no listener claims the event and the others
  // get to hear it too.
  const auto hear = [&](const auto&) { return ++heard < 0; };
  scope.listen(scene().pDisplayGroup.touches(), hear);
  scope.listen(scene().pDisplayGroup.taps(), hear);
  scope.listen(gInput->taps(), hear);

  gScenes->showOverlay("o");
  tap({50, 50});
  EXPECT_EQ(heard, 0);

  // When the overlay closes as the touch begins, the rest of that tap happens with nothing above
  // the scene, and must still not reach it.
  for (const TouchPhase phase : {TouchPhase::Began, TouchPhase::Ended}) {
    gScenes->showOverlay("o");
    scope.listen(overlay().pDisplayGroup.touches(), [=](const Touch& touch) {
      if (touch.phase == phase) gScenes->hideOverlay();
      return true;
    });
    tap({50, 50});
    EXPECT_EQ(std::exchange(heard, 0), 0) << static_cast<int>(phase);
  }

  gScenes->showOverlay("o");
  scope.listen(overlay().pDisplayGroup.taps(), [](const Tap&) {
    gScenes->hideOverlay();
    // The tap is not claimed, so it might travel on to the scene beneath, which has just been
    // uncovered.
    return false;
  });
  tap({50, 50});
  EXPECT_EQ(heard, 0);
  tap({50, 50});
  // Without an overlay one tap is heard four times: two touches on the group, its tap, and the tap
  // on gInput.
  EXPECT_EQ(heard, 4);
}

TEST_F(Scenes, ADragThatOutlastsAnOverlayStillEnds) {
  Group& view = scene().pDisplayGroup;
  bool ended = false;
  scope.listen(view.touches(), [&](const Touch& touch) {
    gInput->setFocus(view, touch);
    ended = touch.over();
    return true;
  });
  press({50, 50});
  // The overlay comes and goes while the finger is down. The focus must survive that, or the view
  // would wait for ever for the end of its drag.
  gScenes->showOverlay("o");
  gScenes->hideOverlay();
  release();
  EXPECT_TRUE(ended);
}

TEST_F(Scenes, NothingInASceneCallsBackAfterItsExitButItsTweensPlayOn) {
  int calls = 0;
  const auto call = [&] { ++calls; };
  Logged& old = scene();
  auto& inner = old.pDisplayGroup.add<Group>();
  old.pScope.everyFrame(call);
  inner.scope().after(50, call);
  // The tween must reach x 80 while the scene is fading out, but without calling its onComplete.
  old.pScope.tween(inner, {.x = 80, .time = 100, .onComplete = call});

  gScenes->gotoScene("b", fade(300));
  // Timers set after the exit, on the scene or on a newly added object, must be just as silent as
  // the older ones.
  old.pScope.after(1, call);
  old.pDisplayGroup.add<Group>().scope().after(1, call);
  wait(200);
  EXPECT_EQ(inner.x, 80);
  EXPECT_EQ(calls, 0);
}

TEST_F(Scenes, AVisitKeepsTheSceneOnlyForAnImmediateReturn) {
  const Handle<Scene> kept = scene();
  gScenes->visitScene("b", fade(100));
  settle();
  // The visited-from scene still exists but is hidden; the handle would be empty had it been
  // destroyed.
  EXPECT_FALSE(kept->pDisplayGroup.shown());
  gScenes->gotoScene("a", fade(100));
  settle();
  EXPECT_EQ(gScenes->scene(), kept.get());
  EXPECT_TRUE(kept->pDisplayGroup.shown());

  gScenes->visitScene("b");
  // Going on to "c" instead of back ends the chance of a return, so the kept "a" is destroyed.
  gScenes->gotoScene("c");
  EXPECT_FALSE(kept);
}

TEST_F(Scenes, AFadeGoesThroughTheBackgroundAndASlideShowsBothScenes) {
  gScenes->gotoScene("a", kAtOnce, Look{kRed});
  gScenes->gotoScene("b", fade(400), Look{kBlue});
  // At 100 of 400 red is half dark, at 200 all is black, at 300 blue is half lit and at 400 it is
  // complete.
  for (const Color expected : {Color{0.5, 0, 0}, kBlack, Color{0, 0, 0.5}, kBlue}) {
    wait(100);
    EXPECT_THAT(pixel({50, 50}), isNear(expected));
  }
  // The red scene reaches 2000 beyond the screen. Halfway through the slide it must still be cut
  // off at its edge, between 660 and 674, and not cover the blue one.
  gScenes->gotoScene("c", {Effect::SlideLeft, 400}, Look{kRed, 2000});
  wait(200);
  EXPECT_THAT(pixel({660, 50}), isNear(kBlue));
  EXPECT_THAT(pixel({674, 50}), isNear(kRed));
}

// Every event of every scene may ask for anything. Whatever happens, each scene sees its events in
// order, and all comes to rest with nothing hidden, blocked or left over.
TEST_F(Scenes, AnyTangleOfRequestsComesToRest) {
  const Census atRest = census();
  // A fixed seed, so a round that fails does so again on the next run.
  Random chance(7);
  int requestsLeft = 0;
  const auto request = [&] {
    // The number of requests in a round is limited; without that, events that cause requests that
    // cause events might never come to rest.
    if (requestsLeft-- <= 0) return;
    const Transition transition = chance.upTo(2) == 1 ? kAtOnce : fade(100);
    const int kind = chance.upTo(4);
    if (kind == 1) return gScenes->gotoScene(chance.upTo(2) == 1 ? "b" : "c", transition);
    if (kind == 2) return gScenes->hideOverlay(transition);
    gScenes->showOverlay(kind == 3 ? "o" : "p", transition);
  };
  // The first scene was opened before onEvent was set, so its two events are filled in by hand.
  std::map<Scene*, std::string> lives{{&scene(), "create enter "}};
  onEvent = [&](Scene& who, const std::string& event) {
    // Events with a space tell of an overlay and are left out, which leaves the scene's own life.
    if (event.find(' ') == std::string::npos) lives[&who] += event + " ";
    if (event == "destroy") {
      // A scene may be cut short before it is entered, but must still exit and be destroyed in
      // order.
      EXPECT_THAT(lives[&who], testing::MatchesRegex("create (enter )?exit afterExit destroy "));
      // Forgotten at once, since a later scene may be created at the same address.
      lives.erase(&who);
    }
    if (chance.upTo(3) == 1) request();
  };

  for (int round = 0; round < 2000 && !HasFailure(); ++round) {
    SCOPED_TRACE(round);
    requestsLeft = 8;
    // Each call of request() uses up one of the eight, so the loop ends even if no event asks for
    // anything.
    while (requestsLeft > 0) {
      request();
      step(chance.between(0, 2));
    }
    settle();
    // Besides the current scene there may be only the overlay; anything more was never destroyed.
    ASSERT_EQ(lives.size(), gScenes->overlay() ? 2u : 1u) << events();
    ASSERT_EQ(gScenes->overlayName().empty(), !gScenes->overlay());
    for (const auto& [who, life] : lives) {
      ASSERT_EQ(life, "create enter ") << events();
      ASSERT_TRUE(who->pDisplayGroup.shown());
      // A fade that was interrupted must not leave the layer above the scene partly transparent.
      ASSERT_EQ(who->pDisplayGroup.parent()->alpha, 1);
    }
    // With the overlay gone, just one scene is left, and the counts must be those taken at the
    // start.
    gScenes->hideOverlay();
    ASSERT_EQ(census(), atRest);
    log.clear();
  }
}

/// Shows one picture over the screen. What shows it is counted, so that a test can tell when its
/// texture had to be made again.
class Showing final : public Scene {
 public:
  explicit Showing(std::shared_ptr<Picture> picture) : pPicture(std::move(picture)) {}

 private:
  void create(const SceneParams& /*params*/) override {
    pDisplayGroup.add<Image>(pPicture, gStage->contentArea().size());
  }
  std::shared_ptr<Picture> pPicture;
};

// A scene left for good lets go of its textures as the veil hides it, though its pictures are
// still held, so that the next one's do not come on top; a scene that is only visited keeps them.
TEST_F(PlatformTest, TheSceneLeftLetsGoOfItsTexturesBehindTheVeilUnlessItIsKept) {
  int made = 0;
  // The maker runs whenever the picture's contents are needed, so `made` rises again if the
  // texture was released in between. The picture itself stays held here throughout.
  const auto picture = std::make_shared<Picture>(Vec2{8, 8}, [&made] {
    ++made;
    return Bitmap::filled(8, 8, kRed);
  });
  gScenes->define("shows", [&] { return std::make_unique<Showing>(picture); });
  gScenes->define("other", [] { return std::make_unique<Scene>(); });
  const auto fadeTo = [&](const std::string& name, bool visit) {
    visit ? gScenes->visitScene(name, fade(200)) : gScenes->gotoScene(name, fade(200));
    // Draws after each step, as the app would, so textures are used and released in the middle of
    // the change too.
    while (gScenes->inTransition()) {
      step();
      gScreen->present();
    }
  };

  gScenes->gotoScene("shows");
  gScreen->present();
  EXPECT_EQ(made, 1);
  fadeTo("other", true);
  fadeTo("shows", false);
  // The visit kept the scene with its texture, so coming back makes nothing new; only after
  // leaving for good does the count reach 2.
  EXPECT_EQ(made, 1);
  fadeTo("other", false);
  fadeTo("shows", false);
  EXPECT_EQ(made, 2);
  EXPECT_THAT(pixel({50, 50}), isNear(kRed));
}

// A scene left without a transition lets go of its pictures at the next step, though the last
// frame showed them, so that their textures can go before the next scene's are made.
TEST_F(PlatformTest, TheSceneLeftAtOnceLetsGoOfItsPicturesAtTheNextStep) {
  // Large enough not to be kept among the recent pictures.
  addPicture("before.png", Bitmap::filled(1024, 1024, kBlue));
  addPicture("after.png", Bitmap::filled(1024, 1024, kRed));
  for (const char* name : {"before", "after"}) {
    // Loads the picture when the scene is created, so that this definition does not hold on to it.
    gScenes->define(name, [name] {
      return std::make_unique<Showing>(gPictures->load(fmt::format("{}.png", name)));
    });
  }
  gScenes->gotoScene("before");
  step();
  gScreen->present();
  // Held weakly, so that the test does not itself keep the picture alive.
  const std::weak_ptr<Picture> before = gPictures->load("before.png");

  gScenes->gotoScene("after");
  // One step, without drawing a frame, must be enough to let go of the picture.
  step();
  EXPECT_TRUE(before.expired());
  EXPECT_THAT(pixel({50, 50}), isNear(kRed));
}

}  // namespace
