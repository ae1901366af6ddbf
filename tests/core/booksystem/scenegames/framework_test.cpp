/*
 * Runs small games on the scene game framework and checks what is dealt, reported and judged. The
 * probes keep running strings of the puzzles dealt and the pieces dropped, and the fixture adds
 * one of the game's events, so a test can compare a whole course of play with one literal. A game
 * is built first and started separately, because some tests look at it in between. Touches, direct
 * calls such as finishRound and the passing of time then drive it. The last test calls the drawing
 * and time-reading functions without a game.
 */
#include <cmath>
#include <utility>

#include "core/booksystem/progressmanager.h"
#include "core/booksystem/scenegames/framework/dealing.h"
#include "core/booksystem/scenegames/framework/playcurtain.h"
#include "core/booksystem/scenegames/framework/roundgame.h"
#include "core/navigation.h"
#include "platform/system/random.h"
#include "support/testbook.h"
#include "util/xmlparser.h"

namespace {

/// Two pieces, "a" and "b", and a palette of copies; it only records what the framework does.
struct Probe final : RoundGame {
  explicit Probe(GameOptions options) : RoundGame(std::move(options)) {}

  void buildGame(const XmlNode&) override {
    addCheckButton(CheckButton::Picture, [this] { log += "check "; });
  }

  // Sets a and b to the new round's pieces, so they must be read again after a deal. The puzzle's
  // text goes onto the end of dealt, which thus keeps the order of the deals; a puzzle without
  // text adds nothing.
  void dealRound(const XmlNode& puzzle) override {
    dealt += puzzle.value().value_or("");
    a = addDot({300, 480}, "a ");
    b = addDot({600, 480}, "b ");
    auto& palette = round().add<Image>("books/test/dot.png", Vec2{100, 100}, Vec2{900, 480});
    addCopySource(palette, {}, [](Piece& copy) {
      copy.pDisplayGroup.add<Image>("books/test/dot.png", Vec2{100, 100});
      copy.onDrop = [&copy] { copy.dismiss(1000); };
    });
  }

  Piece& addDot(Vec2 home, const std::string& name) {
    Piece& piece = addPiece(home);
    piece.pDisplayGroup.add<Image>("books/test/dot.png", Vec2{100, 100});
    // The name is captured by copy, since the string that dealRound passes is a temporary, gone
    // before any drop.
    piece.onDrop = [this, &piece, name] {
      log += name;
      piece.returnHome();
    };
    return piece;
  }

  using RoundGame::addCurtain;
  using RoundGame::dealAgain;
  using RoundGame::finishRound;
  using RoundGame::reject;

  std::string dealt;
  std::string log;
  Handle<Piece> a;
  Handle<Piece> b;
};

/// A game of its own frame, as the arcade games are: it takes five of the puzzles at its start.
struct DirectProbe final : Game {
  DirectProbe() : Game({.area = kFullArea}) {}

  // Clears first, because the test starts the same game three times and compares each start by
  // itself.
  void play() override {
    dealt.clear();
    for (int i = 0; i < 5; ++i) dealt += pPuzzles.next()->value().value_or("");
  }

  std::string dealt;
};

class Framework : public BookTest {
 protected:
  /// Builds the game without starting it.
  Probe& build(GameOptions options = {}, const std::string& attributes = "",
               const std::string& puzzles = "<puzzle/>") {
    options.area = kFullArea;
    (*gGameModules)["probe"] = [options] { return std::make_unique<Probe>(options); };
    openScene({.items = fmt::format(
                   R"(<item type="game" id="game" gamemodule="probe" left="666" top="480" {}>
        <checkbutton left="1100" top="700" width="110" height="110">checkbutton.png</checkbutton>
        <sound><completed>a.wav</completed></sound><puzzles>{}</puzzles></item>)",
                   attributes, puzzles)});
    // Cleared so that a case in a loop does not see the events of the one before. The listener
    // below is added before any start, which is how startgame gets into the string.
    events.clear();
    group("game").scope().listen(group("game").events(), [this](const Event& event) {
      events += event.name;
      // A number carried by the event goes straight behind its name, as in gameIterationOK2 or
      // startgame3. That is how the tests tell numbered reports from bare ones.
      if (const auto* progress = event.as<GameProgress>())
        events += std::to_string(progress->iteration);
      if (const auto* start = event.as<GameStart>()) events += std::to_string(start->level);
      events += " ";
    });
    return item<Probe>("game");
  }

