#include "core/booksystem/scenegames/gameevents.h"
#include "support/testgame.h"

namespace {

constexpr char kScreen[] = "direction/simetrycolordots";
constexpr char kDot[] = "simetrycolordots/dot";

/// Pictures of a grid, row by row from the top, each row from the left.
std::vector<std::vector<Seen>> inRows(std::vector<Seen> seen) {
  std::ranges::sort(seen, {}, [](const Seen& one) { return std::pair(one.at().y, one.at().x); });
  std::vector<std::vector<Seen>> rows;
  for (const Seen& one : seen) {
    if (rows.empty() || one.at().y - rows.back().front().at().y > one.box.height() / 2)
      rows.emplace_back();
    rows.back().push_back(one);
  }
  for (auto& row : rows) std::ranges::sort(row, {}, [](const Seen& one) { return one.at().x; });
  return rows;
}

/// What the child sees: the coloured grid, the white one, the palette below them, and the copies
/// that lie on white dots.
struct Lamps {
  std::vector<std::vector<Seen>> example;
  std::vector<std::vector<Seen>> white;
  std::vector<Seen> palette;
  std::vector<Seen> copies;
  Vec2 check;

  explicit Lamps(const Board& board)
      : white(inRows(board.pictures("simetrycolordots/whitedot"))),
        check(board.picture("common/check").at()) {
    const Rect whiteGrid{white.front().front().box.left, white.front().front().box.top,
                         white.back().back().box.right, white.back().back().box.bottom};
    std::vector<Seen> left;
    for (const Seen& dot : board.pictures(kDot)) {
      if (dot.at().y > whiteGrid.bottom) {
        palette.push_back(dot);
      } else if (whiteGrid.contains(dot.at())) {
        copies.push_back(dot);
      } else {
        left.push_back(dot);
      }
    }
    example = inRows(left);
  }

  /// The colour that the white dot in that row and column wants: that of its mirror image.
  const std::string& wanted(std::size_t row, std::size_t column) const {
    return example.at(row).at(example[row].size() - 1 - column).name;
  }
  std::optional<Seen> copyOn(const Seen& whiteDot) const {
    const auto found = std::ranges::find_if(
        copies, [&](const Seen& copy) { return whiteDot.box.contains(copy.at()); });
    return found == copies.end() ? std::nullopt : std::optional(*found);
  }
  Seen paletteDot(const std::string& colour, bool is = true) const {
    return *std::ranges::find_if(palette,
                                 [&](const Seen& dot) { return (dot.name == colour) == is; });
  }
};

Moves mirror(const Board& board) {
  const Lamps lamps(board);
  Moves moves;
  for (std::size_t row = 0; row < lamps.white.size(); ++row) {
    for (std::size_t column = 0; column < lamps.white[row].size(); ++column) {
      const Seen& whiteDot = lamps.white[row][column];
      const std::string& colour = lamps.wanted(row, column);
      const auto copy = lamps.copyOn(whiteDot);
      if (copy && copy->name == colour) continue;
      if (copy) moves.push_back({copy->at(), lamps.paletteDot(copy->name).at()});
      moves.push_back({lamps.paletteDot(colour).at(), whiteDot.at()});
    }
  }
  moves.push_back({lamps.check});
  return moves;
}

/// Lights the first white dot in another colour than it wants, and checks.
Moves miscolour(const Board& board) {
  const Lamps lamps(board);
  return {{lamps.paletteDot(lamps.wanted(0, 0), false).at(), lamps.white[0][0].at()},
          {lamps.check}};
}

const GamePlayer kPlayer{kScreen, mirror, miscolour, {"gamerepeat"}};

INSTANTIATE_TEST_SUITE_P(SimetryColorDots, EveryGame, testing::Values(kPlayer), gameName);

class SimetryColorDotsRules : public GameTest {
 protected:
  /// Plays the scene at level 3, with grids of that size.
  void beginWith(int rows, int columns) {
    beginChanged(kScreen, 3, [&](XmlNode& item) {
      for (XmlNode* puzzle : item.listed("puzzles", "puzzle")) {
        puzzle->addProperty("rows", rows);
        puzzle->addProperty("columns", columns);
      }
    });
  }

