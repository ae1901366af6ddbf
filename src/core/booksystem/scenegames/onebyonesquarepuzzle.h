#pragma once

#include "core/booksystem/scenegames/framework/roundgame.h"
#include "platform/display/image.h"

/// A picture cut into squares, which are handed to the child one at a time to lay on the board.
class OneByOneSquarePuzzle final : public RoundGame {
 public:
  OneByOneSquarePuzzle();

 private:
  /// A square of the picture.
  struct Cut {
    /// The whole picture, seen through a mask.
    Image* picture;
    Group* holder;
    Vec2 cell;
  };

  void buildGame(const XmlNode& item) override;
  void dealRound(const XmlNode& puzzle) override;
  void addCut(const Path& file, Vec2 offset, float side);
  void giveNextPiece();
  void onDrop(Piece& piece, Vec2 cell);
  void playFinalAnimation();

  const XmlNode* pImages = nullptr;
  Deck<XmlNode*> pBackgrounds;
  /// In the order in which they are handed out.
  std::vector<Cut> pCuts;
  std::size_t pHandedOut = 0;
};
