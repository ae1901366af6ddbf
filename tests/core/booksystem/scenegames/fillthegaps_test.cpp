/*
 * Plays the game of dragging pieces into gaps, working out each piece's goal from the numbers in
 * its picture name. The moves for the shared EveryGame suite come from the pieces that do not yet
 * lie at their goals. FillTheGapsRules uses the same reading of the board for both ways of
 * judging: at each drop, or only when an added check button is tapped. The board is read anew at
 * each call, so a list kept from before a move still holds the old positions.
 */
#include "core/booksystem/progressmanager.h"
#include "core/booksystem/scenegames/gameitem.h"
#include "support/bookplayers.h"
#include "support/testgame.h"

namespace {

/// The picture's frame, around a scene of 720 x 450.
constexpr Vec2 kFrame = {12, 12};
// The scene's 720 and a frame of 12 on either side.
constexpr float kPictureWidth = 744;

/// A piece and the middle of its gap, which its name gives in the picture's own units.
struct Gap {
  Seen piece;
  Vec2 place;

  // Only a piece at its own goal counts: one lying in another's gap is still unfilled.
  bool filled() const { return distance(piece.at(), place) < 5; }
};

std::vector<Gap> gaps(const Board& board) {
  const Rect picture = board.picture("fillthegaps/base").box;
  const float scale = picture.width() / kPictureWidth;
  std::vector<Gap> found;
  for (const Seen& piece : board.pictures("fillthegaps/piece")) {
    // The numbers follow the first and second underscore, and stof stops at the first character
    // that is no part of a number. From "a_120_200" come 120 and 200; at a scale of 1 the goal is
    // 132 right of and 212 below the picture's corner.
    const std::size_t x = piece.name.find('_') + 1;
    const std::size_t y = piece.name.find('_', x) + 1;
    const Vec2 inScene = {std::stof(piece.name.substr(x)), std::stof(piece.name.substr(y))};
    found.push_back({piece, picture.topLeft() + (kFrame + inScene) * scale});
  }
  return found;
}

std::vector<Gap> unfilled(const Board& board) {
  auto all = gaps(board);
  std::erase_if(all, &Gap::filled);
  return all;
}

Moves fillOne(const Board& board) {
  const auto waiting = unfilled(board);
  if (waiting.empty()) return {};
  return {{waiting[0].piece.at(), waiting[0].place}};
}

/// A piece dropped in the gap of another, far from its own.
Moves misplaceOne(const Board& board) {
  const auto all = gaps(board);
  const Gap piece = unfilled(board).at(0);
  for (const Gap& other : all) {
    // The other gap may already be filled. More than 200 keeps the drop well outside the 100
    // within which a piece is accepted for its own gap.
    if (distance(other.place, piece.place) > 200) return {{piece.piece.at(), other.place}};
  }
  throw std::runtime_error("no gap lies far enough from another");
}

const GamePlayer kFillTheGaps = {"direction/gamescene1", fillOne, misplaceOne, {"snap"}};

INSTANTIATE_TEST_SUITE_P(FillTheGaps, EveryGame, testing::Values(kFillTheGaps), gameName);

/// The rules that winning does not show, in both ways of judging.
class FillTheGapsRules : public GameTest {
 protected:
  // Changes the item before the game begins; with this node in it, drops are no longer judged one
  // by one.
  static void withCheckButton(XmlNode& item) {
    XmlNode& button = item.addChild(XmlNode::newNode("checkbutton"));
    button.addProperty("left", 1150);
    button.addProperty("top", 768);
    button.addProperty("width", 120);
    button.addProperty("height", 120);
    button.addChild(XmlNode::newNode("btnimage")).setValue("common/check.png");
  }

  void check() { make({{board.picture("common/check").at()}}); }

