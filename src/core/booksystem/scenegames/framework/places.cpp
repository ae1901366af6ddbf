#include "core/booksystem/scenegames/framework/places.h"

std::size_t nearestOf(std::span<const Vec2> points, Vec2 to) {
  return std::ranges::min_element(points, {}, [to](Vec2 point) { return distance(point, to); }) -
         points.begin();
}

void Places::clear() { *this = Places(pReach); }

void Places::add(Vec2 position, Piece& piece, Callback onPlaced) {
  pPositions.push_back(position);
  pPieces.push_back(&piece);
  pHolders.push_back(nullptr);
  piece.onPick = [this, &piece] { vacate(piece); };
  piece.onDrop = [this, &piece, onPlaced = std::move(onPlaced)] {
    drop(piece) ? onPlaced() : piece.returnHome();
  };
}

bool Places::drop(Piece& piece) {
  const std::size_t nearest = nearestOf(pPositions, piece.position());
  if (pHolders[nearest] || distance(pPositions[nearest], piece.position()) >= pReach) return false;
  pHolders[nearest] = &piece;
  piece.moveTo(pPositions[nearest]);
  return true;
}

void Places::vacate(const Piece& piece) { std::ranges::replace(pHolders, &piece, nullptr); }

bool Places::check() {
  bool allRight = true;
  for (std::size_t i = 0; i < pPieces.size(); ++i) {
    if (pHolders[i] == pPieces[i]) continue;
    allRight = false;
    vacate(*pPieces[i]);
    pPieces[i]->returnHome();
  }
  return allRight;
}
