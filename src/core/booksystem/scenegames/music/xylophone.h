#pragma once

#include "core/booksystem/scenegames/framework/pieceplacement.h"

/// The child lays the bars of a xylophone onto their places. Every bar sounds when it is touched,
/// and the row is played when it is finished or checked. A game is one round.
class Xylophone final : public PiecePlacement {
 public:
  Xylophone();

 private:
  void buildGame(const XmlNode& item) override;
  void dealRound(const XmlNode& puzzle) override;
  void checkResult() override;
  /// No stars: the row is the reward.
  void onRightDrop(Piece& bar) override;
  void onAllPlaced() override;

  void sound(std::size_t bar) const;
  /// Plays the bars in this order, one every moment. Those given as wrong go home afterwards.
  void playRow(const std::vector<std::size_t>& order, const std::vector<bool>& wrong = {});
  bool isOnOwnPlace(std::size_t bar) const;

  /// Aligned with the pieces.
  std::vector<SoundHandle> pBarSounds;
  std::vector<bool> pPrePlaced;
  /// Without a check button: on its place for good.
  std::vector<bool> pSolved;
  bool pLocked = false;
  /// The steps that answer a failed check.
  Ticket pTimer;
};
