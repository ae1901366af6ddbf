#pragma once

#include "core/booksystem/scenegames/framework/roundgame.h"

/// The child drags each addition onto the tile that shows its sum.
class AdditionPuzzle final : public RoundGame {
 public:
  AdditionPuzzle();

 private:
  void buildGame(const XmlNode& item) override;
  void onStart() override;
  void dealRound(const XmlNode& puzzle) override;
  void fillTile(Group& tile, const std::string& text) const;
  void onDrop(Piece& tile, Group& sumTile);

  std::vector<Vec2> pInitialPositions;
  std::vector<Vec2> pFinalPositions;
  Deck<XmlNode*> pBackgrounds;
  int pTilesLeft = 0;
};
