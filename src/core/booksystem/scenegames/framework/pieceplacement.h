#pragma once

#include "core/booksystem/scenegames/framework/places.h"
#include "core/booksystem/scenegames/framework/roundgame.h"

/// A game whose puzzles list pieces, each with a place of its own.
///
/// Without a check button every drop is judged at once, and a piece that is right stays for good.
/// With one, a piece goes onto any free place, and the wrong ones fly home when it is pressed.
class PiecePlacement : public RoundGame {
 protected:
  /// With a check button, a piece snaps onto a place from nearer than `reach`.
  PiecePlacement(GameOptions options, CheckButton checkButton, float reach);

  void buildGame(const XmlNode& item) override;

  /// Adds the puzzle's pieces. The i-th waits at `homes[i]`, unless it names its own home; one
  /// with neither is left out.
  void addPieces(const XmlNode& puzzle, const std::vector<Vec2>& homes, float homeScale);
  /// Lays that many pieces, picked at random, on their places; one always stays for the child.
  void placeAtStart(int count);

  virtual void checkResult();

  bool pMustCheck = false;
  /// The item's `<originalpositions>`.
  std::vector<Vec2> pPositions;
  /// Piece i belongs on place i.
  std::vector<Piece*> pPuzzlePieces;
  Places pPlaces;

 private:
  void onFreeDrop(Piece& piece, Vec2 place);

  CheckButton pCheckButtonKind;
  int pPiecesLeft = 0;
};
