/*
 * Plays a memory game in which things leave their places one after another and the player must
 * repeat it. A Sight is fed the board again and again: it notes the starting places, the order of
 * leaving and where each thing rested, and says when the showing is over. Only then can it turn
 * these notes into drags. The right and wrong players share one Sight, and the fixture keeps its
 * own so that tests can read the order and the places.
 */
#include <map>
#include <memory>

#include "core/booksystem/scenegames/gameevents.h"
#include "support/bookplayers.h"

namespace {

using Look = std::map<std::string, Vec2>;

// Keyed by name, so this relies on no two things on the board sharing one.
Look look(const Board& board) {
  Look seen;
  for (const Seen& thing : board.pictures("memorizesequence/")) seen[thing.name] = thing.at();
  return seen;
}

// Equal sizes and each name of one found in the other mean the same things, and each may lie less
// than 2 from its double.
bool same(const Look& a, const Look& b) {
  return a.size() == b.size() && std::ranges::all_of(a, [&](const auto& one) {
           return b.contains(one.first) && distance(one.second, b.at(one.first)) < 2;
         });
}

/// What the player has seen of the round: where things started, in what order they left, and
/// where each came to rest.
struct Sight {
  Look starts;
  Look last;
  Look places;
  std::vector<std::string> order;
  /// The board as the last moves leave it, until the next round shows.
  Look after;

  // Clears the expected board too, so the next look counts as the first of a round.
  void forget() { *this = {}; }

  /// Taps the play button and watches the showing; nothing once it is over.
  std::optional<Moves> watch(const Board& board) {
    if (const auto play = board.pictures("playbutton_big"); !play.empty()) {
      forget();
      return Moves{{play[0].at()}};
    }
    const Look now = look(board);
    // Empty moves mean "keep watching", while no value at all means that the showing is over; the
    // two must not be mixed up.
    if (now.empty()) return Moves{};
    // After a full answer the old round may still be in view. As long as the board looks as the
    // answer left it there is nothing to learn, and the first difference starts new notes.
    if (!after.empty()) {
      if (same(now, after)) return Moves{};
      forget();
    }
    if (starts.empty()) starts = now;
    bool moving = false;
    for (const auto& [name, at] : now) {
      // Each name must have been there at the first look, as at throws for one that was not.
      if (distance(at, starts.at(name)) < 1) continue;
      moving = true;
      if (std::ranges::find(order, name) == order.end()) order.push_back(name);
      // A thing away from its start that has not moved since the last look is at rest, and there
      // is its place. On the way back it differs from look to look, so the place stays as noted.
      if (last.contains(name) && distance(at, last.at(name)) < 1) places[name] = at;
    }
    last = now;
    // Over once something has left and all are back at their starts. Without the test for an empty
    // order, the very first look would already count as the end.
    if (order.empty() || moving) return Moves{};
    return std::nullopt;
  }

  // Needs a finished showing: a name whose resting place was never seen makes at throw.
  Moves drags(const std::vector<std::string>& names) const {
    Moves moves;
    for (const std::string& name : names) moves.push_back({starts.at(name), places.at(name)});
    return moves;
  }

  /// The whole sequence, in order.
  Moves repeat() {
    // Noted before the drags are made: the things of the sequence on their places and the others
    // at their starts. A wrong drag sets nothing here, so the notes stay valid for another try.
    after = starts;
    for (const std::string& name : order) after[name] = places.at(name);
    return drags(order);
  }
};

// Both functions hold the same Sight, also in copies of the player. A call without an argument
// makes a new one.
GamePlayer memorizeSequence(const std::shared_ptr<Sight>& sight = std::make_shared<Sight>()) {
  return {.screen = "memory/gamescene4",
          .right =
              [sight](Board& b) {
                auto watching = sight->watch(b);
                return watching ? *watching : sight->repeat();
              },
          .wrong =
              [sight](Board& b) {
                auto watching = sight->watch(b);
                // The second thing goes to its own place, but out of turn. This needs a sequence
                // of at least two.
                return watching ? *watching : sight->drags({sight->order.at(1)});
              },
          .answer = {"wrong"},
          .ready = 2300,
          .settling = 500,
          .turns = 90};
}

INSTANTIATE_TEST_SUITE_P(MemorizeSequence, EveryGame, testing::Values(memorizeSequence()),
                         gameName);

class MemorizeSequenceRules : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Made anew for each test and handed to the player, so what the player notes can be read here.
    sight = std::make_shared<Sight>();
    player = memorizeSequence(sight);
  }

  /// Presses play, or not, and watches until the showing is over.
  void watch() {
    playWhile([this](Board& b) { return sight->watch(b); }, player.settling);
  }

  Vec2 at(const std::string& name) const { return look(board).at(name); }
  Vec2 place(int n) const { return sight->places.at(sight->order.at(n)); }

  std::shared_ptr<Sight> sight;
  GamePlayer player;
};

TEST_F(MemorizeSequenceRules, TheChildSeesTheWholeBoardAMomentBeforeTheFirstThingSetsOff) {
  for (const int level : {1, 2, 3}) {
    SCOPED_TRACE(level);
    launch();
    begin(player.screen, level);
    tap(board.picture("playbutton_big").at());
    std::optional<Milliseconds> wholeAt;
    Look whole;
    Milliseconds movedAt = 0;
    for (Milliseconds spent = 0; spent < 10'000 && movedAt == 0; spent += kStepTime) {
      step();
      const auto things = images("memorizesequence/");
      // A check over no things at all would be true, so an empty board is ruled out first.
      if (!wholeAt && !things.empty() && std::ranges::all_of(things, [](const Image* image) {
            return seenAlpha(*image) > 0.99f;
          })) {
        wholeAt = gClock->now();
        whole = look(board);
      }
      // The comparison allows for less than 2, so setting off is noticed with the first step that
      // goes at least that far.
      if (wholeAt && !same(look(board), whole)) movedAt = gClock->now();
    }
    ASSERT_TRUE(wholeAt) << "the board never showed whole";
    ASSERT_GT(movedAt, 0) << "nothing set off";
    EXPECT_GE(movedAt - *wholeAt, 900);
  }
}