  Probe& started() {
    Probe& game = build();
    game.startGame();
    return game;
  }

  void solve(Probe& game, int rounds) {
    for (int i = 0; i < rounds; ++i) {
      game.finishRound();
      // The next round is dealt within this time, so the next finishRound has an open round to
      // close.
      wait(2500);
    }
  }

  static Vec2 at(const Handle<Piece>& piece) { return piece->pDisplayGroup.contentPosition(); }

  std::string events;
};

TEST_F(Framework, DealsTheLevelsPuzzlesInTurn) {
  const std::string three =
      R"(<puzzle level="1">a</puzzle><puzzle level="2">b</puzzle><puzzle level="1">c</puzzle>)";
  struct Case {
    GameOptions options;
    int level;
    const char* dealt;
  };
  // Puzzles a and c carry level 1, so a start at 1 alternates them, while level 2 has b alone. No
  // puzzle carries level 3, so all three take turns, as they do under NoLevel although 2 is passed
  // in. The first deal comes with the start and the fifth solve ends the game, which makes five
  // letters and not six.
  for (const auto& [options, level, dealt] :
       {Case{{}, 1, "acaca"}, Case{{.puzzles = PuzzleOrder::AsItemSays}, 1, "cacac"},
        Case{{}, 2, "bbbbb"}, Case{{}, 3, "abcab"}, Case{{.start = Start::NoLevel}, 2, "abcab"}}) {
    Probe& game = build(options, R"(random="1")", three);
    game.startGame(level);
    solve(game, 5);
    EXPECT_EQ(game.dealt, dealt);
  }
}

