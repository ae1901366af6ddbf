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
    /// Its part of the picture, seen through the mask.
    Image* picture;
    Group* holder;
    /// From the middle of the board.
    Vec2 offset;
  };

  void buildGame(const XmlNode& item) override;
  void dealRound(const XmlNode& puzzle) override;
  void addCut(const Path& file, int index, int rows);
  void giveNextPiece();
  void onDrop(Piece& piece, Vec2 cell);
  Vec2 boardMiddle() const { return pImages->position(); }
  float boardSide() const { return pImages->number("imagesize", 0); }
  void playFinalAnimation();

  const XmlNode* pImages = nullptr;
  Deck<XmlNode*> pBackgrounds;
  /// In the order in which they are handed out.
  std::vector<Cut> pCuts;
  std::size_t pHandedOut = 0;
};
