#pragma once

#include "core/booksystem/scenegames/framework/roundgame.h"

/// The child drags the card that holds as many things as the sum onto the answer box.
class AdditionAndItemsCount final : public RoundGame {
 public:
  AdditionAndItemsCount();

 private:
  void buildGame(const XmlNode& item) override;
  void dealRound(const XmlNode& puzzle) override;
  void fillCard(Group& card, XmlNode& base, XmlNode& kind, int count) const;
  void onDrop(Piece& card, bool isSolution);

  Vec2 pSolutionPosition;
  std::vector<Vec2> pStatementPositions;
  std::vector<XmlNode*> pKinds;
  int pSum = 0;
};
