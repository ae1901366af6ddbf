/*
 * Plays one picture puzzle per round, in an order shuffled once by buildGame. nextPuzzle fades out
 * the old board, nextPuzzleStep2 builds the new one, and moveNextPiece slides piece pOut from the
 * pile to the spot. Touches drag a piece, and placePiece locks it, then picks the next or ends the
 * round. pBoard owns the round's tweens, timers and touch listeners, and is cancelled before the
 * pieces they refer to go.
 */
#include "core/booksystem/scenes/onebyonepuzzle.h"

#include "core/booksystem/soundmanager.h"
#include "platform/input/input.h"
#include "platform/system/trace.h"
#include "util/tablehelper.h"

namespace {

constexpr Milliseconds kFade = 300;
constexpr Milliseconds kToSpot = 200;
constexpr Milliseconds kPickUp = 50;
constexpr Milliseconds kSnap = 100;
constexpr Milliseconds kSendBack = 200;
// Longer than kSnap, so the placed piece has settled before the next one leaves the pile.
constexpr Milliseconds kNextPieceDelay = 600;
constexpr float kHeldAlpha = 0.7f;
/// A piece whose centre comes nearer to its place than this snaps in.
constexpr float kSnapDistance = 50;

// The layout gives the top left corner, while images are placed by their centre: left 100 and
// width 80 give x 140.
Vec2 centreOf(const XmlNode& xml) {
  return {xml.number("left", 0) + xml.number("width", 0) / 2,
          xml.number("top", 0) + xml.number("height", 0) / 2};
}

}  // namespace

void OneByOnePuzzle::buildGame(XmlNode* gameXML) {
  if (gameXML) pPuzzles = gameXML->children("puzzle");
  if (pPuzzles.empty()) traceBadResource("A puzzle scene has no puzzle");
  pOrder = TableHelper::unsortedTable(static_cast<int>(pPuzzles.size()));
}

void OneByOnePuzzle::nextPuzzle() {
  pBoard.cancelAll();
  if (!pBase) return nextPuzzleStep2();
  for (const auto& piece : pPieces)
    pBoard.tween(piece->pImage->pDisplayGroup, {.alpha = 0, .time = kFade});
  // The pieces fade for the same time, so the base alone carries the step that removes them all.
  pBoard.tween(pBase->pDisplayGroup,
               {.alpha = 0, .time = kFade, .onComplete = [this] { nextPuzzleStep2(); }});
}

void OneByOnePuzzle::nextPuzzleStep2() {
  for (const auto& piece : pPieces) piece->pImage->pDisplayGroup.remove();
  pPieces.clear();
  if (pBase) pBase->pDisplayGroup.remove();
  pBase = nullptr;
  pOut = 1;
  if (pPuzzles.empty()) return;

  // pOrder holds indices from 0, pPosition counts from 1. pPosition moves on only when a puzzle is
  // solved, so starting again before that deals the same puzzle.
  XmlNode& puzzle = *pPuzzles[pOrder[pPosition - 1]];
  XmlNode& baseXML = orEmpty(puzzle.child("base"));
  pBase = &addImage(baseXML, "base", centreOf(baseXML));
  pBase->pDisplayGroup.alpha = 0;
  createPuzzlePieces(puzzle);
  pBoard.tween(pBase->pDisplayGroup,
               {.alpha = 1, .time = kFade, .onComplete = [this] { moveNextPiece(); }});
}

void OneByOnePuzzle::createPuzzlePieces(XmlNode& puzzle) {
  const Vec2 pile{puzzle.number("initx", 0), puzzle.number("inity", 0)};
  const Vec2 spot{puzzle.number("exposurex", 0), puzzle.number("exposurey", 0)};
  const float scale = puzzle.number("initscale", 1);
  const std::vector<XmlNode*> items = TableHelper::unsortTable(puzzle.listed("pieces", "item"));
  if (items.empty()) traceBadResource("A puzzle has no pieces");
  for (int i = 0; i < std::ssize(items); ++i) {
    auto& piece = *pPieces.emplace_back(std::make_unique<Piece>());
    // All the pieces start stacked on the pile, and each one listens to touches from the start, so
    // a piece can be dragged before its turn.
    piece.pImage = &addImage(*items[i], fmt::format("puzzlepiece{}", i + 1), pile);
    piece.pSolution = centreOf(*items[i]);
    piece.pInitScale = scale;
    piece.pSpot = spot;
    Group& group = piece.pImage->pDisplayGroup;
    group.setScale(scale);
    group.alpha = 1;
    pBoard.listen(group.touches(),
                  [this, &piece](const Touch& touch) { return onTouchPuzzlePiece(piece, touch); });
  }
}

