#include <map>
#include <memory>

#include "support/testgame.h"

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

GamePlayer memorizePositions() {
  const auto sight = std::make_shared<Sight>();
  return {.screen = "memory/gamescene3",
          .right =
              [sight](Board& b) {
                auto watching = sight->watch(b);
                return watching ? *watching : sight->placeAll(b);
              },
          .wrong =
              [sight](Board& b) {
                // Onto the marker of another thing: all markers look alike.
                const auto all = things(b);
                return Moves{{all.at(0).at(), sight->spots.at(all.at(1).name)}};
              },
          .answer = {"wrong"},
          .ready = 2300,
          .opening = [sight](Board& b) { return sight->watch(b); }};
}

INSTANTIATE_TEST_SUITE_P(MemorizePositions, EveryGame, testing::Values(memorizePositions()),
                         gameName);

}  // namespace
