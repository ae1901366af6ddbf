/*
 * Plays the picture puzzle by dragging pieces and reads the result from the pictures on the board.
 * Unplaced pieces lie scaled down on a pile, and one at a time is brought out to the spot kSpot. A
 * piece dropped near its place snaps in, after which the next comes out, and placing the last
 * brings up the popup. The helpers turn layout coordinates into screen coordinates by way of the
 * base picture, so a base must be on the board before they are used.
 */
#include <set>

#include "core/booksystem/scenes/wholescenes.h"

namespace {

/// Pieces of 100 x 100 in a row on a base of 300 x 100, whose left top corner is at (400, 300).
class PicturePuzzle : public WholeSceneTest {
 protected:
  // Goes into the layout as the exposure point and is also where pieceOut looks, so the two cannot
  // drift apart.
  static constexpr Vec2 kSpot{1000, 600};

  PicturePuzzle() {
    addPictures({"base1", "base2", "base3"}, Color{0.9f, 0.9f, 0.8f});
    addPictures({"piece1", "piece2", "piece3"}, Color{0.8f, 0.2f, 0.2f});
  }

  static std::string puzzle(int base, int pieces = 3) {
    std::string items;
    for (int i = 1; i <= pieces; ++i) {
      // The left edges are 400, 500 and 600 for pieces 1 to 3, which fill the base from 400 to
      // 700.
      items +=
          itemXml("item", fmt::format("piece{}", i),
                  fmt::format(R"(left="{}" top="300" width="100" height="100")", 300 + i * 100));
    }
    return fmt::format(
        R"(<puzzle initx="200" inity="600" initscale="0.5" exposurex="{}" exposurey="{}">
        {}<pieces>{}</pieces></puzzle>)",
        kSpot.x, kSpot.y,
        itemXml("base", fmt::format("base{}", base),
                R"(left="400" top="300" width="300" height="100")"),
        items);
  }

  void openPuzzles(const std::string& puzzles) {
    openWholeScene("onebyonepuzzle", "<puzzles>" + puzzles + "</puzzles>");
  }

  /// Where a piece belongs, as the child sees it on the finished picture.
  static Vec2 placeOf(const Seen& piece) { return {350 + piece.number() * 100.f, 350}; }
  /// From the layout's coordinates to the screen's, by the base picture.
  Vec2 onScreen(Vec2 design) const {
    // (550, 350) is the middle of the base in the layout: 400 + 300 / 2 and 300 + 100 / 2. Its
    // distance from the middle seen on screen is the shift for every other point.
    return design + board.pictures("assets/base").at(0).at() - Vec2{550, 350};
  }

  std::optional<Seen> pieceOut() const {
    for (const Seen& piece : board.pictures("assets/piece")) {
      // A piece that is still gliding lies further off than this and gives no result, which tests
      // use to tell that none is out yet.
      if (distance(piece.at(), onScreen(kSpot)) < 5) return piece;
    }
    return std::nullopt;
  }
  std::string base() const { return board.pictures("assets/base").at(0).name; }

  /// Drags the piece that is out to its place, missing it by `miss`.
  void placeOut(Vec2 miss = {}) {
    // value() throws if no piece is out, which ends the test here instead of dragging from a wrong
    // point.
    const Seen piece = pieceOut().value();
    drag(piece.at(), onScreen(placeOf(piece)) + miss);
    wait(900);
  }
};

TEST_F(PicturePuzzle, ThreePuzzlesComeInTurnAndEachIsWonPieceByPiece) {
  openPuzzles(puzzle(1) + puzzle(2) + puzzle(3));
  EXPECT_GT(played("tick.wav"), 0);
  std::vector<std::string> bases;
  // Four rounds with three puzzles: the first three must all differ, and the fourth starts over
  // with the first.
  for (int round = 0; round < 4; ++round) {
    bases.push_back(base());
    for (int piece = 0; piece < 3; ++piece) {
      ASSERT_FALSE(popupShown());
      placeOut();
    }
    ASSERT_TRUE(popupShown());
    for (const Seen& piece : board.pictures("assets/piece")) {
      EXPECT_THAT(piece.at(), isNear(onScreen(placeOf(piece)), 0.5f)) << piece.name;
    }
    playAgain();
  }
  EXPECT_EQ(std::set(bases.begin(), bases.begin() + 3).size(), 3u);
  EXPECT_EQ(bases[3], bases[0]);
}

