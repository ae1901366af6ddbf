#pragma once

#include "core/booksystem/scenegames/framework/pieceplacement.h"

/// Every piece plays the round's sound at a volume of its own, and the child lines them up from
/// the loudest to the quietest, as the picture above the row shows.
class SortByVolume final : public PiecePlacement {
 public:
  SortByVolume();

 private:
  void buildGame(const XmlNode& item) override;
  void dealRound(const XmlNode& puzzle) override;
  void onPicked(Piece& piece) override;
  void onRightDrop(Piece& piece) override;
  void checkResult() override;
  void onDestroy() override;

  /// Aligned with the pieces.
  std::vector<float> pVolumes;
  SoundHandle pSoundHandler;
  XmlNode* pEndPosition = nullptr;
};
