/*
 * Plays the coordinates game as a child would and checks its rules. MapWall reads the wall from
 * what the board shows: cell centres become columns and rows, the marks beside them become their
 * names, and the two marks under each waiting object are looked up as a cell. lay turns that
 * reading into drags followed by a press of the check button, and both the shared EveryGame suite
 * and the rule tests use it. A MapWall is a snapshot, so it has to be built again after objects
 * have moved or a new round has been dealt.
 */
#include <set>

#include "support/testgame.h"

namespace {

constexpr char kScreen[] = "direction/placeincoordinates";

/// What names a column or a row: coloured dots, or letters and digits.
std::vector<Seen> marks(const Board& board, std::optional<Rect> area = {}) {
  // Discs come before texts, and without an area the whole board is searched.
  auto seen = board.discs(area);
  const auto texts = board.texts(area);
  seen.insert(seen.end(), texts.begin(), texts.end());
  return seen;
}

/// The map on the wall, and the objects that wait beside it with their two marks.
struct MapWall {
  explicit MapWall(const Board& board) : cells(board.pictures("placeincoordinates/cell")) {
    const Vec2 cell = cells.at(0).box.size();
    // Each coordinate is kept once, by exact comparison, so eight cells in four columns and two
    // rows leave four x values and two y values.
    for (const Seen& one : cells) {
      if (std::ranges::find(columns, one.at().x) == columns.end()) columns.push_back(one.at().x);
      if (std::ranges::find(rows, one.at().y) == rows.end()) rows.push_back(one.at().y);
    }
    // nameAt measures from rows[0], which has to be the top row.
    std::ranges::sort(rows);
    const auto all = marks(board);
    // A column's name must stand more than a quarter of a cell above the centres of the top row,
    // and a row's name as far left of the first column. Across the line it may be off by less than
    // a quarter of the cell's shorter side: with cells of 80 by 60 that is under 15 units. This
    // keeps out the marks of neighbouring lines.
    const auto nameAt = [&](Vec2 place, bool column) {
      for (const Seen& mark : all) {
        const bool beside =
            column ? mark.at().y < rows[0] - cell.y / 4 : mark.at().x < columns[0] - cell.x / 4;
        const float off =
            column ? std::abs(mark.at().x - place.x) : std::abs(mark.at().y - place.y);
        if (beside && off < std::min(cell.x, cell.y) / 4) return mark.name;
      }
      throw std::runtime_error("the player cannot see the name of a column or a row");
    };
    for (const float x : columns) columnNames.push_back(nameAt({x, 0}, true));
    for (const float y : rows) rowNames.push_back(nameAt({0, y}, false));
    // The marks are sought in a strip as wide as the object and 60 units high, right below it. An
    // object that does not show exactly two is left out, as happens to one lying on a cell. The
    // first mark is read as the column and the second as the row.
    for (const Seen& object : board.pictures("placeincoordinates/things/")) {
      const auto labels = marks(board, Rect{object.box.left, object.box.bottom, object.box.right,
                                            object.box.bottom + 60});
      if (labels.size() == 2)
        waiting.emplace_back(object, cellNamed(labels[0].name, labels[1].name));
    }
  }

  // A name that no line bears gives an index one past the end, and at() then throws instead of
  // yielding a wrong cell.
  Vec2 cellNamed(const std::string& column, const std::string& row) const {
    const auto x = std::ranges::find(columnNames, column) - columnNames.begin();
    const auto y = std::ranges::find(rowNames, row) - rowNames.begin();
    return {columns.at(x), rows.at(y)};
  }

  /// A cell that is no object's target.
  Vec2 spareCell() const {
    // Comparing floats exactly works here because every target is put together from the
    // coordinates of the cell centres themselves.
    for (const Seen& cell : cells) {
      if (std::ranges::none_of(waiting,
                               [&](const auto& object) { return object.second == cell.at(); }))
        return cell.at();
    }
    throw std::runtime_error("every cell is someone's target");
  }