TEST_F(PicturePuzzle, APieceSnapsInWithinFiftyUnitsAndElseGoesBackToTheSpot) {
  openPuzzles(puzzle(1));
  const Seen waiting = pieceOut().value();
  EXPECT_NEAR(waiting.box.width(), 50, 0.5) << "at the waiting scale";

  const Seen piece = pieceOut().value();
  press(piece.at());
  // Released far from its place, the piece must return to the spot and shrink from 100 back to 50,
  // which is 100 x the initscale of 0.5.
  moveTo(piece.at() + Vec2{-200, -100}, 0, 4);
  wait(100);
  EXPECT_NEAR(board.pictures(piece.name).at(0).box.width(), 100, 0.5) << "full size in the hand";
  release();
  wait(300);
  ASSERT_TRUE(pieceOut());
  EXPECT_NEAR(pieceOut()->box.width(), 50, 0.5) << "back at the waiting scale";

  const Vec2 target = onScreen(placeOf(piece));
  // The offset (30, 40) is exactly 50 units long and is already too far, while the 49 units tried
  // next are near enough.
  drag(piece.at(), target + Vec2{30, 40});
  wait(300);
  EXPECT_EQ(pieceOut()->name, piece.name) << "50 units away goes back";
  drag(piece.at(), target + Vec2{0, 49});
  // 150 ms is enough for the piece to reach its place but too short for the next to come out. The
  // 700 ms that follow bring the total to 850 ms.
  wait(150);
  EXPECT_THAT(board.pictures(piece.name).at(0).at(), isNear(target, 0.5f));
  EXPECT_FALSE(pieceOut()) << "the next one waits while the piece glides";
  wait(700);
  ASSERT_TRUE(pieceOut()) << "600 ms after the piece was placed";
  EXPECT_NE(pieceOut()->name, piece.name);
}

TEST_F(PicturePuzzle, APiecePlacedFromThePileStaysInPlace) {
  openPuzzles(puzzle(1));
  const std::string out = pieceOut().value().name;
  // A finger on the pile takes the piece drawn on top of it.
  const Vec2 pile = onScreen({200, 600});
  std::string early;
  for (const Image* piece : images("assets/piece")) {
    // Keeps the last match, as later pictures are drawn over earlier ones.
    if (distance(piece->contentBounds().center(), pile) < 1) early = piece->fileName();
  }
  // Cuts the bare name out of the path, so "books/test/one/assets/piece2.png" becomes "piece2",
  // the form board.pictures is asked for.
  early = early.substr(early.rfind('/') + 1, early.rfind('.') - early.rfind('/') - 1);
  const Seen top = board.pictures(early).at(0);
  drag(pile, onScreen(placeOf(top)));
  wait(900);
  EXPECT_THAT(board.pictures(early).at(0).at(), isNear(onScreen(placeOf(top)), 0.5f));
  ASSERT_FALSE(early.empty());
  EXPECT_EQ(pieceOut().value().name, out) << "the piece that is out stays out";

  // Two pieces are left, the one that is out and one on the pile. After the first of them the game
  // must skip the piece placed early, and the second one wins.
  placeOut();
  EXPECT_NE(pieceOut().value().name, early) << "a placed piece is not brought out again";
  placeOut();
  EXPECT_TRUE(popupShown());
  for (const Seen& piece : board.pictures("assets/piece")) {
    EXPECT_THAT(piece.at(), isNear(onScreen(placeOf(piece)), 0.5f)) << piece.name;
  }
}

}  // namespace
