#pragma once

#include "core/booksystem/scenegames/framework/roundgame.h"

/// A row of labelled pieces in shuffled slots, which the child drags sideways. The round is solved
/// the moment that each stands in its own slot; no move is wrong.
class SortingGame : public RoundGame {
 protected:
  /// What the other pieces do when one is dropped on a slot.
  enum class MakeWay { Shift, Swap };

  SortingGame(MakeWay makeWay, int rounds, std::vector<std::string_view> needs,
              std::vector<std::string_view> numbers = {});

  /// Calls `addInOrder` for every piece.
  virtual void dealPieces(const XmlNode& puzzle) = 0;
  /// Adds the next piece of the solved row, with a slot at `x`, and gives its group to fill.
  Group& addInOrder(Group& row, float x);

  /// They cheer when the round is solved.
  std::vector<SimpleTextItem*> pLabels;

 private:
  void dealRound(const XmlNode& puzzle) final;
  void onDrop(Piece& piece);

  MakeWay pMakeWay;
  std::vector<Vec2> pSquares;
  /// In the solved order, and as they stand.
  std::vector<Piece*> pPuzzlePieces;
  std::vector<Piece*> pRow;
};
