/*
 * Shows the start of a repeating row of pictures and has the child continue it slot by slot with
 * copies taken from a palette. dealRound draws a pattern, repeats it into pSolution and sets
 * pIndex to the first open slot. onDrop measures each copy against that slot alone and moves
 * pIndex on until the row is full.
 */
#include "core/booksystem/scenegames/series.h"

#include "util/easing.h"

namespace {

constexpr float kReach = 75;

/// A pattern never ends as it starts, so that its repeats can be seen, unless there is no other.
std::vector<XmlNode*> drawPattern(const XmlNode& puzzle) {
  auto kinds = puzzle.children("item");
  const int longest =
      readClamped(puzzle, "max", 2, readClamped(puzzle, "min", 1, 1, kMostThings), kMostThings);
  // A minimum of 1 is raised to 2 unless the longest length is itself 1: with min 1 and max 3 the
  // pattern has 2 or 3 items.
  const int length =
      gRandom->between(readClamped(puzzle, "min", 2, std::min(2, longest), longest), longest);
  std::vector<XmlNode*> pattern;
  for (int i = 0; i < length; ++i) {
    if (i > 0 && i == length - 1 && kinds.size() > 1) std::erase(kinds, pattern.front());
    pattern.push_back(gRandom->pick(kinds));
  }
  return pattern;
}

}  // namespace

Series::Series()
    : RoundGame({.start = Start::Chooser,
                 .area = kSmallArea,
                 .needs = {"seriespositions/position", "puzzles/puzzle/item"},
                 .report = RoundReport::BareExceptLast}) {}

void Series::buildGame(const XmlNode& item) {
  pSeriesPositions = readPositions(item, "seriespositions");
  // The slots are listed from the last to be filled to the first.
  std::ranges::reverse(pSeriesPositions);
}

void Series::dealRound(const XmlNode& puzzle) {
  const int slots = static_cast<int>(pSeriesPositions.size());
  const int length = readClamped(puzzle, "serielength", slots, 1, slots);
  const auto pattern = drawPattern(puzzle);
  // At least one slot stays open, since onDrop reads pSolution at pIndex. A pattern of 3 in a row
  // of 8 shows slots 0 to 2 by default, and slot 3 expects item 3 % 3 = 0 again.
  pIndex = readClamped(puzzle, "numpiecesatstart", static_cast<int>(pattern.size()), 0, length - 1);

  pSolution.clear();
  for (std::size_t i = 0; i < static_cast<std::size_t>(length); ++i) {
    pSolution.push_back(pattern[i % pattern.size()]);
    if (XmlNode* frame = puzzle.child("endsquare")) addImage(round(), *frame, pSeriesPositions[i]);
    if (i < pIndex) addImage(round(), *pSolution[i], pSeriesPositions[i]);
  }
  for (XmlNode* kind : puzzle.children("item")) addToPalette(*kind, puzzle.child("square"));
}

void Series::addToPalette(XmlNode& kind, XmlNode* square) {
  auto& entry = round().add<Group>();
  entry.setPosition(kind.position());
  if (square) addImage(entry, *square);
  addImage(entry, kind);
  addCopySource(entry, {.heldScale = 1.07f, .easing = easeOut}, [this, &kind](Piece& copy) {
    addImage(copy.pDisplayGroup, kind);
    copy.onDrop = [this, &copy, &kind] { onDrop(copy, kind); };
  });
}

void Series::onDrop(Piece& copy, const XmlNode& kind) {
  const Vec2 slot = pSeriesPositions[pIndex];
  // A copy let go 75 or more from the open slot is dismissed without counting as a mistake.
  if (distance(copy.position(), slot) >= kReach) return copy.dismiss();
  if (&kind != pSolution[pIndex]) {
    playSound("snap");
    report(GameEvent::Wrong);
    return copy.dismiss();
  }
  playSound("gameok");
  burstStars(copy.position());
  copy.lock();
  copy.moveTo(slot);
  ++pIndex == pSolution.size() ? finishRound() : report(GameEvent::Right);
}
