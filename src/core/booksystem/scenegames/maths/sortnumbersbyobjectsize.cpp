/*
 * Deals one kind of picture several times in a row, its scale falling by sizevariation from piece
 * to piece, with the numbers falling alongside from the largest.
 */
#include "core/booksystem/scenegames/maths/sortnumbersbyobjectsize.h"

#include "core/booksystem/sceneitems/simpletextitem.h"

namespace {

constexpr float kGap = 80;
constexpr float kWidestRow = 1000;
constexpr float kSmallestScale = 0.1f;

/// The largest first.
std::vector<int> drawNumbers(const XmlNode& puzzle) {
  const int leastStart = readClamped(puzzle, "minstart", 1, -kLargestNumber, kLargestNumber);
  int number = gRandom->between(
      leastStart, readClamped(puzzle, "maxstart", leastStart, leastStart, kLargestNumber));
  int step = readClamped(puzzle, "step", 1, 1, kLargestNumber);
  std::vector<int> numbers;
  for (int left = readClamped(puzzle, "numobjects", 1, 1, kMostThings); left > 0; --left) {
    // Numbers are drawn upwards but put in front: a start of 3 and a step of 2 give 7, 5, 3.
    numbers.insert(numbers.begin(), number);
    // Each random step is drawn up to the one before, so steps never grow.
    if (puzzle.flag("randomstep")) step = gRandom->upTo(step);
    number += step;
  }
  return numbers;
}

}  // namespace

void SortNumbersByObjectSize::onStart() {
  pKinds = th->unsortTable(pItemXML->listed("objects", "item"));
}

void SortNumbersByObjectSize::dealPieces(const XmlNode& puzzle) {
  Group& row = addCentredGroup(round());
  XmlNode& kind = *pKinds.next();
  float x = 0;
  float scale = 1;
  for (const int number : drawNumbers(puzzle)) {
    Group& piece = addInOrder(row, x);
    Group& thing = addImage(piece, kind);
    // With a sizevariation of 0.3, the fifth scale would be -0.2 and is held at the smallest.
    thing.setScale(std::max(scale, kSmallestScale));
    SimpleTextItem& label =
        addLabel(piece, *pItemXML->child("textstyle"), std::to_string(number), {});
    label.pDisplayGroup.y = (thing.size().y + label.pDisplayGroup.size().y) / 2;
    pLabels.push_back(&label);
    // Measured after the label is added, so that a wide number also gets its room.
    x += piece.size().x + kGap;
    scale -= puzzle.number("sizevariation", 0);
  }
  row.freezeBox();
  if (row.size().x > kWidestRow) row.setScale(kWidestRow / row.size().x);
}