TEST_F(MemorizeSequenceRules, OnlyTheNextThingOnItsPlaceCounts) {
  begin(player, 2);
  watch();
  ASSERT_EQ(sight->order.size(), 3u);
  // The counts add up from drop to drop. A distance of 101 is refused and exactly 100 is accepted;
  // in between, the second thing is refused on its own place because it is not its turn.
  const Drop drops[] = {
      {.rightPiece = true, .to = place(0) + Vec2{0, 101}, .wrong = 1, .sound = "wrong"},
      {.rightPiece = false, .to = place(1), .wrong = 2, .sound = "wrong"},
      {.rightPiece = true, .to = place(0) + Vec2{0, 100}, .right = 1, .wrong = 2, .sound = "snap"},
  };
  expectAnswers(drops, [&](bool right) { return at(sight->order.at(right ? 0 : 1)); });
  // Dropped 100 away, the thing has been drawn onto its place, while the refused one is back at
  // its start.
  EXPECT_LT(distance(at(sight->order[0]), place(0)), 1);
  EXPECT_LT(distance(at(sight->order[1]), sight->starts.at(sight->order[1])), 1);
}

TEST_F(MemorizeSequenceRules, TheClueSendsAllBackAndTheSequenceBeginsAgain) {
  begin(player, 2);
  watch();
  const Vec2 clue = board.picture("resetbutton").at();
  make({{at(sight->order[0]), place(0)}});
  EXPECT_EQ(reported(game_events::kRight), 1);
  make({{clue}});
  // Back at the start, and shown again from there.
  EXPECT_LT(distance(at(sight->order[0]), sight->starts.at(sight->order[0])), 1);
  const auto before = sight->order;
  // With the old notes and all things at their starts, watch would call the showing over at once
  // and see nothing of the second one.
  sight->forget();
  watch();
  EXPECT_EQ(sight->order, before);
  // The first thing had been placed before the clue. That this one is now wrong shows that the
  // sequence counts from the beginning again.
  make({{at(sight->order[1]), place(1)}});
  EXPECT_EQ(reported(game_events::kWrong), 1);
  make(sight->repeat());
  // One before the clue and three from the whole sequence.
  EXPECT_EQ(reported(game_events::kRight), 4);
  EXPECT_EQ(reported(game_events::kRoundSolved), 1);
  // The round is won: the clue moves nothing.
  const Look won = look(board);
  make({{clue}});
  EXPECT_TRUE(same(look(board), won));
}

TEST_F(MemorizeSequenceRules, ThingsOutsideTheSequenceStayPut) {
  begin(player, 1);
  watch();
  // Of two, the first to go is always the one on the second starting place, to the right.
  ASSERT_EQ(sight->order.size(), 2u);
  EXPECT_GT(sight->starts.at(sight->order[0]).x, sight->starts.at(sight->order[1]).x);
  for (const auto& [name, start] : look(board)) {
    if (std::ranges::find(sight->order, name) != sight->order.end()) continue;
    // The target is the place where the first thing would be accepted, so only the choice of thing
    // can be the reason that nothing happens.
    make({{start, place(0)}});
    EXPECT_EQ(at(name), start) << name;
  }
  EXPECT_THAT(events, IsEmpty());
}

TEST_F(MemorizeSequenceRules, ASequenceIsNoLongerThanItsStartingPlaces) {
  beginChanged(player.screen, 1, [](XmlNode& item) { setOnPuzzles(item, "numitems", 9); });
  watch();
  // Nine are asked for, but the sequence is cut to four and the number is reported as bad data.
  EXPECT_EQ(sight->order.size(), 4u);
  expectBadResource(R"(numitems="9", outside 1 to 4)");
}

TEST_F(MemorizeSequenceRules, TheFrontLayerStaysAboveTheThingsButNotTheOneInHand) {
  beginChanged(player.screen, 1, [](XmlNode& item) {
    auto& front = item.addChild(XmlNode::newNode("frontlayer"));
    // A picture from another game's folder, so that the front layer is not itself taken for one of
    // the things.
    front.setValue("memorizepositions/spot.png");
    for (const auto& [name, value] :
         {std::pair{"left", 666}, {"top", 745}, {"width", 900}, {"height", 120}})
      front.addProperty(name, value);
  });
  watch();
  const auto onTop = [this] {
    const auto drawn = images("");
    const auto front = std::ranges::find_if(
        drawn, [](const Image* image) { return image->fileName().ends_with("spot.png"); });
    // Looks at what is listed from the front layer onwards; a thing found there lies above it.
    return std::ranges::none_of(front, drawn.end(), [](const Image* image) {
      return image->fileName().find("memorizesequence/") != std::string::npos;
    });
  };
  EXPECT_TRUE(onTop());
  press(at(sight->order[0]));
  moveTo(place(0), 0, 4);
  // This also proves that the front layer was found, since without it the check above would be
  // true at all times.
  EXPECT_FALSE(onTop());
  release();
  EXPECT_TRUE(onTop());
}

}  // namespace

// Each call gives a player with a Sight of its own, so no notes pass from one user to another.
GamePlayer memorizeSequencePlayer() { return memorizeSequence(); }
