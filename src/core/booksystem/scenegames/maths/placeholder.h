#pragma once

#include "core/booksystem/scenegames/framework/roundgame.h"

/// The smallest complete game, and the one to copy for a new one: tap green, not red.
class Placeholder final : public RoundGame {
 public:
  Placeholder() : RoundGame({.area = kBandArea, .puzzles = PuzzleOrder::None}) {}

 private:
  void buildGame(const XmlNode&) override { pIterations = pOptions.rounds; }
  void dealRound(const XmlNode&) override;
  void addAnswer(Vec2 position, Color color, bool ok);
  void checkResult(bool ok);
};