  int copiesOn(const Seen& whiteDot) const {
    return static_cast<int>(std::ranges::count_if(
        Lamps(board).copies, [&](const Seen& copy) { return whiteDot.box.contains(copy.at()); }));
  }
};

TEST_F(SimetryColorDotsRules, ACheckKeepsOnlyTheCopiesThatMirrorTheirDots) {
  beginWith(3, 4);
  const Lamps lamps(board);
  // Each white dot in the colour of the dot at its own place, as if there were no mirror.
  Moves moves;
  std::vector<bool> mirrored;
  for (std::size_t row = 0; row < 3; ++row) {
    for (std::size_t column = 0; column < 4; ++column) {
      const std::string& colour = lamps.example[row][column].name;
      moves.push_back({lamps.paletteDot(colour).at(), lamps.white[row][column].at()});
      mirrored.push_back(colour == lamps.wanted(row, column));
    }
  }
  moves.push_back({lamps.check});
  make(moves);
  ASSERT_TRUE(std::ranges::count(mirrored, false) > 0) << "a grid that is its own mirror image";
  EXPECT_EQ(reported(game_events::kWrong), 1);
  EXPECT_EQ(played("gamerepeat"), 1);
  for (std::size_t i = 0; i < mirrored.size(); ++i)
    EXPECT_EQ(copiesOn(lamps.white[i / 4][i % 4]), mirrored[i] ? 1 : 0) << i;
  EXPECT_EQ(Lamps(board).palette.size(), lamps.palette.size());

  make(mirror(board));
  EXPECT_EQ(reported(game_events::kRoundSolved), 1);
  // Once solved, the palette gives nothing and the button does nothing until the next round.
  const auto before = board.pictures(kDot).size();
  press(lamps.palette[0].at());
  moveTo(lamps.palette[0].at() + Vec2{0, -200}, 0, 4);
  EXPECT_EQ(board.pictures(kDot).size(), before);
  release();
  make({{lamps.check}});
  EXPECT_EQ(played("completed"), 1);
}

TEST_F(SimetryColorDotsRules, GridsTooLargeForTheirBoxShrinkWithThePaletteAndSmallOnesDoNot) {
  // The check button keeps its size of 120, and a dot is 96 at full size.
  for (const auto& [side, scale] : {std::pair(3, 1.f), std::pair(10, 440.f / (9 * 112 + 96))}) {
    SCOPED_TRACE(side);
    beginWith(side, side);
    const Lamps lamps(board);
    const float unit = board.picture("common/check").box.width() / 120;
    const Seen& corner = lamps.example.front().front();
    EXPECT_NEAR(corner.box.width(), 96 * scale * unit, 1);
    EXPECT_NEAR(lamps.white.back().back().box.width(), corner.box.width(), 0.5);
    EXPECT_NEAR(lamps.palette.at(0).box.width(), corner.box.width(), 0.5);
    EXPECT_NEAR(lamps.example.back().back().at().x - corner.at().x,
                lamps.white.back().back().at().x - lamps.white.front().front().at().x, 0.5);
  }
}

TEST_F(SimetryColorDotsRules, ACopyOnItsWayBackCannotBeLaidOnAWhiteDot) {
  for (const bool byCheck : {false, true}) {
    SCOPED_TRACE(byCheck);
    beginWith(2, 2);
    const Lamps lamps(board);
    const auto dealt = board.pictures(kDot);
    const Seen target = lamps.white[0][0];
    const Seen wrong = lamps.paletteDot(lamps.wanted(0, 0), false);
    if (byCheck) {
      make({{wrong.at(), target.at()}, {lamps.check}}, 0);
    } else {
      make({{wrong.at(), (target.at() + lamps.example[0][1].at()) / 2}}, 0);
    }
    wait(30);
    std::vector<Seen> flying;
    for (const Seen& dot : board.pictures(wrong.name)) {
      if (std::ranges::none_of(dealt, [&](const Seen& one) { return one.box == dot.box; }))
        flying.push_back(dot);
    }
    ASSERT_FALSE(flying.empty());
    press(flying[0].at());
    moveTo(target.at());
    release();
    // Whatever that laid on the white dot stays there.
    const int laid = copiesOn(target);
    wait(500);
    EXPECT_EQ(copiesOn(target), laid);
    make({{lamps.paletteDot(lamps.wanted(0, 0)).at(), target.at()}});
    EXPECT_EQ(copiesOn(target), 1);
    EXPECT_EQ(board.pictures(kDot).size(), lamps.palette.size() + 4 + 1);
  }
}

}  // namespace