TEST_F(Framework, GamesOfTheirOwnFrameChooseTheirPuzzlesByTheSameRule) {
  (*gGameModules)["direct"] = [] { return std::make_unique<DirectProbe>(); };
  openScene({.items = R"(<item type="game" id="game" gamemodule="direct" left="666" top="480">
      <puzzles><puzzle level="1">a</puzzle><puzzle level="2">b</puzzle><puzzle level="1">c</puzzle>
      </puzzles></item>)"});
  auto& game = item<DirectProbe>("game");
  for (const auto& [level, dealt] : {std::pair{1, "acaca"}, {2, "bbbbb"}, {3, "abcab"}}) {
    game.startGame(level);
    EXPECT_EQ(game.dealt, dealt) << "level " << level;
  }
}

TEST_F(Framework, ReportsRoundsTheWayTheGameAsks) {
  gProgressManager->setDefaultLevel(3);
  // With two iterations the default report counts 1 and 2, Bare drops the numbers, and
  // BareExceptLast leaves the last round to gameCompleted. The NoLevel case reports level 1
  // although the default level is 3.
  const std::pair<GameOptions, const char*> cases[] = {
      {{}, "startgame3 gameIterationOK1 gameIterationOK2 gameCompleted "},
      {{.report = RoundReport::Bare}, "startgame3 gameIterationOK gameIterationOK gameCompleted "},
      {{.start = Start::NoLevel, .report = RoundReport::BareExceptLast},
       "startgame1 gameIterationOK gameCompleted "}};
  for (const auto& [options, expected] : cases) {
    Probe& game = build(options, R"(iterations="2")");
    game.startGame();
    // Four solves for two rounds: those beyond the end must add nothing to the events.
    solve(game, 4);
    EXPECT_EQ(events, expected);
  }
}

TEST_F(Framework, StartNamesTheGameByItsOwnNameWhereItHasOne) {
  const std::pair<GameOptions, const char*> cases[] = {{{}, "probe"},
                                                       {{.module = "moles"}, "moles"}};
  for (const auto& [options, expected] : cases) {
    Probe& game = build(options);
    std::string module;
    // The fixture's string keeps the level of a start but not its module, hence a second listener.
    group("game").scope().listen(group("game").events(), [&module](const Event& event) {
      if (const auto* start = event.as<GameStart>()) module = start->module;
    });
    game.startGame();
    EXPECT_EQ(module, expected);
  }
}

TEST_F(Framework, ACurtainHoldsTheFirstRoundAndARoundDealtAgainIsNotCounted) {
  Probe& game =
      build({.waitsForPlay = true}, R"(iterations="2")", "<puzzle>a</puzzle><puzzle>b</puzzle>");
  game.startGame();
  wait(2500);
  EXPECT_EQ(game.dealt, "");
  tap(*image("playbutton_big.png"));
  EXPECT_EQ(game.dealt, "a");
  // This closes the round without counting it, and the finishRound right behind it must not count
  // either: the test calls finishRound three times, yet the events hold two gameIterationOK.
  game.dealAgain();
  game.finishRound();
  wait(2500);
  EXPECT_EQ(game.dealt, "ab");
  solve(game, 2);
  EXPECT_EQ(game.dealt, "aba");
  EXPECT_EQ(events, "startgame1 gameIterationOK1 gameIterationOK2 gameCompleted ");
}

TEST_F(Framework, ANewStartDropsWhatTheLastLeftPending) {
  Probe& game = started();
  const Census fresh = census();
  // Leaves a solved round and a rejection both pending, then starts over at once. The census must
  // equal that of a fresh start, and the iterations count from 1 again.
  game.finishRound();
  game.reject(TryAgain::Soon);
  game.startGame();
  EXPECT_EQ(census(), fresh);
  solve(game, 1);
  EXPECT_EQ(events, "startgame1 gameIterationOK1 gameKO startgame1 gameIterationOK1 ");
}

TEST_F(Framework, AGameThatLacksAnElementSaysSoAndDoesNotStart) {
  // One puzzle does have max; a single one without it is enough to refuse the start, and not even
  // startgame goes out.
  build({.needs = {"puzzles/puzzle/max"}}, "", R"(<puzzle max="3"/><puzzle/>)").startGame();
  EXPECT_EQ(traced("The game probe cannot be played without puzzles/puzzle/max"), 1);
  EXPECT_EQ(events, "");
}

// A round is read only when it is dealt, so a damaged one that a visit never reaches would pass
// unsaid unless the game is checked as it is built.
TEST_F(Framework, ADamagedValueInARoundNotYetDealtIsTracedWhenTheGameIsBuilt) {
  const char* const puzzles =
      R"(<puzzle level="1" max="4" span="2,4" id="7" name="ann"/>)"
      R"(<puzzle level="2" max="lots" span="2,4" id="star" name="bob"/>)"
      R"(<puzzle level="3" max="6" span="1;3" id="moon" name="6" once="x"/>)"
      R"(<puzzle level="nil" max="5"/>)";
  build({.numbers = {"puzzles/puzzle/once"}}, "", puzzles);
  EXPECT_EQ(item<Probe>("game").dealt, "");
  // The match is exact, so the words in id and name and the level nil must pass untraced.
  EXPECT_THAT(badResources,
              testing::UnorderedElementsAre(HasSubstr(R"(max="lots", which is not a number)"),
                                            HasSubstr(R"(span="1;3", which is not a list of)"),
                                            HasSubstr(R"(once="x", which is not a number)")));
  badResources.clear();
}

TEST_F(Framework, NothingIsJudgedBeforeTheFirstRoundOrDuringAPause) {
  Probe& game = build();
  tap(*image("checkbutton"));
  game.startGame();
  press(at(game.a));
  moveTo({700, 600});
  // The round ends while the first piece is in the hand. The release that follows must not run its
  // onDrop, which would log it, yet the piece has to end up at home.
  game.finishRound();
  release();
  tap(at(game.b));
  tap(*image("checkbutton"));
  wait(500);
  EXPECT_EQ(game.log, "");
  EXPECT_EQ(game.a->position(), game.a->home());
  wait(2000);
  tap(*image("checkbutton"));
  EXPECT_EQ(game.log, "check ");
}

TEST_F(Framework, TheBoardStaysPutWhenAPieceLeavesIt) {
  Probe& game = started();
  const Vec2 other = at(game.b);
  // The piece keeps its distance from the finger: (5, 300) less the grip of (20, 10) gives (-15,
  // 290).
  press(at(game.a) + Vec2{20, 10});
  moveTo({5, 300}, 0, 4);
  EXPECT_EQ(at(game.b), other);
  EXPECT_EQ(at(game.a), (Vec2{-15, 290}));
}

TEST_F(Framework, OnlyThePieceThatWasTakenIsJudgedAlsoWhenTheTouchIsCancelled) {
  Probe& game = started();
  drag({450, 200}, at(game.b));
  press(at(game.a));
  moveTo(at(game.b), 0, 4);
  // A cancelled touch counts as a drop, and the piece dropped is the one taken, although another
  // lies under the finger.
  cancel();
  EXPECT_EQ(game.log, "a ");
}

TEST_F(Framework, APieceCaughtOnItsWayHomeStaysInTheHand) {
  Probe& game = started();
  drag(at(game.a), {300, 100});
  // The drop has called returnHome, and the piece is still on its way. If the press did not stop
  // that move, the second of waiting would carry it off and the last comparison would fail.
  wait(100);
  const Vec2 caught = at(game.a);
  press(caught);
  wait(1000);
  EXPECT_EQ(at(game.a), caught);
}

TEST_F(Framework, ACopyFollowsTheFingerThatMadeItAndTakesNoTouchesOnItsWayOut) {
  started();
  drag({901, 375}, {901, 100});
  const Handle<Piece> copy = find<Piece>();
  EXPECT_EQ(at(copy), (Vec2{901, 100}));
  press(at(copy));
  wait(1000);
  EXPECT_FALSE(copy);
}

TEST_F(Framework, TheCurtainCoversTheGameUntilItsButtonIsPressed) {
  Probe& game = started();
  PlayCurtain& curtain = game.addCurtain();
  EXPECT_EQ(curtain.pDisplayGroup.contentBounds().center(), gStage->center());
  tap(gStage->center());
  int plays = 0;
  // The tap on the first piece must stop at the curtain, as the log shows in the end. The button
  // does not count right after the raise, but the same tap 2200 ms later does.
  curtain.raise([&] { ++plays; });
  tap(at(game.a));
  tap(gStage->center() + Vec2{30, 30});
  EXPECT_EQ(plays, 0);
  wait(2200);
  tap(gStage->center() + Vec2{30, 30});
  tap(at(game.b));
  EXPECT_EQ(plays, 1);
  EXPECT_EQ(game.log, "b ");
}

// Books give spans of time and force that may be empty, reversed or absurd.
TEST(Dealing, DrawsWithinAnySpanAndReadsTimesWithinBounds) {
  Random random(3);
  // A seeded generator makes the draws repeatable. It is a local, so the old pointer must be back
  // before the test ends; the checks in between are of the kind that does not return early.
  Random* const before = std::exchange(gRandom, &random);
  const struct {
    double span;
    int most;
  } cases[] = {{std::nan(""), 1}, {-5, 1}, {0, 1}, {0.5, 1}, {1, 1}, {3.7, 3}, {1e30, 1'000'000}};
  // The limit is the span cut to a whole number, no less than 1 and no more than a million: 3.7
  // allows 1 to 3, while 0.5 and nan allow just 1.
  for (const auto& each : cases) {
    for (int draw = 0; draw < 50; ++draw) {
      const int drawn = drawUpTo(each.span);
      EXPECT_TRUE(drawn >= 1 && drawn <= each.most) << each.span << " gave " << drawn;
    }
  }
  EXPECT_EQ(drawAbove(200, 200), 201);
  gRandom = before;

  const auto item =
      XmlParser::ParseXmlText(R"(<item a="250" b="-40" c="900000" d="soon"/>)")->children().at(0);
  // A time within bounds comes through as it is, -40 is raised to 0 and 900000 lowered to
  // kLongestShowing. A word and a missing attribute both read as 0.
  EXPECT_EQ(readTime(*item, "a"), 250);
  EXPECT_EQ(readTime(*item, "b"), 0);
  EXPECT_EQ(readTime(*item, "c"), kLongestShowing);
  EXPECT_EQ(readTime(*item, "d"), 0);
  EXPECT_EQ(readTime(*item, "e"), 0);
}

}  // namespace
