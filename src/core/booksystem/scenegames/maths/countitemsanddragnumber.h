#pragma once

#include "core/booksystem/scenegames/framework/places.h"
#include "core/booksystem/scenegames/framework/roundgame.h"

/// The child drags each number onto the column whose things it counts, then has them checked.
class CountItemsAndDragNumber final : public RoundGame {
 public:
  CountItemsAndDragNumber();

 private:
  void buildGame(const XmlNode& item) override;
  void onStart() override;
  void dealRound(const XmlNode& puzzle) override;
  Group& addColumn(Group& row, int count);
  void checkResult();

  Deck<XmlNode*> pKinds;
  Places pPlaces{kSnapDistance};
  std::vector<SimpleTextItem*> pNumbers;
};
