#pragma once

#include "core/booksystem/scenegames/maths/sortinggame.h"

/// A picture cut into labelled strips, which comes whole when the labels are in order.
class SortImageByNumbers final : public SortingGame {
 public:
  SortImageByNumbers()
      : SortingGame(MakeWay::Shift, 5,
                    {"backgrounds/background", "backgrounds/mask", "textstyle"}) {}

 private:
  void buildGame(const XmlNode& item) override;
  void dealPieces(const XmlNode& puzzle) override;
  std::shared_ptr<XmlNode> labelStyle(float width) const;

  Deck<XmlNode*> pBackgrounds;
  Path pMask;
};
