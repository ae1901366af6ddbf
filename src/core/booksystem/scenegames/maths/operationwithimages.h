#pragma once

#include <set>

#include "core/booksystem/scenegames/framework/roundgame.h"

/// An addition or a subtraction in number pictures: the child drags the picture of the result onto
/// the answer place. A subtraction is also shown as a row of things, some crossed out.
class OperationWithImages final : public RoundGame {
 public:
  enum class Operation { Addition, Subtraction };

  explicit OperationWithImages(Operation operation);

 private:
  /// Two parts and their whole, which an addition asks for and a subtraction starts from.
  struct Split {
    int part;
    int rest;

    int whole() const { return part + rest; }
    auto operator<=>(const Split&) const = default;
  };

  void buildGame(const XmlNode& item) override;
  void onStart() override { pOldOperations.clear(); }
  void dealRound(const XmlNode& puzzle) override;
  Split drawNewSplit(int most);
  void showOperand(std::string_view place, int number);
  void showThings(const XmlNode& puzzle, Split split);
  void dealChoices(const XmlNode& puzzle, int result, int largestDistractor);
  Group& addNumber(Group& parent, int number, Vec2 foot) const;
  void onDrop(Piece& choice, bool isSolution);

  Operation pOperation;
  /// The picture of the number n is at n - 1.
  std::vector<XmlNode*> pNumbers;
  /// The number pictures of the round: the puzzle's own, which picture what it counts, or else
  /// the item's.
  std::vector<XmlNode*> pRoundNumbers;
  Vec2 pSolutionPosition;
  std::set<Split> pOldOperations;
};
