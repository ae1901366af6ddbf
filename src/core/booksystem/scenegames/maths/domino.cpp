/*
 * Draws a chain of numbers, makes a tile from each neighbouring pair and locks the first few in
 * their slots. The rest wait at shuffled places, and `onDrop` accepts only the tile that comes
 * next, so the chain grows in order. `pCurrentPiece` indexes both the slots and `pPuzzlePieces`,
 * so the two must keep the same order. The last tile dropped sets off `pulseTiles` and ends the
 * round.
 */
#include "core/booksystem/scenegames/maths/domino.h"

#include "platform/system/trace.h"
#include "util/easing.h"

namespace {

constexpr float kTileScale = 0.8f;
constexpr DragStyle kSteady{
    .heldScale = kTileScale, .heldAlpha = 1, .placedScale = kTileScale, .homeScale = kTileScale};

/// The numbers along a chain: its free start, its joints, which all differ, and its free end.
std::vector<int> drawChain(int tiles, int most) {
  std::vector<int> numbers = th->unsortedTable(most + 1);
  // `most` has to be at least `tiles - 2`, or this would pad the joints with zeros and they would
  // repeat. Six numbers, 0 to 5, thus serve at most seven tiles.
  numbers.resize(tiles - 1);
  numbers.insert(numbers.begin(), gRandom->between(0, most));
  numbers.push_back(gRandom->between(0, most));
  return numbers;
}

}  // namespace

Domino::Domino()
    : RoundGame({.area = kFullArea,
                 .needs = {"initialpositions/position", "finalpositions/position", "piecebase",
                           "puzzles/puzzle/dots/item"},
                 .puzzles = PuzzleOrder::AsItemSays}) {}

void Domino::buildGame(const XmlNode& item) {
  pInitialPositions = readPositions(item, "initialpositions");
  pFinalPositions = readPositions(item, "finalpositions");
}

void Domino::dealRound(const XmlNode& puzzle) {
  const XmlNode& dots = *puzzle.child("dots");
  const int pictures = static_cast<int>(dots.children("item").size());
  const int tiles = std::min<int>(pFinalPositions.size(), pictures + 2);
  if (puzzle.integer("max", pictures) + 2 < tiles) trace("correcting maxvalue");
  const auto chain =
      drawChain(tiles, readClamped(puzzle, "max", pictures, std::max(tiles - 2, 0), pictures));
  // Tiles without a waiting place must start in the chain: with 6 tiles and 4 initial positions,
  // at least 2 are placed.
  const int placed = readClamped(puzzle, "placed", 1,
                                 std::max<int>(tiles - pInitialPositions.size(), 1), tiles - 1);
  const auto waitingPlaces = th->unsortedTable(tiles - placed);

  pPuzzlePieces.clear();
  for (int i = 0; i < tiles; ++i) {
    createPieceObj(dots, chain[i], chain[i + 1],
                   i < placed ? pFinalPositions[i] : pInitialPositions[waitingPlaces[i - placed]]);
    if (i < placed) pPuzzlePieces.back()->lock();
  }
  pCurrentPiece = placed;
  if (placed == tiles) finishRound();
}

void Domino::createPieceObj(const XmlNode& dots, int left, int right, Vec2 home) {
  Piece& tile = *pPuzzlePieces.emplace_back(&addPiece(home, kSteady));
  tile.onDrop = [this, &tile] { onDrop(tile); };
  addImage(tile.pDisplayGroup, *pItemXML->child("piecebase"));
  for (const auto& [number, x] : {std::pair{left, "leftdotx"}, {right, "rightdotx"}}) {
    // Zero leaves the half blank; number 1 shows the first picture.
    if (number == 0) continue;
    Group& half =
        addImage(tile.pDisplayGroup, *dots.children("item")[number - 1], readPoint(dots, x, "y"));
    if (pLevel == 1) half.setScale(0.9f);
  }
}

void Domino::onDrop(Piece& tile) {
  const Vec2 slot = pFinalPositions[pCurrentPiece];
  // Away from the slot a tile just goes home; only a wrong tile dropped on it is refused.
  if (distance(tile.position(), slot) >= kSnapDistance) return tile.returnHome();
  if (&tile != pPuzzlePieces[pCurrentPiece]) return refuse(tile);
  burstStars(tile.position());
  tile.lock();
  tile.moveTo(slot);
  praise();
  if (++pCurrentPiece < pPuzzlePieces.size()) return;
  pulseTiles();
  finishRound();
}

void Domino::pulseTiles() {
  Milliseconds delay = 0;
  for (const Piece* tile : pPuzzlePieces) {
    Group& group = tile->pDisplayGroup;
    const auto shrink = [this, &group] {
      burstStars(group.position());
      group.scope().tween(group, {.scale = kTileScale, .time = 200, .easing = easeOut});
    };
    // The delay grows before it is used, so tiles start at 100, 200, 300 ms and so on. Each takes
    // 200 ms to grow, so the next is under way before it shrinks.
    group.scope().tween(
        group,
        {.scale = 1, .time = 200, .delay = delay += 100, .easing = easeOut, .onComplete = shrink});
  }
}
