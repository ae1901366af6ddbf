#include <map>
#include <memory>

#include "core/booksystem/scenegames/gameevents.h"
#include "support/bookplayers.h"

namespace {

std::vector<Seen> things(const Board& board) {
  auto all = board.pictures("memorizepositions/");
  std::erase_if(all, [](const Seen& one) { return one.name == "spot"; });
  return all;
}

/// What the player has seen of the round: where each thing stood still while it was shown.
struct Sight {
  std::map<std::string, Vec2> lastSeen;
  std::map<std::string, Vec2> spots;

  /// Taps the play button and watches the showing; nothing once the markers are out.
  std::optional<Moves> watch(const Board& board) {
    if (const auto play = board.pictures("playbutton_big"); !play.empty())
      return Moves{{play[0].at()}};
    if (!board.pictures("memorizepositions/spot").empty()) return std::nullopt;
    for (const Seen& thing : things(board)) {
      const auto seen = lastSeen.find(thing.name);
      if (seen != lastSeen.end() && distance(seen->second, thing.at()) < 1)
        spots[thing.name] = thing.at();
      lastSeen[thing.name] = thing.at();
    }
    return Moves{};
  }

  /// Each thing that is not on its spot yet, from the row to that spot.
  Moves placeAll(const Board& board) const {
    Moves moves;
    for (const Seen& thing : things(board)) {
      const Vec2 spot = spots.at(thing.name);
      if (distance(thing.at(), spot) > 20) moves.push_back({thing.at(), spot});
    }
    return moves;
  }
};

GamePlayer memorizePositions(const std::shared_ptr<Sight>& sight = std::make_shared<Sight>()) {
  return {.screen = "memory/gamescene3",
          .right =
              [sight](Board& b) {
                auto watching = sight->watch(b);
                return watching ? *watching : sight->placeAll(b);
              },
          .wrong =
              [sight](Board& b) {
                if (auto watching = sight->watch(b)) return *watching;
                // Onto the marker of another thing: all markers look alike.
                const auto all = things(b);
                return Moves{{all.at(0).at(), sight->spots.at(all.at(1).name)}};
              },
          .answer = {"wrong"},
          .ready = 2300};
}

INSTANTIATE_TEST_SUITE_P(MemorizePositions, EveryGame, testing::Values(memorizePositions()),
                         gameName);

class MemorizePositionsRules : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    sight = std::make_shared<Sight>();
    player = memorizePositions(sight);
  }

  /// Presses play, and watches until the things stand in the row.
  void watch() {
    playWhile([this](Board& b) { return sight->watch(b); });
  }

  Vec2 at(const std::string& name) const { return board.pictures(name).at(0).at(); }

  std::shared_ptr<Sight> sight;
  GamePlayer player;
};

TEST_F(MemorizePositionsRules, AThingGoesOnlyOnTheMarkerOfItsOwnSpotFromNearerThanAHundred) {
  begin(player, 1);
  watch();
  const auto all = things(board);
  const std::string mine = all.at(0).name;
  const std::string other = all.at(1).name;
  const Vec2 spot = sight->spots.at(mine);
  const Drop drops[] = {
      {.rightPiece = true, .to = spot + Vec2{0, 100}, .wrong = 1, .sound = "wrong"},
      {.rightPiece = false, .to = spot, .wrong = 2, .sound = "wrong"},
      {.rightPiece = true, .to = spot + Vec2{0, 99.9f}, .right = 1, .wrong = 2, .sound = "snap"},
  };
  expectAnswers(drops, [&](bool right) { return at(right ? mine : other); });
  EXPECT_EQ(at(mine), spot);
  EXPECT_EQ(at(other), all[1].at());
}

TEST_F(MemorizePositionsRules, NothingMovesWhileShownNorOnceOnItsSpot) {
  begin(player, 1);
  tap(*image("playbutton_big"));
  wait(800);
  const auto shown = things(board);
  make({{shown.at(0).at(), Vec2{640, 700}}});
  EXPECT_EQ(at(shown[0].name), shown[0].at());
  watch();
  const auto row = things(board);
  make({{row.at(0).at(), sight->spots.at(row[0].name)}});
  // Placed, it stays; the other can still be moved, and ends the round.
  const Vec2 placed = at(row[0].name);
  make({{placed, row[0].at()}});
  EXPECT_EQ(at(row[0].name), placed);
  make({{row.at(1).at(), sight->spots.at(row[1].name)}});
  EXPECT_EQ(reported(game_events::kRoundSolved), 1);
  make({{at(row[1].name), row[1].at()}});
  EXPECT_EQ(at(row[1].name), sight->spots.at(row[1].name));
  EXPECT_EQ(reported(game_events::kRight), 2);
  EXPECT_EQ(reported(game_events::kWrong), 0);
}

TEST_F(MemorizePositionsRules, ALoneThingHasTheMiddleOfTheRow) {
  beginChanged(player.screen, 1, [](XmlNode& item) { setOnPuzzles(item, "numitems", 1); });
  const Vec2 middle = board.picture("playbutton_big").at();
  watch();
  ASSERT_EQ(things(board).size(), 1u);
  // The row lies 265 below the middle of the board.
  EXPECT_LT(distance(things(board)[0].at(), middle + Vec2{0, 265}), 1);
}

}  // namespace

GamePlayer memorizePositionsPlayer() { return memorizePositions(); }
