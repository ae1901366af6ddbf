#pragma once

#include <vector>

#include "core/booksystem/sceneitems/imageitem.h"
#include "core/booksystem/scenes/wholescene.h"

/// A picture puzzle: its pieces wait in a pile, and come out one at a time to be dragged onto
/// their places on a base picture. Playing again brings the next puzzle.
class OneByOnePuzzle final : public WholeScene {
 public:
  void exit() override;

 private:
  struct Piece {
    ImageItem* pImage = nullptr;
    Vec2 pSolution;
    float pInitScale = 1;
    Vec2 pSpot;
    bool pSolved = false;
    /// Where the finger holds it, from its centre.
    Vec2 pGrip;
  };

  const char* gameElement() const override { return "puzzles"; }
  void buildGame(XmlNode* gameXML) override;
  void startGame() override { nextPuzzle(); }
  void nextPuzzle();
  void nextPuzzleStep2();
  void createPuzzlePieces(XmlNode& puzzle);
  void moveNextPiece();
  bool onTouchPuzzlePiece(Piece& piece, const Touch& touch);
  void placePiece(Piece& piece);

  std::vector<XmlNode*> pPuzzles;
  std::vector<int> pOrder;
  /// In `pOrder`, from 1.
  int pPosition = 1;

  Scope pBoard{pScope};
  ImageItem* pBase = nullptr;
  std::vector<std::unique_ptr<Piece>> pPieces;
  /// The number of the piece that is out, from 1.
  int pOut = 1;
  Ticket pNextPiece;
};
