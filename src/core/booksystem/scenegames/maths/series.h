#pragma once

#include "core/booksystem/scenegames/framework/roundgame.h"

/// A short pattern repeats along a row, and the child goes on with it from a palette.
class Series final : public RoundGame {
 public:
  Series();

 private:
  void buildGame(const XmlNode& item) override;
  void dealRound(const XmlNode& puzzle) override;
  void addToPalette(XmlNode& kind, XmlNode* square);
  void onDrop(Piece& copy, const XmlNode& kind);

  std::vector<Vec2> pSeriesPositions;
  /// The kind of every slot.
  std::vector<XmlNode*> pSolution;
  /// The index of the slot to fill next.
  std::size_t pIndex = 0;
};
