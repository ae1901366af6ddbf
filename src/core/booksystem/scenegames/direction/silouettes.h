#pragma once

#include "core/booksystem/scenegames/framework/roundgame.h"

/// Silhouettes come one at a time, and the child drags onto each the object that casts it.
class Silouettes final : public RoundGame {
 public:
  Silouettes();

 private:
  void buildGame(const XmlNode& item) override;
  void dealRound(const XmlNode& puzzle) override;
  void addObject(const XmlNode& kind, Vec2 restingPlace);
  void giveNextPiece();
  void onDrop(Piece& object, std::size_t index);

  std::vector<Vec2> pObjectsPositions;
  /// Where silhouettes grow from, and where they are shown.
  Vec2 pInitialPoint;
  Vec2 pFinalPoint;
  std::vector<DisplayObject*> pSilouettes;
  /// The index of the silhouette on show.
  std::size_t pShown = 0;
};
