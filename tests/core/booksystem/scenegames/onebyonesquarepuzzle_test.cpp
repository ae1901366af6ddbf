#include "support/testgame.h"

namespace {

constexpr std::string_view kScreen = "direction/onebyonesquarepuzzle";

/// A square of the picture, and the cell of the board where that square belongs.
struct Square {
  Seen piece;
  Vec2 cell;

  bool placed() const { return distance(piece.at(), cell) < 5; }
};

/// The cell frames of the board, or over the small picture, which are smaller.
std::vector<Seen> cells(const Board& board, bool ofBoard) {
  auto all = board.pictures("onebyonesquarepuzzle/cell");
  if (all.empty()) return all;
  const float largest =
      std::ranges::max(all, {}, [](const Seen& cell) { return cell.box.width(); }).box.width();
  std::erase_if(all,
                [&](const Seen& cell) { return (cell.box.width() > largest * 0.9f) != ofBoard; });
  return all;
}

Rect around(const std::vector<Seen>& seen) {
  Rect box = seen.at(0).box;
  for (const Seen& one : seen) box = box.united(one.box);
  return box;
}

/// Every square in sight: it shows a part of the picture, whose place on the board is that part's
/// place in the picture. The small picture, which shows all of it, lies under its own frames.
std::vector<Square> squares(const Board& board) {
  const auto boardCells = cells(board, true);
  if (boardCells.empty()) return {};
  const Rect grid = around(boardCells);
  const Rect reference = around(cells(board, false));
  std::vector<Square> found;
  for (const Seen& piece : board.pictures("onebyonesquarepuzzle/picture")) {
    if (reference.contains(piece.at())) continue;
    found.push_back({piece, grid.pointAt(piece.part.center())});
  }
  return found;
}

/// The square that waits on the tray, if one does.
std::optional<Square> handedOut(const Board& board) {
  const Rect tray = board.picture("onebyonesquarepuzzle/tray").box;
  for (const Square& square : squares(board)) {
    if (!square.placed() && tray.contains(square.piece.at())) return square;
  }
  return std::nullopt;
}

Moves placeOne(const Board& board) {
  const auto square = handedOut(board);
  if (!square) return {};
  return {{square->piece.at(), square->cell}};
}

/// The square on the tray dropped on the cell farthest from its own.
Moves misplaceOne(const Board& board) {
  const Square square = handedOut(board).value();
  const auto all = cells(board, true);
  const Seen far =
      std::ranges::max(all, {}, [&](const Seen& cell) { return distance(cell.at(), square.cell); });
  return {{square.piece.at(), far.at()}};
}

const GamePlayer kSquarePuzzle = {
    std::string(kScreen), placeOne, misplaceOne, {"snap", "gamerepeat"}};

INSTANTIATE_TEST_SUITE_P(OneByOneSquarePuzzle, EveryGame, testing::Values(kSquarePuzzle), gameName);

class OneByOneSquarePuzzleRules : public GameTest {
 protected:
  void beginChanged(int level, const std::function<void(XmlNode&)>& change) {
    GameTest::beginChanged(kSquarePuzzle.screen, level, change);
  }

  /// The picture of the round, by its small copy.
  std::string reference() const {
    return board.pictures("onebyonesquarepuzzle/picture", around(cells(board, false))).at(0).name;
  }

  void placeAll() {
    for (Moves moves = placeOne(board); !moves.empty(); moves = placeOne(board)) make(moves);
  }

