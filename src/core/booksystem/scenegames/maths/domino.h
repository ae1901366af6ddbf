#pragma once

#include "core/booksystem/scenegames/framework/roundgame.h"

/// The child goes on with a chain of dominoes, each starting as the one before it ends.
class Domino final : public RoundGame {
 public:
  Domino();

 private:
  void buildGame(const XmlNode& item) override;
  void dealRound(const XmlNode& puzzle) override;
  void createPieceObj(const XmlNode& dots, int left, int right, Vec2 home);
  void onDrop(Piece& tile);
  void pulseTiles();

  std::vector<Vec2> pInitialPositions;
  std::vector<Vec2> pFinalPositions;
  /// In the chain's order. Only one fits each slot, since no two joints show the same number.
  std::vector<Piece*> pPuzzlePieces;
  /// The index of the slot to fill next.
  std::size_t pCurrentPiece = 0;
};
