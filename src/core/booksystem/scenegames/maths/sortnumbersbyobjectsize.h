#pragma once

#include "core/booksystem/scenegames/maths/sortinggame.h"

/// Things with numbers below them, to be put in a row from the largest to the smallest.
class SortNumbersByObjectSize final : public SortingGame {
 public:
  SortNumbersByObjectSize()
      : SortingGame(MakeWay::Swap, 3, {"objects/item", "textstyle", "puzzles/puzzle/numobjects"},
                    {"puzzles/puzzle/randomstep"}) {}

 private:
  void onStart() override;
  void dealPieces(const XmlNode& puzzle) override;

  Deck<XmlNode*> pKinds;
};
