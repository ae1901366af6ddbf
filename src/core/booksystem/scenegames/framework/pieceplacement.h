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
  /// with neither is left out. `each` runs after every piece.
  void addPieces(const XmlNode& puzzle, const std::vector<Vec2>& homes, float homeScale,
                 const std::function<void(Piece&, XmlNode&)>& each = {});
  /// Lays that many pieces, picked at random, on their places; one always stays for the child.
  /// Gives those that it laid.
  std::vector<Piece*> placeAtStart(int count);

  virtual void checkResult();
  /// With a check button: a piece is taken, and has left its place.
  virtual void onPicked(Piece& /*piece*/) {}
  /// Without one: a piece is let go near enough to its place, and is about to go into it.
  virtual void onRightDrop(Piece& piece);
  /// Without one: the last piece has gone into its place.
  virtual void onAllPlaced() { finishRound(); }

  bool pMustCheck = false;
  /// The item's `<originalpositions>`.
  std::vector<Vec2> pPositions;
  /// Piece i belongs on place i, and was made from `pPieceItems[i]`.
  std::vector<Piece*> pPuzzlePieces;
  std::vector<XmlNode*> pPieceItems;
  Places pPlaces;

 private:
  void onFreeDrop(Piece& piece, Vec2 place);

  CheckButton pCheckButtonKind;
  int pPiecesLeft = 0;
};
