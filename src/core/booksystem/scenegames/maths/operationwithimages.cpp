/*
 * Each round draws a split, part + rest = whole, shows two of its numbers as pictures and asks for
 * the third. An addition shows part and rest and asks for whole; a subtraction shows whole and
 * rest and asks for part. The result is then dealt among other numbers as pieces to drag, and
 * onDrop judges the one let go near the answer place. The splits already asked are kept across
 * rounds until the game starts again or no new one turns up.
 */
#include "core/booksystem/scenegames/maths/operationwithimages.h"

#include "core/booksystem/soundmanager.h"

namespace {

using Operation = OperationWithImages::Operation;

constexpr float kRestingScale = 0.9f;
/// Enough to find the last new operation of a level; after that they are asked again.
constexpr int kMostDraws = 2000;

GameOptions optionsFor(Operation operation) {
  GameOptions options{.area = kFullArea,
                      .needs = {"solutionposition", "numbers/item", "operatora", "operatorb"}};
  if (operation == Operation::Addition) {
    options.needs.emplace_back("puzzles/puzzle/max");
  } else {
    options.needs.insert(options.needs.end(),
                         {"puzzles/puzzle/item", "puzzles/puzzle/itemcrossedout"});
  }
  return options;
}

}  // namespace

OperationWithImages::OperationWithImages(Operation operation)
    : RoundGame(optionsFor(operation)), pOperation(operation) {}

void OperationWithImages::buildGame(const XmlNode& item) {
  if (XmlNode* background = item.child("background"))
    addImage(pGameGroup, *background, background->position());
  pNumbers = item.listed("numbers", "item");
  pSolutionPosition = readPoint(*item.child("solutionposition"), "x", "y");
}

void OperationWithImages::dealRound(const XmlNode& puzzle) {
  pRoundNumbers = puzzle.listed("numbers", "item");
  if (pRoundNumbers.empty()) pRoundNumbers = pNumbers;
  const int pictures = static_cast<int>(pRoundNumbers.size());
  // The whole is kept within the number of pictures, so that it has one of its own.
  const Split split = drawNewSplit(readClamped(puzzle, "max", 5, 2, pictures));
  const bool adds = pOperation == Operation::Addition;
  showOperand("operatora", adds ? split.part : split.whole());
  showOperand("operatorb", split.rest);
  if (!adds) showThings(puzzle, split);
  // Distractors stay below max: with a max of 8 and enough pictures, the largest is 7.
  dealChoices(puzzle, adds ? split.whole() : split.part,
              readClamped(puzzle, "max", 10, 2, pictures) - 1);
}

// Needs most to be at least 2. The order of the parts matters, so 2 + 3 and 3 + 2 are two splits,
// and a most of 5 gives 10 of them. Once these are used up, clearing the set lets the next draw
// succeed, which ends the loop.
OperationWithImages::Split OperationWithImages::drawNewSplit(int most) {
  for (int draws = 0;; ++draws) {
    if (draws == kMostDraws) pOldOperations.clear();
    const int whole = gRandom->between(2, most);
    const int part = gRandom->upTo(whole - 1);
    if (pOldOperations.insert({part, whole - part}).second) return {part, whole - part};
  }
}

Group& OperationWithImages::addNumber(Group& parent, int number, Vec2 foot) const {
  // A number beyond the pictures gets the last one: with 10 pictures, 12 uses index 9. The number
  // must be at least 1.
  Group& picture = addImage(
      parent, *pRoundNumbers[std::min<std::ptrdiff_t>(number, std::ssize(pRoundNumbers)) - 1],
      foot);
  // Anchored at the bottom, pictures of different heights stand on one line.
  picture.anchor.y = 1;
  return picture;
}

void OperationWithImages::showOperand(std::string_view place, int number) {
  addNumber(round(), number, pItemXML->child(place)->position()).setScale(kRestingScale);
}

void OperationWithImages::showThings(const XmlNode& puzzle, Split split) {
  Group& row = addCentredGroup(round(), readPoint(puzzle, "itemsleft", "itemstop"));
  const Vec2 step{puzzle.number("itemsoffset", 150), 0};
  for (int i = 0; i < split.whole(); ++i) {
    // The things left uncrossed are the answer: for 5 - 2, indexes 0 to 2 are plain, 3 and 4
    // crossed out.
    Group& thing = addImage(row, *puzzle.child(i < split.part ? "item" : "itemcrossedout"),
                            step * static_cast<float>(i));
    thing.anchor.y = 0;
    thing.setScale(kRestingScale);
  }
}

void OperationWithImages::dealChoices(const XmlNode& puzzle, int result, int largestDistractor) {
  std::vector<int> numbers = shuffledNumbers(1, largestDistractor, result);
  // The result goes in front before the list is cut, so that it survives any maxsolutions, and
  // only then is the list shuffled.
  numbers.insert(numbers.begin(), result);
  const int count = readClamped(puzzle, "maxsolutions", 10, 1, static_cast<int>(numbers.size()));
  numbers.resize(count);
  numbers = th->unsortTable(numbers);

  const XmlNode& row = *pItemXML->child("numbers");
  const Vec2 middle{row.number("solutionx", 100), row.number("solutiony", 200)};
  const Vec2 step{row.number("solutionsoffset", 100), 0};
  for (int i = 0; i < count; ++i) {
    Piece& choice = addPiece(middle + rowPlace(i, count, step), {.homeScale = kRestingScale});
    addNumber(choice.pDisplayGroup, numbers[i], {});
    choice.onPick = [] { gSoundManager->stopVoiceOff(); };
    choice.onDrop = [this, &choice, isSolution = numbers[i] == result] {
      onDrop(choice, isSolution);
    };
  }
}

void OperationWithImages::onDrop(Piece& choice, bool isSolution) {
  // A drop away from the answer place is no answer, so it is not judged.
  if (distance(choice.position(), pSolutionPosition) >= kSnapDistance) return choice.returnHome();
  if (isSolution) {
    choice.moveTo(pSolutionPosition);
    // The position is the picture's foot, so half its height up is its middle.
    burstStars(pSolutionPosition - Vec2{0, choice.pDisplayGroup.size().y / 2});
    return finishRound();
  }
  playSound("snap");
  reject(TryAgain::Soon);
  choice.returnHome();
}
