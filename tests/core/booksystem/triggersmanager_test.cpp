/*
 * Opens small scenes whose items carry actions, sets these off by taps, events or run, and checks
 * what is heard and seen. The first tests cover binding, transitions, bad actions and the path
 * from a game to its bar, the progress and the celebration. The Sequences fixture builds a timed
 * list of tasks and turns what is heard into a text of letters and times. The last tests step
 * through the movements that are computed frame by frame.
 */
#include "core/booksystem/triggersmanager.h"

#include "core/booksystem/config.h"
#include "core/booksystem/progressmanager.h"
#include "core/booksystem/scenegames/gameitem.h"
#include "core/booksystem/sceneitems/progressbar.h"
#include "core/navigation.h"
#include "platform/audio/audio.h"
#include "support/testbook.h"

namespace {

using Triggers = BookTest;

TEST_F(Triggers, ABoundTapActsOnTheListedItemsAndGoesNoFurther) {
  openScene(
      {.items =
           dot("below", R"x(actions="tap:(playFX,[x],[b])")x") +
           dot("top", R"x(actions="tap:(hide,[other|nobody],[300|100]);tap:(playFX,[x|y],[a])")x") +
           dot("other", R"(left="100")")});
  tap(group("top"));
  // The sound is played once for each listed id, though no item is called x or y.
  EXPECT_EQ(played("a.wav"), 2);
  EXPECT_EQ(played("b.wav"), 0);
  wait(300);
  // The fade lasts 300 ms after a delay of 100. At 300 ms it has run for 200, which leaves a
  // third. The unknown id "nobody" does not hold it up.
  EXPECT_NEAR(group("other").alpha, 1 / 3.f, 0.01);
  wait(100);
  EXPECT_FALSE(group("other").visible);
  EXPECT_TRUE(group("top").shown());

  run("e:(show,[other])");
  step();
  EXPECT_TRUE(group("other").shown());
}

TEST_F(Triggers, ATransitionChangesOnlyWhatItNamesUntilItIsStopped) {
  openScene(
      {.items = dot(
           "a", "",
           R"(<transitions><transition id="go" x="866" time="1000" transition="easeIn"/></transitions>)")});
  run("e:(playTransition,[a],[go])");
  wait(500);
  run("e:(stopTransitions,[a])");
  wait(500);
  // Halfway in time, the cubic easing has covered an eighth of the way: 666 + 200 / 8 = 691. The
  // transition names no y, so that stays at 480.
  EXPECT_THAT(group("a").position(), isNear(Vec2{691, 480}));
}

TEST_F(Triggers, DisablingAndRemovingSpareOtherListeners) {
  openScene({.items = dot("a", R"x(actions="tap:(playFX,[x],[a]);touch:(playFX,[x],[b])")x")});
  TriggersManager& triggers = bookScene().getTriggersManager();
  Scope scope;
  int ownTaps = 0;
  group("a").onTap(scope, [&] { ++ownTaps; });

  triggers.enableTouchTriggers();
  tap(group("a"));
  triggers.removeAction(*triggers.getItemActionsByEvent(item("a"), "touch").at(0));
  // The tap action is now the first one left. Its parameters are read when the tap comes, so the
  // next tap plays "c" without being bound again.
  triggers.pActions.at(0)->params = {"c"};
  tap(group("a"));
  triggers.disableTriggers();
  tap(group("a"));

  // The test's own listener hears all three taps, the last one after the triggers were disabled.
  EXPECT_EQ(ownTaps, 3);
  EXPECT_EQ(std::tuple(played("a.wav"), played("b.wav"), played("c.wav")), std::tuple(1, 2, 1));
}

TEST_F(Triggers, EveryBadActionIsTracedAndTheRestStillPlays) {
  openScene({.items = dot("a")});
  for (const char* bad :
       {"(fly,[a])", "(play,[a],[idle])", "(startGame,[a])", "(nextParagraph,[one])", "(reset,[a])",
        "(playMusic,[a])", "(playTransition,[a],[go])", "(playTransition,[b],[go])",
        "(playSequence,[a],[none])", "(gotoScene,[a],[none])", "(gotoPage,[one],[2])",
        "(thunder,[a],[0])", "(float,[a],[1|x|3|4])", "(ticker,[a],[0|1|2])",
        "(show,[a],[soon])"}) {
    traces.clear();
    sounds.clear();
    // The good action stands behind the bad one in the same text, so it is heard only if the bad
    // one does not end the run.
    run(std::string("e:") + bad + ";e:(playFX,[a],[a])");
    wait(600);
    EXPECT_EQ(traces.size(), 1u) << bad;
    EXPECT_EQ(played("a.wav"), 1) << bad;
  }
  // A ticker or float with bad parameters must not have begun to move the item.
  EXPECT_EQ(group("a").position(), (Vec2{666, 480}));
}

struct FakeGame final : GameItem {
  void startGame(std::optional<int> level) override {
    // Without a level it takes 2, so a level that is handed on, such as the 3 below, can be told
    // apart.
    pLevel = level.value_or(2);
    pDisplayGroup.dispatch({game_events::kStart, GameStart{}});
  }
};

TEST_F(Triggers, WireAGameToItsBarAndToTheProgress) {
  // It is static because the methods of a local class cannot use the ordinary variables of the
  // function around it.
  static bool wonBeforeCelebration;
  struct Celebration final : Scene {
    void create(const SceneParams& params) override { given = params.as<CelebrationParams>(); }
    void enter() override { wonBeforeCelebration = gProgressManager->getGameLevel() == 2; }
    CelebrationParams given;
  };
  gScenes->define(scenes::kGameCompleted, [] { return std::make_unique<Celebration>(); });
  (*gGameModules)["fake"] = [] { return std::make_unique<FakeGame>(); };
  openScene(
      {.attributes = R"x(actions="enterScene:(startGame,[game])")x",
       .items = R"x(<item type="progressbar" id="bar"/><item type="game" id="game" gamemodule="fake"
      actions="startgame:(reset,[bar]);gameIterationOK:(update,[bar]);gameCompleted:(notifyProgManager)"/>)x"});
  // Entering the scene starts the game, whose start event in turn empties the bar.
  EXPECT_LT(item<ProgressBar>("bar").fill(), 0.01);

  group("game").dispatch({game_events::kRoundSolved, GameProgress{3, 5}});
  wait(300);
  EXPECT_FLOAT_EQ(item<ProgressBar>("bar").fill(), 0.6f);

  group("game").dispatch({game_events::kCompleted, GameCompletedParams{.hasLevels = false}});
  // The flag turns true only if the level is already 2 when the celebration is entered. The win
  // has to reach the progress after that, yet before the dispatch returns.
  EXPECT_FALSE(wonBeforeCelebration);
  EXPECT_EQ(gProgressManager->getGameLevel(), 2);
  EXPECT_FALSE(image("backbutton"));
  const CelebrationParams given = find<Celebration>()->given;
  EXPECT_FALSE(given.data.hasLevels);

  gScenes->hideOverlay();
  // The celebration starts the next level through the function in its parameters. That also brings
  // back the button that went away on completion.
  given.startGame(3);
  EXPECT_EQ(item<GameItem>("game").pLevel, 3);
  EXPECT_TRUE(image("backbutton"));
}

TEST_F(Triggers, AnActionThatSetsItselfOffRunsOnce) {
  (*gGameModules)["fake"] = [] { return std::make_unique<FakeGame>(); };
  openScene({.items = R"x(<item type="game" gamemodule="fake" id="game"
                                actions="onLoad:(startGame);startgame:(startGame)"/>)x"});
  // Starting the game sends the very event that starts it. The second round is cut off with a
  // single trace, where it would otherwise go on without end.
  EXPECT_EQ(traced("sets itself off"), 1);
}

class Sequences : public BookTest {
 protected:
  /// Opens a scene with the sequence "s". Each task is its time and its actions.
  void define(int loop, const std::vector<std::pair<int, std::string>>& tasks) {
    std::string xml;
    for (const auto& [time, actions] : tasks)
      xml += fmt::format(R"(<task time="{}" actions="{}"/>)", time, actions);
    openScene(
        {.children = fmt::format(
             R"(<sequences><sequence id="s" loop="{}">{}</sequence></sequences>)", loop, xml)});
  }

  /// Plays it, and tells what was heard when, as in "a0 b500 ".
  std::string play(Milliseconds listenFor) {
    std::string heard;
    Scope scope;
    // Times count from just before the action is run. The letter is the one in front of ".wav".
    scope.listen(gAudio->started(), [&, start = gClock->now()](int channel) {
      const std::string& name = gAudio->soundOn(channel)->name;
      heard += fmt::format("{}{:.0f} ", name[name.size() - 5], gClock->now() - start);
    });
    run(kPlay);
    wait(listenFor);
    return heard;
  }

  const std::string kA = "e:(playFX,[x],[a])";
  const std::string kB = "e:(playFX,[x],[b])";
  const std::string kPlay = "e:(playSequence,[x],[s])";
  const std::string kStop = "e:(stopSequence,[x],[s])";
};

TEST_F(Sequences, RunOnePassFewerThanTheirLoopCount) {
  // A count of 3 gives two passes, 2 and -1 give one, and 0 repeats without end. The first task
  // plays at once and its time of 100 counts only from the second pass on, so "a" returns at 500 +
  // 100 = 600.
  const std::pair<int, const char*> cases[] = {{-1, "a0 b500 "},
                                               {2, "a0 b500 "},
                                               {3, "a0 b500 a600 b1100 "},
                                               {0, "a0 b500 a600 b1100 a1200 b1700 a1800 "}};
  for (const auto& [loop, expected] : cases) {
    define(loop, {{100, kA}, {500, kB}});
    EXPECT_EQ(play(2000), expected) << loop;
  }
}

TEST_F(Sequences, HaltAtAPauseAndKeepThatPlaceWhenStopped) {
  define(1, {{0, kA}, {0, "pause"}, {900, kB}});
  // Only for the announcements: opened with it, the scene would have gone to the editor.
  gConfig->pEditingMode = true;
  std::vector<std::size_t> announced;
  Scope scope;
  scope.listen(bookScene().getTriggersManager().pSequencer.nextSequenceTask(),
               [&](const TriggerSequence&, std::size_t index) { announced.push_back(index); });
  EXPECT_EQ(play(2000), "a0 ");
  run(kStop);
  // Playing again goes on behind the pause, and "b" comes at once instead of after its 900 ms.
  EXPECT_EQ(play(2000), "b0 ");
  // The pause is announced twice, when it is reached and when it is left.
  EXPECT_THAT(announced, ElementsAre(0, 1, 1, 2));
  EXPECT_EQ(play(2000), "a0 ");
}

TEST_F(Sequences, IgnorePlayWhileRunningAndKeepTheirPassCountWhenStopped) {
  define(5, {{500, kA}});
  EXPECT_EQ(play(100), "a0 ");
  EXPECT_EQ(play(100), "");
  run("e:(stopAllSequences,[x])");
  // A count of 5 allows four passes. One was used before the stop, so three are left.
  EXPECT_EQ(play(3000), "a0 a500 a1000 ");
}

TEST_F(Sequences, ATaskCanPlayOrStopItsOwnSequence) {
  define(1, {{0, kA + ";" + kPlay}, {500, kB}});
  // The sequence is already running when its first task asks for it, so that request is ignored.
  EXPECT_EQ(play(2000), "a0 b500 ");
  define(0, {{0, kA}, {500, kB + ";" + kStop}, {100, kA}});
  EXPECT_EQ(play(2000), "a0 b500 ");
  // After a task has stopped its own sequence, the next play is heard from the first task again,
  // not from the third.
  EXPECT_EQ(play(2000), "a0 b500 ");
  define(1, {{500, kA + ";" + kStop + ";" + kPlay}, {100, kB}});
  // Each pass stops the sequence and plays it anew, so the second task is never reached. Here the
  // first task does wait for its 500 ms.
  EXPECT_EQ(play(1200), "a0 a500 a1000 ");
}

TEST_F(Sequences, OneThatEndsInAPauseGetsStuckWithAWarning) {
  define(1, {{0, kA}, {0, "pause"}});
  // Only the first play is heard. The two after it find no task to go on with.
  EXPECT_EQ(play(100) + play(100) + play(100), "a0 ");
  EXPECT_EQ(traced("Last task of a sequence cannot be pause"), 1);
  EXPECT_EQ(traced("No current task assigned"), 1);
}

using CodeAnimations = BookTest;

TEST_F(CodeAnimations, ATickerSlidesAndWrapsAtItsBounds) {
  openScene({.items = dot("a") + dot("b")});
  run("e:(ticker,[a],[660|1500|20|20|left]);e:(ticker,[b],[0|1000|30|0|bottom])");
  // The third number moves an item by a tenth of itself in each step. After three steps "a" is at
  // 666 - 3 * 2 = 660, its lower bound, and "b" is at 480 + 3 * 3 = 489.
  step(3);
  EXPECT_EQ(group("a").position(), (Vec2{660, 480}));
  EXPECT_EQ(group("b").position(), (Vec2{666, 489}));
  // From its lower bound the item jumps to the upper one.
  step();
  EXPECT_EQ(group("a").x, 1500);
}

TEST_F(CodeAnimations, AFloatDriftsSmoothlyWithinItsAmplitude) {
  openScene({.items = dot("a")});
  run("e:(float,[a],[30|30|5|5])");
  std::vector<Vec2> path;
  for (int i = 0; i < 400; ++i) {
    step();
    path.push_back(group("a").position());
  }
  // An amplitude of 30 on both sides of 666 and 480 makes a box of 60 by 60 that begins at 636 and
  // 450.
  EXPECT_THAT(Rect::enclosing(path).topLeft(), isNear(Vec2{636, 450}, 0.1f));
  EXPECT_THAT(Rect::enclosing(path).size(), isNear(Vec2{60, 60}, 0.1f));
  // No two neighbouring points may lie more than 2 apart, so a jump fails even inside the box.
  EXPECT_EQ(std::ranges::adjacent_find(path, [](Vec2 a, Vec2 b) { return distance(a, b) > 2; }),
            path.end());
}

TEST_F(CodeAnimations, ThunderFlickersInBurstsAndEndsHidden) {
  openScene({.items = dot("a")});
  run("e:(thunder,[a],[2000])");
  int changes = 0;
  for (int i = 0; i < 4 * kStepsPerSecond - 1; ++i) {
    const bool was = group("a").visible;
    step();
    changes += was != group("a").visible;
  }
  // An odd number of changes leaves the item in the opposite state, here hidden.
  EXPECT_EQ(changes, 11);
  EXPECT_FALSE(group("a").visible);
}

}  // namespace
