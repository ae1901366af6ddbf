#pragma once

#include <map>

#include "core/booksystem/scenegames/framework/places.h"
#include "core/booksystem/scenegames/framework/roundgame.h"

/// The child colours a grid of white dots as the mirror image of a coloured one.
class SimetryColorDots final : public RoundGame {
 public:
  SimetryColorDots();

 private:
  static constexpr float kReach = 150;

  void buildGame(const XmlNode& item) override;
  void dealRound(const XmlNode& puzzle) override;
  void addToPalette(XmlNode& color, float scale);
  void checkResult();

  /// These three run side by side: each coloured dot, its colour, and the white dot that mirrors
  /// it.
  std::vector<Group*> pDots;
  std::vector<const XmlNode*> pSolution;
  Places pWhiteDots{kReach};
  /// The colour of every copy made in this round.
  std::map<const Piece*, const XmlNode*> pColors;
};