void OneByOnePuzzle::moveNextPiece() {
  // pOut is past the end when there are no pieces or all of them are placed.
  if (pOut < 1 || pOut > std::ssize(pPieces)) return;
  Group& group = pPieces[pOut - 1]->pImage->pDisplayGroup;
  group.toFront();
  pBoard.tween(
      group,
      {.position = pPieces[pOut - 1]->pSpot, .alpha = 1, .time = kToSpot, .easing = easeOutQuad});
}

bool OneByOnePuzzle::onTouchPuzzlePiece(Piece& piece, const Touch& touch) {
  if (piece.pSolved) return false;
  Group& group = piece.pImage->pDisplayGroup;
  Group& board = layerGroup();
  const Vec2 finger = board.contentToLocal(touch.position);
  if (touch.began()) {
    gInput->setFocus(group, touch);
    // Stops a slide to the spot that is still under way, which would pull the piece from the
    // finger.
    group.cancelTweens();
    // Keeps the piece from jumping to the finger: a piece at (300, 200) held at (310, 195) has the
    // grip (-10, 5), and follows a finger at (400, 300) to (390, 305).
    piece.pGrip = group.position() - finger;
    group.toFront();
    pBoard.tween(group, {.scale = 1, .alpha = kHeldAlpha, .time = kPickUp});
    return true;
  }
  if (!gInput->hasFocus(group, touch)) return false;
  if (touch.moved()) {
    group.setPosition(finger + piece.pGrip);
    return true;
  }
  gInput->releaseFocus(touch);
  group.cancelTweens();
  if (distance(group.position(), piece.pSolution) < kSnapDistance) {
    placePiece(piece);
  } else {
    // Every missed piece goes to the spot, even one taken from the pile; pOut stays as it was.
    pBoard.tween(group, {.position = piece.pSpot,
                         .scale = piece.pInitScale,
                         .alpha = 1,
                         .time = kSendBack,
                         .easing = easeOutQuad});
  }
  return true;
}

void OneByOnePuzzle::placePiece(Piece& piece) {
  // Set before the search below, which must count this piece as placed.
  piece.pSolved = true;
  gSoundManager->playFX("snap");
  pBoard.tween(
      piece.pImage->pDisplayGroup,
      {.position = piece.pSolution, .scale = 1, .alpha = 1, .time = kSnap, .easing = easeOutQuad});
  // A piece taken from the pile and placed before its turn stays where it is: the next to come
  // out is the next that is still to be placed.
  const auto unsolved = [this](int number) { return !pPieces[number - 1]->pSolved; };
  // With piece 1 out, placing piece 3 early leaves pOut at 1. Placing 1 then brings out 2, and
  // placing 2 brings out 4.
  int next = pOut;
  while (next <= std::ssize(pPieces) && !unsolved(next)) ++next;
  if (next > std::ssize(pPieces)) {
    for (next = 1; next <= std::ssize(pPieces) && !unsolved(next); ++next) {
    }
  }
  if (next > std::ssize(pPieces)) {
    pOut = next;
    // Wraps round: of 3 puzzles, position 2 leads to 3 and 3 to 1. The maximum prevents a division
    // by zero.
    pPosition = pPosition % std::max<int>(std::ssize(pPuzzles), 1) + 1;
    return showGamePopup();
  }
  // Must be read before pOut changes. If the piece that was out is still unplaced, no other is
  // sent to the spot.
  const bool outIsPlaced = !unsolved(pOut);
  pOut = next;
  if (outIsPlaced) pNextPiece = pBoard.after(kNextPieceDelay, [this] { moveNextPiece(); });
}

void OneByOnePuzzle::exit() {
  gAudio->stopAll();
  pBoard.cancelAll();
}
