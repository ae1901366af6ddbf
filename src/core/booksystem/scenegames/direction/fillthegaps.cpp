/*
 * Lays out each round of a piece-placing game: the base picture first, then the waiting pieces at
 * reduced scale, some placed beforehand.
 */
#include "core/booksystem/scenegames/direction/fillthegaps.h"

namespace {

constexpr float kReach = 300;
constexpr float kWaitingScale = 0.7f;

}  // namespace

FillTheGaps::FillTheGaps()
    : PiecePlacement(
          {.area = kFullArea, .needs = {"puzzles/puzzle/base"}, .puzzles = PuzzleOrder::AsItemSays},
          CheckButton::Push, kReach) {}

void FillTheGaps::buildGame(const XmlNode& item) {
  PiecePlacement::buildGame(item);
  if (pMustCheck) pOptions.report = RoundReport::BareExceptLast;
}

void FillTheGaps::dealRound(const XmlNode& puzzle) {
  XmlNode& base = *puzzle.child("base");
  addImage(round(), base, base.position());
  addPieces(puzzle, pPositions, kWaitingScale);
  // Level 1 starts with three pieces placed, level 2 with two and other levels with none.
  placeAtStart(pLevel == 1 ? 3 : pLevel == 2 ? 2 : 0);
}
