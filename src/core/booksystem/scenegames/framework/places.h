#pragma once

#include <span>
#include <vector>

#include "core/booksystem/scenegames/framework/piece.h"

/// The index of the point nearest to `to`, the first of equals. There must be a point.
std::size_t nearestOf(std::span<const Vec2> points, Vec2 to);

/// Places that each hold one piece, right or wrong, until the board is checked. Every place is
/// meant for one piece.
class Places {
 public:
  /// A piece dropped nearer than `reach` to the nearest place goes onto it, if it is free.
  explicit Places(float reach) : pReach(reach) {}

  void clear();
  /// Adds a place and the piece meant for it, and takes over that piece's `onPick` and `onDrop`.
  /// `onPlaced` runs whenever it goes onto a place.
  void add(Vec2 position, Piece& piece, Callback onPlaced);

  /// Sends home every piece that is not on its own place. True when there was none.
  bool check();

  const std::vector<Piece*>& pieces() const { return pPieces; }

 private:
  bool drop(Piece& piece);
  void vacate(const Piece& piece);

  float pReach;
  // The three run side by side.
  std::vector<Vec2> pPositions;
  std::vector<Piece*> pPieces;
  std::vector<const Piece*> pHolders;
};