  int filled() const { return static_cast<int>(std::ranges::count_if(gaps(board), &Gap::filled)); }
};

TEST_F(FillTheGapsRules, TheEasierLevelsFillSomeGapsButNeverAll) {
  for (const auto& [level, pieces, placed] : {std::tuple(1, 5, 3), {2, 5, 2}, {3, 6, 0}}) {
    begin(kFillTheGaps, level);
    EXPECT_EQ(std::ssize(gaps(board)), pieces) << level;
    EXPECT_EQ(filled(), placed) << level;
  }
  beginChanged("direction/gamescene1", 1, [](XmlNode& item) {
    // Every puzzle is cut to three pieces, whichever is played. Level 1 would place three, yet one
    // gap must stay open, so two are filled and a single move wins.
    for (XmlNode* puzzle : item.listed("puzzles", "puzzle")) {
      XmlNode& pieces = *puzzle->child("pieces");
      while (pieces.children("item").size() > 3)
        pieces.removeChild(*pieces.children("item").back());
    }
  });
  EXPECT_EQ(filled(), 2);
  make(fillOne(board));
  EXPECT_EQ(reported("gameIterationOK"), 1);
}

// At 100 the piece is refused, at 99 accepted. The second drag starts from the first position, so
// it relies on the refused piece having gone back.
TEST_F(FillTheGapsRules, APieceIsRightNearerThanAHundredAndThenStaysPut) {
  begin(kFillTheGaps, 3);
  const Gap gap = unfilled(board).at(0);
  make({{gap.piece.at(), gap.place + Vec2{100, 0}}});
  EXPECT_EQ(std::tuple(reported("gameKO"), filled()), std::tuple(1, 0));
  make({{gap.piece.at(), gap.place + Vec2{0, 99}}});
  EXPECT_EQ(std::tuple(reported("gameOK"), filled()), std::tuple(1, 1));
  EXPECT_EQ(played("pieceplaced"), 1);
  make({{gap.place, gap.place + Vec2{300, 0}}});
  EXPECT_EQ(filled(), 1);
}

TEST_F(FillTheGapsRules, WithACheckButtonPiecesTakeAnyFreeGapUntilTheCheck) {
  beginChanged("direction/gamescene1", 3, withCheckButton);
  // Taken before any move, so these positions also tell later whether a piece has returned to its
  // start.
  const auto all = unfilled(board);
  // Into another's gap, then a second piece into the same one, which is taken.
  make({{all[0].piece.at(), all[1].place}, {all[2].piece.at(), all[1].place}});
  EXPECT_EQ(played("snap"), 1);
  EXPECT_EQ(distance(board.pictures(all[2].piece.name).at(0).at(), all[2].piece.at()), 0);
  // Being 40 off is near enough to snap in. The count is 1, not 2, because the first piece lies in
  // a gap that is not its own.
  make({{all[2].piece.at(), all[2].place + Vec2{0, 40}}});
  EXPECT_EQ(filled(), 1);
  EXPECT_EQ(played("snap"), 2);
  EXPECT_EQ(reported("gameOK") + reported("gameKO"), 0);

  // One wrong piece makes one wrong answer for the whole check: that piece goes back and the right
  // one stays.
  check();
  EXPECT_EQ(reported("gameKO"), 1);
  EXPECT_EQ(played("gamerepeat"), 1);
  EXPECT_EQ(filled(), 1);
  EXPECT_EQ(distance(board.pictures(all[0].piece.name).at(0).at(), all[0].piece.at()), 0);

  for (const Gap& gap : unfilled(board)) make({{gap.piece.at(), gap.place}});
  check();
  // A second tap after the win must not report or sound it again.
  check();
  EXPECT_EQ(reported("gameIterationOK"), 1);
  EXPECT_EQ(played("completed"), 1);
}

// Level 1 starts with three filled gaps. Moving one piece out leaves two, and filling the two open
// gaps makes four of five, so the first check fails until the moved piece is back.
TEST_F(FillTheGapsRules, WithACheckButtonAPiecePlacedBeforehandCanBeMovedAndIsThenWrong) {
  beginChanged("direction/gamescene1", 1, withCheckButton);
  const auto before = gaps(board);
  const Gap placed = *std::ranges::find_if(before, &Gap::filled);
  make({{placed.place, placed.place + Vec2{0, 330}}});
  EXPECT_EQ(filled(), 2);
  for (const Gap& gap : unfilled(board)) {
    if (gap.piece.name != placed.piece.name) make({{gap.piece.at(), gap.place}});
  }
  check();
  EXPECT_EQ(reported("gameKO"), 1);
  make({{board.pictures(placed.piece.name).at(0).at(), placed.place}});
  check();
  EXPECT_EQ(reported("gameIterationOK"), 1);
}

// Of two rounds won, the first reports gameIterationOK and the last only gameCompleted, hence one
// of each. The wait lets the next round appear before its pieces are read.
TEST_F(FillTheGapsRules, WithACheckButtonTheLastRoundEndsTheGameWithoutARoundReport) {
  beginChanged("direction/gamescene1", 1, [](XmlNode& item) {
    withCheckButton(item);
    item.addProperty("iterations", 2);
  });
  for (int round = 1; round <= 2; ++round) {
    for (const Gap& gap : unfilled(board)) make({{gap.piece.at(), gap.place}});
    check();
    wait(2600);
  }
  EXPECT_EQ(reported("gameIterationOK"), 1);
  EXPECT_EQ(reported("gameCompleted"), 1);
}

}  // namespace

// The constant is local to this file's unnamed namespace, so other tests get a copy through this
// function.
GamePlayer fillTheGapsPlayer() { return kFillTheGaps; }
