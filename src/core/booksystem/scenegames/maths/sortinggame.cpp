/*
 * Keeps the same pieces in two orders, solved in pPuzzlePieces and as they stand in pRow, where
 * index i stands on pSquares[i]. dealPieces fills the solved order through addInOrder, dealRound
 * shuffles it, and each drop rearranges pRow until both are equal.
 */
#include "core/booksystem/scenegames/maths/sortinggame.h"

#include "core/booksystem/scenegames/framework/places.h"
#include "util/easing.h"

namespace {

constexpr DragStyle kSliding{.heldScale = 1.1f,
                             .heldAlpha = 0.6f,
                             .sidewaysOnly = true,
                             .liftEasing = easeOut,
                             .easing = easeOut};

}  // namespace

SortingGame::SortingGame(MakeWay makeWay, int rounds, std::vector<std::string_view> needs,
                         std::vector<std::string_view> numbers)
    : RoundGame({.start = Start::Chooser,
                 .needs = std::move(needs),
                 .numbers = std::move(numbers),
                 .rounds = rounds,
                 .puzzles = PuzzleOrder::AsItemSays,
                 .report = RoundReport::Bare}),
      pMakeWay(makeWay) {}

void SortingGame::dealRound(const XmlNode& puzzle) {
  // These lists only grow while pieces are dealt, so the last round's entries must go first.
  pSquares.clear();
  pPuzzlePieces.clear();
  pLabels.clear();
  dealPieces(puzzle);
  pRow = th->unsortTable(pPuzzlePieces);
  for (std::size_t i = 0; i < pRow.size(); ++i) pRow[i]->pDisplayGroup.setPosition(pSquares[i]);
}

Group& SortingGame::addInOrder(Group& row, float x) {
  Piece& piece = addPiece(pSquares.emplace_back(x, 0), kSliding, &row);
  piece.onDrop = [this, &piece] { onDrop(piece); };
  pPuzzlePieces.push_back(&piece);
  return piece.pDisplayGroup;
}

void SortingGame::onDrop(Piece& piece) {
  const std::size_t from = *th->indexOf(pRow, &piece);
  const std::size_t to = nearestOf(pSquares, piece.position());
  if (pMakeWay == MakeWay::Swap) {
    std::swap(pRow[from], pRow[to]);
    // After the swap, this is the piece that made way, now due on the square that the dropped one
    // left.
    pRow[from]->pDisplayGroup.toFront();
    pRow[from]->moveTo(pSquares[from], 300);
  } else {
    pRow.erase(pRow.begin() + from);
    // Works in both directions: in A B C D, A dropped on square 2 gives B C A D, and D on square 0
    // gives D A B C.
    pRow.insert(pRow.begin() + to, &piece);
    // Pieces outside this span keep their index and need not move.
    for (std::size_t i = std::min(from, to); i <= std::max(from, to); ++i)
      pRow[i]->moveTo(pSquares[i]);
  }
  piece.moveTo(pSquares[to]);
  piece.pDisplayGroup.toFront();
  playSound("snap");
  if (pRow != pPuzzlePieces) return;
  cheer(pLabels);
  finishRound();
}
