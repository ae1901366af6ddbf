/*
 * Deals a puzzle's pieces, and judges them drop by drop or all together. `buildGame` settles
 * which, by whether the item has a check button, so it must run before `addPieces`. With the
 * button, `Places` handles the drops and `checkResult` asks it for the verdict; without it,
 * `onFreeDrop` compares a piece with its own place and counts down `pPiecesLeft`.
 */
#include "core/booksystem/scenegames/framework/pieceplacement.h"

PiecePlacement::PiecePlacement(GameOptions options, CheckButton checkButton, float reach)
    : RoundGame(std::move(options)), pPlaces(reach), pCheckButtonKind(checkButton) {
  pOptions.needs.emplace_back("puzzles/puzzle/pieces/item");
}

void PiecePlacement::buildGame(const XmlNode& item) {
  pPositions = readPositions(item, "originalpositions", "left", "top");
  pMustCheck = addCheckButton(pCheckButtonKind, [this] { checkResult(); });
}

void PiecePlacement::addPieces(const XmlNode& puzzle, const std::vector<Vec2>& homes,
                               float homeScale, const std::function<void(Piece&, XmlNode&)>& each) {
  pPlaces.clear();
  pPuzzlePieces.clear();
  pPieceItems.clear();
  const auto items = puzzle.listed("pieces", "item");
  for (std::size_t i = 0; i < items.size(); ++i) {
    XmlNode& xml = *items[i];
    const bool hasHome = xml.number("originalleft") && xml.number("originaltop");
    // Items left out get no place either, so pieces and places keep the same index, while `homes`
    // goes by the item. If the second of three is left out, the third becomes piece 1 on place 1
    // but waits at `homes[2]`.
    if (!hasHome && i >= homes.size()) continue;
    Piece& piece = addPiece(hasHome ? readPoint(xml, "originalleft", "originaltop") : homes[i],
                            {.homeScale = homeScale});
    addImage(piece.pDisplayGroup, xml);
    pPuzzlePieces.push_back(&piece);
    pPieceItems.push_back(&xml);
    const std::size_t place = pPlaces.add(xml.position());
    if (pMustCheck) {
      pPlaces.enlist(piece, {.ownPlace = place,
                             .onPlaced = [this] { playSound("snap"); },
                             .onPicked = [this, &piece] { onPicked(piece); }});
    } else {
      piece.onDrop = [this, &piece, own = xml.position()] { onFreeDrop(piece, own); };
    }
    if (each) each(piece, xml);
  }
  pPiecesLeft = static_cast<int>(pPuzzlePieces.size());
  // With no pieces there would be no drop to end the round.
  if (pPiecesLeft == 0) finishRound();
}

// Call it after `addPieces`, while `pPiecesLeft` still counts all the pieces. With 4 pieces and a
// `count` of 9 it lays 3 and stops.
std::vector<Piece*> PiecePlacement::placeAtStart(int count) {
  std::vector<Piece*> placed;
  for (const int i : th->unsortedTable(pPiecesLeft)) {
    if (count-- <= 0 || pPiecesLeft == 1) break;
    pPlaces.put(*pPuzzlePieces[i], i);
    if (!pMustCheck) pPuzzlePieces[i]->lock();
    placed.push_back(pPuzzlePieces[i]);
    --pPiecesLeft;
  }
  return placed;
}

void PiecePlacement::onFreeDrop(Piece& piece, Vec2 place) {
  // At a distance of exactly 100 the piece is still refused.
  if (distance(piece.position(), place) >= kSnapDistance) return refuse(piece);
  // Runs before the move, so the stars burst where the piece was let go.
  onRightDrop(piece);
  piece.lock();
  piece.moveTo(place);
  --pPiecesLeft == 0 ? onAllPlaced() : praise("pieceplaced");
}

void PiecePlacement::onRightDrop(Piece& piece) { burstStars(piece.position()); }

void PiecePlacement::checkResult() { judge(pPlaces.check(), pPlaces.positions()); }