  std::vector<Seen> cells;
  std::vector<float> columns;
  std::vector<float> rows;
  std::vector<std::string> columnNames;
  std::vector<std::string> rowNames;
  /// Those whose marks show, with the middle of the cell that the marks name.
  std::vector<std::pair<Seen, Vec2>> waiting;
};

Moves thenCheck(const Board& board, Moves moves) {
  moves.push_back({board.picture("common/check").at()});
  return moves;
}

/// Lays every waiting object on its cell, or only the first, on a cell that is not its own.
Moves lay(const Board& board, bool rightly) {
  // Objects already on a cell hide their marks and so get no move, which lets the same call finish
  // a half-laid round.
  const MapWall wall(board);
  Moves moves;
  for (const auto& [object, target] : wall.waiting) moves.push_back({object.at(), target});
  if (!rightly) {
    const Move first = moves.at(0);
    // The first cell that differs will do, even if it is another object's target, because no other
    // object is laid in this answer.
    const auto other =
        std::ranges::find_if(wall.cells, [&](const Seen& cell) { return cell.at() != first.to; });
    moves = {{first.from, other->at()}};
  }
  return thenCheck(board, moves);
}

const GamePlayer kPlayer{kScreen,
                         [](const Board& board) { return lay(board, true); },
                         [](const Board& board) { return lay(board, false); },
                         {"gamerepeat"}};

INSTANTIATE_TEST_SUITE_P(PlaceInCoordinates, EveryGame, testing::Values(kPlayer), gameName);

class PlaceInCoordinatesRules : public GameTest {
 protected:
  Vec2 positionOf(const std::string& object) const {
    return board.pictures("things/" + object).at(0).at();
  }
};

// One object goes to a cell nobody needs and the other four to their own. After the check only the
// stray may be back at its starting place, showing its marks again.
TEST_F(PlaceInCoordinatesRules, ACheckSendsHomeOnlyWhatLiesOffItsCell) {
  begin(kScreen, 3);
  const MapWall wall(board);
  ASSERT_EQ(wall.waiting.size(), 5u);
  std::set<std::pair<float, float>> targets;
  for (const auto& [object, target] : wall.waiting) targets.emplace(target.x, target.y);
  EXPECT_EQ(targets.size(), 5u) << "no two objects share a cell";
  const auto& [stray, strayTarget] = wall.waiting[0];
  Moves moves{{stray.at(), wall.spareCell()}};
  for (std::size_t i = 1; i < wall.waiting.size(); ++i)
    moves.push_back({wall.waiting[i].first.at(), wall.waiting[i].second});
  make(thenCheck(board, moves));
  EXPECT_EQ(reported("gameKO"), 1);
  const MapWall after(board);
  ASSERT_EQ(after.waiting.size(), 1u);
  EXPECT_EQ(after.waiting[0].first.name, stray.name);
  EXPECT_THAT(after.waiting[0].first.at(), isNear(stray.at()));
  for (std::size_t i = 1; i < wall.waiting.size(); ++i)
    EXPECT_THAT(positionOf(wall.waiting[i].first.name), isNear(wall.waiting[i].second));
  // Only the stray still waits, so this lays one object and checks again.
  make(lay(board, true));
  EXPECT_EQ(reported("gameIterationOK"), 1);
}

// The check button is never pressed here, so a refused drop must not count as a wrong answer.
TEST_F(PlaceInCoordinatesRules, ATakenCellSendsAnObjectHomeAndTakingOneUpFreesItsCell) {
  begin(kScreen, 1);
  const MapWall wall(board);
  const auto& [first, target] = wall.waiting.at(0);
  const Seen second = wall.waiting.at(1).first;
  // The second drop is 20 units off the centre both ways, aimed at the cell that the first object
  // has just taken.
  make({{first.at(), target}, {second.at(), target + Vec2{20, 20}}});
  EXPECT_THAT(positionOf(second.name), isNear(second.at()));
  EXPECT_EQ(MapWall(board).waiting.size(), 1u) << "the one on the cell hides its marks";
  press(target);
  moveTo(target + Vec2{0, 10});
  EXPECT_EQ(MapWall(board).waiting.size(), 2u) << "the one in the hand shows them";
  moveTo(second.at() + Vec2{0, 200}, 0, 4);
  release();
  // Time for the object to travel home before its position is read.
  wait(700);
  EXPECT_THAT(positionOf(first.name), isNear(first.at()));
  // The same cell refused this object before, so its staying there now shows that lifting the
  // first one freed it.
  make({{second.at(), target}});
  EXPECT_THAT(positionOf(second.name), isNear(target));
  EXPECT_EQ(reported("gameKO"), 0);
}

TEST_F(PlaceInCoordinatesRules, EveryRoundDealsTheColoursAnewAndNamesEachLineByOneOfItsOwn) {
  begin(kScreen, 3);
  // Column names followed by row names would spell this string only if the colours were dealt in
  // this very order.
  const std::string listed = "#e8413c#ffd23f#2f7fe0#5cbf4a#ff9a3c#8a4fc9#ff8fc0";
  std::set<std::string> deals;
  for (int round = 0; round < 4; ++round) {
    const MapWall wall(board);
    std::string names;
    for (const auto& name : wall.columnNames) names += name;
    for (const auto& name : wall.rowNames) names += name;
    // Columns and rows share one set, so a colour that named both a column and a row would make it
    // too small.
    std::set<std::string> distinct(wall.columnNames.begin(), wall.columnNames.end());
    distinct.insert(wall.rowNames.begin(), wall.rowNames.end());
    EXPECT_EQ(distinct.size(), wall.columns.size() + wall.rows.size());
    EXPECT_NE(names, listed);
    deals.insert(names);
    make(lay(board, true));
    wait(2600);
  }
  // Chance may repeat a deal, so two different ones among the four rounds are enough.
  EXPECT_GT(deals.size(), 1u);
  // The fourth round reports the game's completion in place of another iteration.
  EXPECT_EQ(reported("gameIterationOK"), 3);
  EXPECT_EQ(reported("gameCompleted"), 1);
}

// Sizes beyond the names at hand are cut to 13 columns and 9 rows. Five objects are asked for each
// time, but the count is held to the cells and pictures there are: one cell gives 1, eight cells
// with six pictures give 5, and two pictures give 2.
TEST_F(PlaceInCoordinatesRules, LettersAndDigitsNameBoardsOfAnySizeThatFitTheirBox) {
  struct Case {
    int columns;
    int rows;
    int pictures;
    const char* columnNames;
    const char* rowNames;
    std::size_t objects;
  };
  for (const auto& [columns, rows, pictures, columnNames, rowNames, objects] :
       {Case{1, 1, 6, "A", "1", 1}, Case{4, 2, 6, "ABCD", "12", 5},
        Case{20, 12, 2, "ABCDEFGHIJKLM", "123456789", 2}}) {
    SCOPED_TRACE(columnNames);
    beginChanged(kScreen, 3, [&](XmlNode& item) {
      for (XmlNode* puzzle : item.listed("puzzles", "puzzle")) puzzle->removeProperty("type");
      setOnPuzzles(item, "columns", columns);
      setOnPuzzles(item, "rows", rows);
      setOnPuzzles(item, "numobjects", 5);
      // Pictures are dropped from the back of the list until the case's number is left.
      XmlNode& list = *item.child("objects");
      while (std::ssize(list.children()) > pictures) list.removeChild(*list.children().back());
    });
    const MapWall wall(board);
    std::string names;
    for (const auto& name : wall.columnNames) names += name;
    EXPECT_EQ(names, columnNames);
    names.clear();
    for (const auto& name : wall.rowNames) names += name;
    EXPECT_EQ(names, rowNames);
    EXPECT_EQ(wall.waiting.size(), objects);

    // Cells and their names together must fill the 560 by 480 box in one direction and not exceed
    // it in the other: a drawing of 560 by 300 gives the larger of 1 and 0.625, which is 1. Marks
    // are gathered from a slightly larger area, so that one sticking out of the box would still be
    // counted.
    Rect drawn = wall.cells.at(0).box;
    for (const Seen& one : wall.cells) drawn = drawn.united(one.box);
    for (const Seen& mark : marks(board, Rect::around(drawn.center(), {600, 520})))
      drawn = drawn.united(mark.box);
    EXPECT_NEAR(std::max(drawn.width() / 560, drawn.height() / 480), 1, 0.01);
    EXPECT_TRUE(win(kPlayer));
  }
  // The first complaint comes from the single cell, the other three from the 20 by 12 board with
  // its two pictures.
  for (const char* traced :
       {R"(numobjects="5", outside 1 to 1)", R"(numobjects="5", outside 1 to 2)",
        R"(columns="20", outside 1 to 13)", R"(rows="12", outside 1 to 9)"})
    expectBadResource(traced);
}

}  // namespace
