#include "core/booksystem/bookmanager.h"
#include "core/booksystem/progressmanager.h"
#include "core/booksystem/scenegames/gameitem.h"
#include "support/testgame.h"

namespace {

constexpr std::string_view kScreen = "direction/onebyonesquarepuzzle";

/// A square of the picture, and the cell of the board where that square belongs.
struct Square {
  Seen piece;
  Vec2 cell;

  bool placed() const { return distance(piece.shown.center(), cell) < 5; }
};

/// The cell frames of the board, which are larger than those over the small picture.
std::vector<Seen> boardCells(const Board& board) {
  auto cells = board.pictures("onebyonesquarepuzzle/cell");
  if (cells.empty()) return cells;
  const float largest =
      std::ranges::max(cells, {}, [](const Seen& c) { return c.box.width(); }).box.width();
  std::erase_if(cells, [&](const Seen& cell) { return cell.box.width() < largest * 0.9f; });
  return cells;
}

/// Every square in sight: a copy of the picture, as large as the board, of which only one part
/// shows. That part lies as far from the picture's middle as its cell lies from the board's.
std::vector<Square> squares(const Board& board) {
  const auto cells = boardCells(board);
  if (cells.empty()) return {};
  Rect grid = cells.front().box;
  for (const Seen& cell : cells) grid = grid.united(cell.box);
  std::vector<Square> found;
  for (const Seen& piece : board.pictures("onebyonesquarepuzzle/picture")) {
    if (piece.box.width() < grid.width() * 0.9f) continue;
    const Vec2 offset = piece.shown.center() - piece.box.center();
    found.push_back({piece, grid.center() + offset * (grid.width() / piece.box.width())});
  }
  return found;
}

/// The square that waits on the tray, if one does.
std::optional<Square> handedOut(const Board& board) {
  const Rect tray = board.picture("onebyonesquarepuzzle/tray").box;
  for (const Square& square : squares(board)) {
    if (!square.placed() && tray.contains(square.piece.shown.center())) return square;
  }
  return std::nullopt;
}

Moves placeOne(const Board& board) {
  const auto square = handedOut(board);
  if (!square) return {};
  return {{square->piece.shown.center(), square->cell}};
}

/// The square on the tray dropped on the cell farthest from its own.
Moves misplaceOne(const Board& board) {
  const Square square = handedOut(board).value();
  const auto cells = boardCells(board);
  const Seen far = std::ranges::max(
      cells, {}, [&](const Seen& cell) { return distance(cell.at(), square.cell); });
  return {{square.piece.shown.center(), far.at()}};
}

const GamePlayer kSquarePuzzle = {
    std::string(kScreen), placeOne, misplaceOne, {"snap", "gamerepeat"}};

INSTANTIATE_TEST_SUITE_P(OneByOneSquarePuzzle, EveryGame, testing::Values(kSquarePuzzle), gameName);

class OneByOneSquarePuzzleRules : public GameTest {
 protected:
  /// Plays the scene at a level, its game item changed first.
  void beginChanged(int level, const std::function<void(XmlNode&)>& change) {
    open(std::string(kScreen));
    change(*find<GameItem>()->pItemXML);
    gBookManager->gotoScene("onebyonesquarepuzzle");
    settle();
    join(level);
  }

  static void withRows(XmlNode& item, int rows) {
    for (XmlNode* puzzle : item.listed("puzzles", "puzzle")) puzzle->addProperty("rows", rows);
  }

  /// The picture of the round, by the small copy that shows all of it.
  std::string reference() const {
    const auto all = board.pictures("onebyonesquarepuzzle/picture");
    return std::ranges::min(all, {}, [](const Seen& picture) { return picture.box.width(); }).name;
  }

  void placeAll() {
    for (Moves moves = placeOne(board); !moves.empty(); moves = placeOne(board)) make(moves);
  }

  int placed() const {
    return static_cast<int>(std::ranges::count_if(squares(board), &Square::placed));
  }
};

TEST_F(OneByOneSquarePuzzleRules, OnlyTheSquareHandedOutCanBeLaidDown) {
  // The squares that wait stand in sight, on the board's own cells, where a finger finds them.
  beginChanged(2, [](XmlNode& item) {
    XmlNode& start = *item.child("piecestartposition");
    start.addProperty("x", 180);
    start.addProperty("y", 500);
  });
  const Square given = handedOut(board).value();
  std::vector<Square> waiting = squares(board);
  std::erase_if(waiting, [&](const Square& one) { return one.piece.shown == given.piece.shown; });
  ASSERT_EQ(waiting.size(), 8u);
  // A finger on the pile takes whichever lies on top: try it on every cell that one might need.
  for (const Square& square : waiting) make({{square.piece.shown.center(), square.cell}});
  EXPECT_EQ(placed(), 0);
  EXPECT_EQ(reported("gameOK") + reported("gameKO"), 0);
  EXPECT_TRUE(win(kSquarePuzzle));
}

TEST_F(OneByOneSquarePuzzleRules, ASquareIsRightNearerThanAHundredAndThenStaysPut) {
  begin(kSquarePuzzle, 3);
  const Square square = handedOut(board).value();
  make({{square.piece.shown.center(), square.cell + Vec2{100, 0}}});
  EXPECT_EQ(std::tuple(reported("gameKO"), placed()), std::tuple(1, 0));
  EXPECT_EQ(played("snap"), 1);
  EXPECT_EQ(played("gamerepeat"), 1);
  // Back on the tray, whence it can be tried again.
  ASSERT_TRUE(handedOut(board));
  make({{square.piece.shown.center(), square.cell + Vec2{0, 99}}});
  EXPECT_EQ(std::tuple(reported("gameOK"), placed()), std::tuple(1, 1));
  EXPECT_EQ(played("gameok"), 1);
  make({{square.cell, square.cell + Vec2{300, 0}}});
  EXPECT_EQ(placed(), 1);
  EXPECT_EQ(reported("gameKO"), 1);
}

TEST_F(OneByOneSquarePuzzleRules, TheLastSquareEndsTheRoundWithoutPraise) {
  for (const int rows : {1, 2}) {
    SCOPED_TRACE(rows);
    beginChanged(1, [rows](XmlNode& item) { withRows(item, rows); });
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
    withRows(item, 1);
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
  press(square.piece.shown.center());
  moveTo(square.piece.shown.center() + Vec2{-60, 0});
  EXPECT_LE(std::abs(held.rotation), 10);
  release();
  wait(700);
  EXPECT_NEAR(held.rotation, 30, 0.01);
}

}  // namespace
