/*
 * Plays the domino game from what the board shows: the tiles are split into chain and waiting, the
 * dots of their halves are read, and a drag of a fitting or unfitting tile is made from that. The
 * shared EveryGame suite runs on these moves, and DominoRules checks settings, drop places and dot
 * sizes with the same helpers. Nothing is remembered between calls.
 */
#include <algorithm>

#include "support/testgame.h"

namespace {

/// The tiles of the chain, from its start, and those that wait to be laid.
struct Table {
  std::vector<Seen> chain;
  std::vector<Seen> waiting;
};

Table lookAt(const Board& board) {
  Table table;
  const auto tiles = board.pictures("domino/tile");
  if (tiles.empty()) return table;
  // The chain is the topmost row, so the least y gives its height; min needs at least one tile,
  // hence the return above. With rows at 200 and 600, a tile at 205 is still chain.
  const float chainY =
      std::ranges::min(tiles, {}, [](const Seen& tile) { return tile.at().y; }).at().y;
  for (const Seen& tile : tiles)
    (std::abs(tile.at().y - chainY) < 10 ? table.chain : table.waiting).push_back(tile);
  return table;
}

/// How many dots a half of a tile shows.
int dotsOn(const Board& board, const Seen& tile, bool rightHalf) {
  const Rect& box = tile.box;
  const float middle = box.center().x;
  const Rect half = rightHalf ? Rect{middle, box.top, box.right, box.bottom}
                              : Rect{box.left, box.top, middle, box.bottom};
  // The search also finds the tile's own picture, which is passed over; a half with no dots
  // picture counts as 0.
  for (const Seen& dots : board.pictures("domino/", half)) {
    if (dots.name != "tile") return dots.number();
  }
  return 0;
}

/// A waiting tile that goes on from the end of the chain, or one that does not.
std::optional<Seen> waitingTile(const Board& board, bool fitting) {
  const Table table = lookAt(board);
  if (table.chain.empty()) return {};
  const int end = dotsOn(board, table.chain.back(), true);
  for (const Seen& tile : table.waiting) {
    // With `fitting` false the choice turns round: after an end of 3, a tile starting with 3 is
    // passed over and one starting with 2 taken.
    if ((dotsOn(board, tile, false) == end) == fitting) return tile;
  }
  return {};
}

/// Lays a tile just after the last one of the chain.
Moves layTile(const Board& board, bool fitting) {
  const auto tile = waitingTile(board, fitting);
  if (!tile) return {};
  const Seen last = lookAt(board).chain.back();
  return {{tile->at(), last.at() + Vec2{last.box.width(), 0}}};
}

const GamePlayer kPlayer = {"maths/domino",
                            [](const Board& b) { return layTile(b, true); },
                            [](const Board& b) { return layTile(b, false); },
                            {"snap"}};

INSTANTIATE_TEST_SUITE_P(Domino, EveryGame, testing::Values(kPlayer), gameName);

class DominoRules : public GameTest {
 protected:
  Table table() const { return lookAt(board); }

  /// Where the next tile of the chain goes; the chain must have two tiles.
  Vec2 nextSlot() const {
    // Steps on by the distance between the last two: middles at x 300 and 530 give 760.
    const auto chain = table().chain;
    return chain.back().at() + (chain.back().at() - chain[chain.size() - 2].at());
  }
};

// The 99 is brought down to 4 of the five tiles, so one move remains and wins the round.
TEST_F(DominoRules, WithEveryTileLaidAtTheStartTheLastIsLeftToTheChild) {
  beginChanged("maths/domino", 3, [](XmlNode& item) { setOnPuzzles(item, "placed", 99); });
  EXPECT_EQ(table().chain.size(), 4u);
  EXPECT_EQ(table().waiting.size(), 1u);
  make(layTile(board, true));
  EXPECT_EQ(reported("gameIterationOK"), 1);
  expectBadResource(R"(placed="99", outside 1 to 4)");
}

// Four waiting tiles need four different left halves, 0 to 3, which a max of 1 cannot give, so it
// becomes 3.
TEST_F(DominoRules, TooFewDotsAreRaisedSoThatEveryJointDiffers) {
  beginChanged("maths/domino", 3, [](XmlNode& item) {
    setOnPuzzles(item, "max", 1);
    setOnPuzzles(item, "placed", 1);
  });
  for (int round = 1; round <= 3; ++round) {
    std::vector<int> joints;
    for (const Seen& tile : table().waiting) joints.push_back(dotsOn(board, tile, false));
    std::ranges::sort(joints);
    EXPECT_THAT(joints, ElementsAre(0, 1, 2, 3));
    while (reported("gameIterationOK") < round && !table().waiting.empty())
      make(layTile(board, true));
    wait(2600);
  }
  expectBadResource(R"(max="1", outside 3 to)");
}

// A drop 101 below the next slot, or a whole slot beyond it, is not judged; one 99 below is, and
// its tile ends in the slot itself.
TEST_F(DominoRules, OnlyTheNextSlotJudgesATile) {
  begin("maths/domino", 2);
  const Vec2 next = nextSlot();
  const Vec2 later = next + (next - table().chain.back().at());
  const Drop drops[] = {
      {true, next + Vec2{0, 101}},
      {true, later},
      {false, next, 0, 1, "snap"},
      {true, next + Vec2{0, 99}, 1, 1, "gameok"},
  };
  std::size_t waiting = table().waiting.size();
  expectAnswers(
      drops, [&](bool fitting) { return waitingTile(board, fitting)->at(); },
      [&](const Drop& drop) {
        waiting -= drop.right;
        EXPECT_EQ(table().waiting.size(), waiting);
      });
  EXPECT_THAT(table().chain.back().at(), isNear(next));
}

TEST_F(DominoRules, DotsAreDrawnSmallerAtTheFirstLevel) {
  // A scale of 0.9 gives a ratio near 0.396 and 1 gives 0.441, so the tolerance of 0.01 tells them
  // apart.
  for (const auto& [level, scale] : {std::pair{1, 0.9f}, {2, 1.f}, {3, 1.f}}) {
    begin("maths/domino", level);
    const Seen tile = table().chain.at(0);
    auto dots = board.pictures("domino/");
    std::erase_if(dots, [](const Seen& one) { return one.name == "tile"; });
    ASSERT_FALSE(dots.empty());
    // A tile is 286 units wide and its dots 126, both drawn at 0.8.
    EXPECT_NEAR(dots[0].box.width() / tile.box.width(), scale * 126 / 286, 0.01) << level;
  }
}

}  // namespace
