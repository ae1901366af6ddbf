#include "support/testgame.h"

namespace {

/// The treat lying in a box, if any.
std::optional<std::string> treatIn(const Board& board, const Rect& box) {
  for (const Seen& seen : board.pictures("series/", box)) {
    if (seen.name != "slot" && seen.name != "plate") return seen.name;
  }
  return {};
}

/// The treats of the row, from its start to the first empty slot.
std::vector<std::string> rowOf(const Board& board) {
  std::vector<std::string> row;
  for (const Seen& slot : board.pictures("series/slot")) {
    const auto treat = treatIn(board, slot.box);
    if (!treat) break;
    row.push_back(*treat);
  }
  return row;
}

/// The length of the shortest pattern that the row repeats: the whole row when none.
std::size_t periodOf(const std::vector<std::string>& row) {
  std::size_t length = 1;
  const auto repeats = [&] {
    for (std::size_t i = length; i < row.size(); ++i) {
      if (row[i] != row[i - length]) return false;
    }
    return true;
  };
  while (length < row.size() && !repeats()) ++length;
  return length;
}

/// What comes next, by the shortest pattern that the row repeats.
std::string nextOf(const std::vector<std::string>& row) { return row[row.size() - periodOf(row)]; }

/// The plate with that treat, or with another.
Seen plateWith(const Board& board, const std::string& treat, bool same = true) {
  for (const Seen& plate : board.pictures("series/plate")) {
    if ((treatIn(board, plate.box) == treat) == same) return plate;
  }
  throw std::runtime_error("the player cannot see the plate that it looks for");
}

Vec2 nextSlot(const Board& board) {
  return board.pictures("series/slot").at(rowOf(board).size()).at();
}

/// Drags a treat to the first empty slot: the one that goes on with the row, or another.
Moves goOn(const Board& board, bool rightly) {
  const auto row = rowOf(board);
  if (row.empty() || row.size() == board.pictures("series/slot").size()) return {};
  return {{plateWith(board, nextOf(row), rightly).at(), nextSlot(board)}};
}

const GamePlayer kPlayer = {"maths/series",
                            [](const Board& b) { return goOn(b, true); },
                            [](const Board& b) { return goOn(b, false); },
                            {"snap"}};

INSTANTIATE_TEST_SUITE_P(Series, EveryGame, testing::Values(kPlayer), gameName);

class SeriesRules : public GameTest {
 protected:
  /// The treats that lie neither in a slot nor on a plate.
  int strayTreats() const {
    const auto resting = [&](const Seen& treat) {
      for (const char* place : {"series/slot", "series/plate"}) {
        for (const Seen& box : board.pictures(place)) {
          if (box.box.contains(treat.at())) return true;
        }
      }
      return false;
    };
    auto treats = board.pictures("series/");
    return static_cast<int>(std::ranges::count_if(treats, [&](const Seen& treat) {
      return treat.name != "slot" && treat.name != "plate" && !resting(treat);
    }));
  }
};

TEST_F(SeriesRules, OneKindOrAPatternOfOneStillMakesARowToFinish) {
  for (const bool oneKind : {true, false}) {
    SCOPED_TRACE(oneKind);
    beginChanged("maths/series", 3, [oneKind](XmlNode& item) {
      setOnPuzzles(item, "numpiecesatstart", 2);
      if (!oneKind) {
        setOnPuzzles(item, "min", 1);
        return setOnPuzzles(item, "max", 1);
      }
      for (XmlNode* puzzle : item.listed("puzzles", "puzzle")) {
        while (puzzle->children("item").size() > 1)
          puzzle->removeChild(*puzzle->children("item").back());
      }
    });
    const auto row = rowOf(board);
    ASSERT_EQ(row.size(), 2u);
    EXPECT_EQ(row[0] == row[1], oneKind);
    while (reported("gameIterationOK") == 0 && !goOn(board, true).empty()) make(goOn(board, true));
    EXPECT_EQ(reported("gameIterationOK"), 1);
  }
  for (const char* traced : {R"(min="1", outside 2 to 30)", R"(max="1", outside 2 to 30)"})
    expectBadResource(traced);
}

// A row that shows its pattern only once gives no sign that it starts over: the child must see
// the pattern come round again before she goes on with it.
TEST_F(SeriesRules, EveryRowShowsItsPatternComeRoundBeforeTheChildGoesOn) {
  beginEverywhere(kPlayer, "series", [&](int) {
    for (int round = 1; reported("gameCompleted") == 0; ++round) {
      const auto row = rowOf(board);
      EXPECT_GT(row.size(), periodOf(row))
          << "round " << round << ": " << testing::PrintToString(row);
      while (reported("gameIterationOK") < round && reported("gameCompleted") == 0 &&
             !goOn(board, true).empty())
        make(goOn(board, true));
      wait(2600);
      ASSERT_TRUE(reported("gameIterationOK") == round || reported("gameCompleted") == 1);
    }
  });
}

TEST_F(SeriesRules, OnlyTheNextSlotTakesACopy) {
  begin("maths/series", 2);
  const std::string wanted = nextOf(rowOf(board));
  const Vec2 next = nextSlot(board);
  const Vec2 later = board.pictures("series/slot").at(rowOf(board).size() + 1).at();
  const Drop drops[] = {
      {true, next + Vec2{0, 76}},
      {true, later},
      {false, next, 0, 1, "snap"},
      {true, next + Vec2{0, 74}, 1, 1, "gameok"},
  };
  expectAnswers(
      drops, [&](bool same) { return plateWith(board, wanted, same).at(); },
      [&](const Drop&) { EXPECT_EQ(strayTreats(), 0); });
  EXPECT_EQ(treatIn(board, Rect::around(next, {20, 20})), wanted);
}

TEST_F(SeriesRules, ACopyCaughtOnItsWayBackIsTheChildsAgain) {
  begin("maths/series", 2);
  const std::string wanted = nextOf(rowOf(board));
  const Vec2 plate = plateWith(board, wanted).at();
  const Vec2 next = nextSlot(board);
  drag(plate, plate + Vec2{0, -200});
  step();
  const auto copies = board.pictures("series/" + wanted);
  const auto flying = std::ranges::find_if(copies, [&](const Seen& one) {
    // Above its plate, so that a press there could not draw a new copy.
    return one.at().y < plate.y - 90 && one.at().y > next.y + 80;
  });
  ASSERT_NE(flying, copies.end());
  press(flying->at());
  moveTo(next, 0, 4);
  release();
  wait(1000);
  EXPECT_EQ(treatIn(board, Rect::around(next, {20, 20})), wanted);
  EXPECT_EQ(reported("gameOK"), 1);
}

TEST_F(SeriesRules, ReportsEveryRightCopyButTheLastOfARound) {
  begin("maths/series", 1);
  ASSERT_TRUE(win(kPlayer));
  // Four rounds of seven slots, five of them filled at the start.
  EXPECT_EQ(reported("gameOK"), 4);
  EXPECT_EQ(reported("gameIterationOK"), 3);
  EXPECT_EQ(played("completed"), 4);
}

}  // namespace
