/*
 * Plays the mirror-image game from what is seen on the board and checks its dealing, its cells and
 * its check button. A Table is read from the pictures at one moment, and the player functions turn
 * it into moves: two points make a drag, one point a tap, and the last move taps the check button.
 * A Table does not follow later moves. The tests therefore keep an early one to know where objects
 * were dealt, and read a new one to see what is left to match.
 */
#include <set>

#include "core/booksystem/scenegames/gameevents.h"
#include "support/testgame.h"

namespace {

constexpr char kScreen[] = "direction/matchsymmetricobjects";
constexpr char kObject[] = "matchsymmetricobjects/object";

/// What the child sees of a round: the cells in rows, and the objects that are not in a cell.
struct Table {
  /// Each row's left cell and right cell, from the top.
  std::vector<std::pair<Seen, Seen>> rows;
  /// Those of them that hold nothing.
  std::vector<std::pair<Seen, Seen>> freeRows;
  std::vector<Seen> left;
  std::vector<Seen> right;
  Vec2 check;

  explicit Table(const Board& board) : check(board.picture("common/check").at()) {
    const auto cells = board.pictures("matchsymmetricobjects/cell");
    // The left column comes first in the list and the right one after it, so with six cells row 0
    // is made of cells 0 and 3.
    const std::size_t half = cells.size() / 2;
    const auto objects = board.pictures(kObject);
    const auto holds = [&](const Seen& cell) {
      return std::ranges::any_of(objects,
                                 [&](const Seen& one) { return cell.box.contains(one.at()); });
    };
    for (std::size_t row = 0; row < half; ++row) {
      rows.emplace_back(cells[row], cells[half + row]);
      if (!holds(cells[row]) && !holds(cells[half + row])) freeRows.push_back(rows.back());
    }
    // The first cell is in the left column and the last in the right, so their mean x parts the
    // sides: with cells at 400 and 600, an object at 300 counts as left. Objects whose centre is
    // in a cell belong to neither list.
    const float middle = (cells.front().at().x + cells.back().at().x) / 2;
    for (const Seen& object : objects) {
      const bool inACell = std::ranges::any_of(
          cells, [&](const Seen& cell) { return cell.box.contains(object.at()); });
      if (!inACell) (object.at().x < middle ? left : right).push_back(object);
    }
  }

  /// The object on the right that is the mirror image of one on the left.
  std::optional<Seen> mirrorOf(const Seen& object) const {
    // The same picture facing the same way is no match; the name must agree and the mirroring
    // differ.
    const auto found = std::ranges::find_if(right, [&](const Seen& other) {
      return other.name == object.name && other.mirrored != object.mirrored;
    });
    return found == right.end() ? std::nullopt : std::optional(*found);
  }

  int pairs() const {
    return static_cast<int>(
        std::ranges::count_if(left, [this](const Seen& one) { return mirrorOf(one).has_value(); }));
  }
};

Moves intoRow(const std::pair<Seen, Seen>& row, const Seen& left, const Seen& right) {
  return {{left.at(), row.first.at()}, {right.at(), row.second.at()}};
}

Moves matchAll(const Board& board) {
  // Reads the board afresh, so pairs already in cells are left alone and the rest go into the free
  // rows. This lets it finish a round after a failed check as well as play one from the start.
  const Table table(board);
  Moves moves;
  auto row = table.freeRows.begin();
  for (const Seen& object : table.left) {
    const auto mirror = table.mirrorOf(object);
    // An object without a mirror image uses up no row. With five objects and one solution this
    // gives two drags and the check.
    if (!mirror || row == table.freeRows.end()) continue;
    const Moves pair = intoRow(*row++, object, *mirror);
    moves.insert(moves.end(), pair.begin(), pair.end());
  }
  moves.push_back({table.check});
  return moves;
}

/// Lays an object beside one that is not its mirror image, and checks.
Moves mismatch(const Board& board) {
  const Table table(board);
  const Seen& object = table.left.at(0);
  // Either a different picture or the same one facing the same way will do. The right side must
  // hold at least one such object, and the top row must be empty.
  const auto other = std::ranges::find_if(table.right, [&](const Seen& one) {
    return one.name != object.name || one.mirrored == object.mirrored;
  });
  Moves moves = intoRow(table.rows.at(0), object, *other);
  moves.push_back({table.check});
  return moves;
}

const GamePlayer kPlayer{kScreen, matchAll, mismatch, {"gamerepeat"}};

INSTANTIATE_TEST_SUITE_P(MatchSymmetricObjects, EveryGame, testing::Values(kPlayer), gameName);

class MatchSymmetricObjectsRules : public GameTest {
 protected:
  /// Plays the scene at level 3, with every puzzle of that level changed first.
  void beginWith(int objects, int solutions, int rounds = 5) {
    beginChanged(kScreen, 3, [&](XmlNode& item) {
      item.addProperty("iterations", rounds);
      for (XmlNode* puzzle : item.listed("puzzles", "puzzle")) {
        puzzle->addProperty("numobjects", objects);
        puzzle->addProperty("numsolutions", solutions);
      }
    });
  }

