#include <map>
#include <memory>

#include "support/testgame.h"

namespace {

using Look = std::map<std::string, Vec2>;

Look look(const Board& board) {
  Look seen;
  for (const Seen& thing : board.pictures("memorizesequence/")) seen[thing.name] = thing.at();
  return seen;
}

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

  void forget() { *this = {}; }

  /// Taps the play button and watches the showing; nothing once it is over.
  std::optional<Moves> watch(const Board& board) {
    if (const auto play = board.pictures("playbutton_big"); !play.empty()) {
      forget();
      return Moves{{play[0].at()}};
    }
    const Look now = look(board);
    if (now.empty()) return Moves{};
    if (!after.empty()) {
      if (same(now, after)) return Moves{};
      forget();
    }
    if (starts.empty()) starts = now;
    bool moving = false;
    for (const auto& [name, at] : now) {
      if (distance(at, starts.at(name)) < 1) continue;
      moving = true;
      if (std::ranges::find(order, name) == order.end()) order.push_back(name);
      if (last.contains(name) && distance(at, last.at(name)) < 1) places[name] = at;
    }
    last = now;
    if (order.empty() || moving) return Moves{};
    return std::nullopt;
  }

  Moves drags(const std::vector<std::string>& names) const {
    Moves moves;
    for (const std::string& name : names) moves.push_back({starts.at(name), places.at(name)});
    return moves;
  }

  /// The whole sequence, in order.
  Moves repeat() {
    after = starts;
    for (const std::string& name : order) after[name] = places.at(name);
    return drags(order);
  }
};

GamePlayer memorizeSequence() {
  const auto sight = std::make_shared<Sight>();
  return {.screen = "memory/gamescene4",
          .right =
              [sight](Board& b) {
                auto watching = sight->watch(b);
                return watching ? *watching : sight->repeat();
              },
          .wrong = [sight](Board&) { return sight->drags({sight->order.at(1)}); },
          .answer = {"wrong"},
          .ready = 2300,
          .settling = 500,
          .opening = [sight](Board& b) { return sight->watch(b); }};
}

INSTANTIATE_TEST_SUITE_P(MemorizeSequence, EveryGame, testing::Values(memorizeSequence()),
                         gameName);

}  // namespace
namespace {
class DebugMS : public GameTest {};
TEST_F(DebugMS, Look) {
  begin("memory/gamescene4", 1, 2300);
  tap(*image("playbutton_big"));
  for (int i = 0; i < 30; ++i) {
    std::string s;
    for (const auto& [name, at] : look(board)) s += fmt::format("{}@{:.0f},{:.0f} ", name.substr(0, 5), at.x, at.y);
    fmt::print("{}: {}\n", i * 500, s);
    wait(500);
  }
}
}  // namespace