  int placed() const {
    return static_cast<int>(std::ranges::count_if(squares(board), &Square::placed));
  }
};

TEST_F(OneByOneSquarePuzzleRules, OnlyTheSquareHandedOutCanBeLaidDown) {
  // Here the squares that wait stand in sight, beside the board, where a finger finds them.
  beginChanged(2, [](XmlNode& item) {
    XmlNode& start = *item.child("piecestartposition");
    start.addProperty("x", 180);
    start.addProperty("y", 500);
  });
  const Square given = handedOut(board).value();
  std::vector<Square> waiting = squares(board);
  std::erase_if(waiting, [&](const Square& one) { return one.piece.box == given.piece.box; });
  ASSERT_EQ(waiting.size(), 8u);
  // A finger on the pile takes whichever lies on top: try it on every cell that one might need.
  for (const Square& square : waiting) make({{square.piece.at(), square.cell}});
  EXPECT_EQ(placed(), 0);
  EXPECT_EQ(reported("gameOK") + reported("gameKO"), 0);
  EXPECT_TRUE(win(kSquarePuzzle));
}

TEST_F(OneByOneSquarePuzzleRules, ASquareIsRightNearerThanAHundredAndThenStaysPut) {
  begin(kSquarePuzzle, 3);
  const Square square = handedOut(board).value();
  make({{square.piece.at(), square.cell + Vec2{100, 0}}});
  EXPECT_EQ(std::tuple(reported("gameKO"), placed()), std::tuple(1, 0));
  EXPECT_EQ(played("snap"), 1);
  EXPECT_EQ(played("gamerepeat"), 1);
  // Back on the tray, whence it can be tried again.
  ASSERT_TRUE(handedOut(board));
  make({{square.piece.at(), square.cell + Vec2{0, 99}}});
  EXPECT_EQ(std::tuple(reported("gameOK"), placed()), std::tuple(1, 1));
  EXPECT_EQ(played("gameok"), 1);
  make({{square.cell, square.cell + Vec2{300, 0}}});
  EXPECT_EQ(placed(), 1);
  EXPECT_EQ(reported("gameKO"), 1);
}

TEST_F(OneByOneSquarePuzzleRules, TheLastSquareEndsTheRoundWithoutPraise) {
  for (const int rows : {1, 2}) {
    SCOPED_TRACE(rows);
    beginChanged(1, [rows](XmlNode& item) { setOnPuzzles(item, "rows", rows); });
    placeAll();
    EXPECT_EQ(reported("gameOK"), rows * rows - 1);
    EXPECT_EQ(played("gameok"), rows * rows - 1);
    EXPECT_EQ(played("completed"), 1);
    EXPECT_EQ(reported("gameIterationOK"), 1);
    // The whole picture flies off, and the next round brings a new one.
    const std::string before = reference();
    wait(2100);
    EXPECT_EQ(placed(), 0);
    EXPECT_NE(reference(), before);
    sounds.clear();
  }
}

TEST_F(OneByOneSquarePuzzleRules, TwoPicturesAlternateFromTheSecondAcrossNewStarts) {
  beginChanged(1, [](XmlNode& item) {
    item.addProperty("iterations", 2);
    XmlNode& images = *item.child("images");
    while (images.children("image").size() > 2) images.removeChild(*images.children("image")[2]);
  });
  std::vector<std::string> shown;
  for (int game = 0; game < 2; ++game) {
    for (int round = 0; round < 2; ++round) {
      shown.push_back(reference());
      placeAll();
      wait(round == 0 ? 2600 : 6000);
    }
    EXPECT_EQ(reported("gameIterationOK"), 1);
    EXPECT_EQ(reported("gameCompleted"), 1);
    tap(*image("level1.png"));
    wait(700);
    join(1);
  }
  EXPECT_THAT(shown, ElementsAre("picture2", "picture1", "picture2", "picture1"));
}

TEST_F(OneByOneSquarePuzzleRules, TheGameEndsALittleAfterTheLastSquare) {
  beginChanged(1, [](XmlNode& item) {
    item.addProperty("iterations", 1);
    setOnPuzzles(item, "rows", 1);
  });
  make(placeOne(board), 0);
  wait(2000);
  EXPECT_EQ(reported("gameCompleted"), 0);
  wait(200);
  EXPECT_EQ(reported("gameCompleted"), 1);
  EXPECT_EQ(reported("gameIterationOK"), 0);
}

TEST_F(OneByOneSquarePuzzleRules, ASquareHandedOutAskewLeansLittleInTheHand) {
  beginChanged(1,
               [](XmlNode& item) { item.child("pieceendposition")->addProperty("rotation", 30); });
  const Square square = handedOut(board).value();
  const auto pictures = images(square.piece.name + ".");
  const Image* picture = *std::ranges::find(pictures, square.piece.box, &Image::contentBounds);
  const Group& held = *picture->parent();
  EXPECT_NEAR(held.rotation, 30, 0.01);
  press(square.piece.at());
  moveTo(square.piece.at() + Vec2{-60, 0});
  EXPECT_LE(std::abs(held.rotation), 10);
  release();
  wait(700);
  EXPECT_NEAR(held.rotation, 30, 0.01);
}

}  // namespace