  int objectsAt(Vec2 place) const {
    // Counts the objects in a square of 40 by 40 around the place, so one that has moved off to a
    // cell or gone home no longer counts here.
    return static_cast<int>(board.pictures(kObject, Rect::around(place, {40, 40})).size());
  }
};

TEST_F(MatchSymmetricObjectsRules, OnlyTheDealtPairsAreMirrorImagesOfEachOther) {
  for (const auto& [objects, solutions] : {std::pair(5, 1), std::pair(4, 4)}) {
    SCOPED_TRACE(objects);
    // Both extremes are dealt: one pair among five objects a side, and four objects a side that
    // all have a partner.
    beginWith(objects, solutions, 6);
    for (int round = 1; round <= 6; ++round) {
      const Table table(board);
      EXPECT_EQ(std::ssize(table.left), objects);
      EXPECT_EQ(std::ssize(table.right), objects);
      EXPECT_EQ(std::ssize(table.rows), solutions);
      EXPECT_EQ(table.pairs(), solutions);
      std::set<std::string> shown;
      for (const Seen& object : table.left) shown.insert(object.name);
      EXPECT_EQ(std::ssize(shown), objects);
      make(matchAll(board));
      // The sixth and last round is reported as completed and not as solved, so the count stays at
      // 5.
      EXPECT_EQ(reported(game_events::kRoundSolved), std::min(round, 5));
      wait(2500);
    }
    EXPECT_EQ(reported(game_events::kCompleted), 1);
    EXPECT_EQ(reported(game_events::kWrong), 0);
  }
}

// Two of one picture on one side, facing apart, look like a pair that no cell takes.
TEST_F(MatchSymmetricObjectsRules, NoPictureShowsTwiceOnOneSide) {
  beginEverywhere(kPlayer, "matchsymmetricobjects", [&](int) {
    // Runs until the game completes, whatever its number of rounds; the bound of 8 ends the loop
    // if it never does.
    for (int round = 1; reported(game_events::kCompleted) == 0 && round <= 8; ++round) {
      const Table table(board);
      for (const auto* side : {&table.left, &table.right}) {
        std::set<std::string> shown;
        for (const Seen& object : *side) shown.insert(object.name);
        EXPECT_EQ(shown.size(), side->size()) << "round " << round;
      }
      make(matchAll(board));
      wait(2500);
    }
    EXPECT_EQ(reported(game_events::kCompleted), 1);
  });
}

TEST_F(MatchSymmetricObjectsRules,
       AnObjectGoesOnlyIntoTheNearestCellAndOnlyIfItIsFreeAndOnItsSide) {
  beginWith(4, 2);
  const Table table(board);
  const auto top = table.rows.at(0);
  // The two rows are kept apart by name because the moves below play them against each other: the
  // top left cell is filled first, while the bottom one stays free.
  const auto bottom = table.rows.at(1);
  const Seen first = table.left.at(0);
  const Seen second = table.left.at(1);
  make({{first.at(), top.first.at()}});
  EXPECT_EQ(objectsAt(top.first.at()), 1);
  EXPECT_EQ(played("snap"), 1);
  // Nearer to the full cell than to the free one below it.
  make({{second.at(), top.first.at() + Vec2{0, 60}}, {table.right.at(0).at(), bottom.first.at()}});
  // Both drops are refused and the objects are back where they were dealt: the first was nearest
  // to a full cell, the second came from the right side to a left cell.
  EXPECT_EQ(objectsAt(second.at()), 1);
  EXPECT_EQ(objectsAt(table.right.at(0).at()), 1);
  // Taking an object out of its cell frees the cell at once.
  make({{top.first.at(), bottom.first.at()}, {second.at(), top.first.at()}});
  EXPECT_EQ(objectsAt(bottom.first.at()), 1);
  EXPECT_EQ(objectsAt(top.first.at()), 1);
  // One snap from the first drop and two from the last moves; the refused drops made none.
  EXPECT_EQ(played("snap"), 3);
  EXPECT_EQ(reported(game_events::kWrong), 0);
}

TEST_F(MatchSymmetricObjectsRules, ACheckKeepsTheRightPairsAndSendsEveryOtherObjectHome) {
  beginWith(5, 3);
  const Table table(board);
  std::vector<std::pair<Seen, Seen>> pairs;
  for (const Seen& object : table.left) {
    if (const auto mirror = table.mirrorOf(object)) pairs.emplace_back(object, *mirror);
  }
  ASSERT_EQ(pairs.size(), 3u);
  // Row 0 gets a true pair, row 1 the left half of the second pair with the right half of the
  // third, and row 2 the left half of the third alone.
  Moves moves = intoRow(table.rows[0], pairs[0].first, pairs[0].second);
  // A wrong pair, and a pair of which only one half is there.
  const Moves wrongPair = intoRow(table.rows[1], pairs[1].first, pairs[2].second);
  moves.insert(moves.end(), wrongPair.begin(), wrongPair.end());
  moves.push_back({pairs[2].first.at(), table.rows[2].first.at()});
  moves.push_back({table.check});
  make(moves);
  // Two rows are wrong, but one check gives one report and one sound.
  EXPECT_EQ(reported(game_events::kWrong), 1);
  EXPECT_EQ(played("gamerepeat"), 1);
  EXPECT_EQ(objectsAt(table.rows[0].first.at()) + objectsAt(table.rows[0].second.at()), 2);
  for (const Seen& home : {pairs[1].first, pairs[2].second, pairs[2].first})
    EXPECT_EQ(objectsAt(home.at()), 1) << home.name;
  for (std::size_t row : {1, 2})
    EXPECT_EQ(objectsAt(table.rows[row].first.at()) + objectsAt(table.rows[row].second.at()), 0);

  // Once solved, the board is still until the next round.
  make(matchAll(board));
  // The new reading found the two pairs that were sent home and put them into the rows freed by
  // the check, beside the pair that had stayed.
  EXPECT_EQ(reported(game_events::kRoundSolved), 1);
  const Seen resting = board.pictures(kObject).at(0);
  // Neither dragging an object 200 down nor another check may have an effect now, so the counts
  // below stay as they were.
  make({{resting.at(), resting.at() + Vec2{0, 200}}, {table.check}});
  EXPECT_EQ(objectsAt(resting.at()), 1);
  EXPECT_EQ(played("completed"), 1);
  EXPECT_EQ(reported(game_events::kWrong), 1);
}

}  // namespace
