#include "core/booksystem/scenegames/maths/series.h"

#include "util/easing.h"

namespace {

constexpr float kReach = 75;

/// A pattern never ends as it starts, so that its repeats can be seen. Only a single kind, which
/// repeats whatever the length, may have a pattern of one.
std::vector<XmlNode*> drawPattern(const XmlNode& puzzle) {
  auto kinds = puzzle.children("item");
  const int least = kinds.size() > 1 ? 2 : 1;
  const int shortest = readClamped(puzzle, "min", least, least, kMostThings);
  const int length =
      gRandom->between(shortest, readClamped(puzzle, "max", shortest, shortest, kMostThings));
  std::vector<XmlNode*> pattern;
  for (int i = 0; i < length; ++i) {
    // As likely as drawing the whole pattern again until its ends differ, and always over.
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
  std::ranges::reverse(pSeriesPositions);
}

void Series::dealRound(const XmlNode& puzzle) {
  const int slots = static_cast<int>(pSeriesPositions.size());
  const int length = readClamped(puzzle, "serielength", slots, 1, slots);
  const auto pattern = drawPattern(puzzle);
  // At least one slot is shown filled, and one is left for the child.
  pIndex = readClamped(puzzle, "numpiecesatstart", static_cast<int>(pattern.size()),
                       std::min(1, length - 1), length - 1);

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
  if (distance(copy.position(), slot) >= kReach) return copy.flyBack();
  if (&kind != pSolution[pIndex]) {
    playSound("snap");
    report(GameEvent::Wrong);
    return copy.flyBack();
  }
  playSound("gameok");
  burstStars(copy.position());
  copy.lock();
  copy.pDisplayGroup.toFront();
  copy.moveTo(slot);
  ++pIndex == pSolution.size() ? finishRound() : report(GameEvent::Right);
}
