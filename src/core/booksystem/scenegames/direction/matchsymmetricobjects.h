#pragma once

#include "core/booksystem/scenegames/framework/places.h"
#include "core/booksystem/scenegames/framework/roundgame.h"

/// The child finds the objects on the left whose mirror images are on the right, and lays each
/// pair side by side.
class MatchSymmetricObjects final : public RoundGame {
 public:
  MatchSymmetricObjects();

 private:
  static constexpr float kReach = 150;

  /// The cells are added in pairs, so a cell's side is its index modulo 2.
  enum Side { kLeft, kRight };

  struct Object final : Piece {
    int picture = 0;
    bool mirrored = false;
  };

  void buildGame(const XmlNode& item) override;
  void dealRound(const XmlNode& puzzle) override;
  void addCells(int pairs);
  void addObject(Side side, Vec2 home, int picture, bool mirrored);
  void checkResult();

  std::vector<Vec2> pLeftPositions;
  std::vector<Vec2> pRightPositions;
  Places pSolutionCells{kReach};
};
