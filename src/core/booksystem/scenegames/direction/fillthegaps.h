#pragma once

#include "core/booksystem/scenegames/framework/pieceplacement.h"

/// The child drags every piece into its gap in a picture. The easier levels fill some beforehand.
class FillTheGaps final : public PiecePlacement {
 public:
  FillTheGaps();

 private:
  void buildGame(const XmlNode& item) override;
  void dealRound(const XmlNode& puzzle) override;
};
