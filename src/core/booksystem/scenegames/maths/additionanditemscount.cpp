/*
 * Shows an addition and deals cards with different numbers of things, one of which holds the
 * result. `dealRound` puts the sum first among the counts, so card 0 is the solution wherever it
 * lies, and `onDrop` is told only whether its card is that one. The kinds of things are shuffled
 * again in each round.
 */
#include "core/booksystem/scenegames/maths/additionanditemscount.h"

#include <fmt/core.h>

namespace {

constexpr float kCardMargin = 45;
constexpr float kLineGap = 20;

int thingsPerLine(int count, Vec2 size) {
  const bool wide = size.y < 1.1f * size.x;
  // Seven wide things make three lines of at most 3; seven tall ones make two lines of at most 4.
  // The division rounds up, so no thing is left over.
  const int lines = count > 6 && wide ? 3 : count > 4 ? 2 : 1;
  return (count + lines - 1) / lines;
}

}  // namespace

AdditionAndItemsCount::AdditionAndItemsCount()
    : RoundGame({.start = Start::Chooser,
                 .area = kSmallArea,
                 .needs = {"solutionimage", "statementpositions/position", "countableitems/item",
                           "solutiontext", "puzzles/puzzle/base"},
                 .report = RoundReport::BareExceptLast}) {}

void AdditionAndItemsCount::buildGame(const XmlNode& item) {
  XmlNode& box = *item.child("solutionimage");
  pSolutionPosition = box.position();
  addImage(pGameGroup, box, pSolutionPosition);
  pStatementPositions = readPositions(item, "statementpositions");
  // Where a round has fewer cards than positions, it uses the front of this list, that is, the
  // positions given last.
  std::ranges::reverse(pStatementPositions);
  pKinds = item.listed("countableitems", "item");
}

void AdditionAndItemsCount::dealRound(const XmlNode& puzzle) {
  const int most = readClamped(puzzle, "max", 10, 3, kMostThings);
  pSum = gRandom->between(2, most);
  const int first = gRandom->upTo(pSum - 1);
  XmlNode& style = *pItemXML->child("solutiontext");
  addLabel(round(), style, fmt::format("{}+{}= ", first, pSum - first), style.position());

  std::vector<int> counts = shuffledNumbers(2, most, pSum);
  counts.insert(counts.begin(), pSum);
  // Counts beyond the number of positions are dropped from the end, so the solution at the front
  // is dealt even with one position.
  const auto places = th->unsortedTable(std::min<int>(counts.size(), pStatementPositions.size()));
  Deck kinds(pKinds = th->unsortTable(pKinds));
  for (std::size_t i = 0; i < places.size(); ++i) {
    Piece& card = addPiece(pStatementPositions[places[i]]);
    card.onDrop = [this, &card, i] { onDrop(card, i == 0); };
    fillCard(card.pDisplayGroup, *puzzle.child("base"), *kinds.next(), counts[i]);
  }
}

void AdditionAndItemsCount::fillCard(Group& card, XmlNode& base, XmlNode& kind, int count) const {
  const Vec2 room = addImage(card, base).size() - Vec2{kCardMargin, kCardMargin};
  Group& things = addCentredGroup(card);
  const int perLine = thingsPerLine(count, kind.size());
  for (int i = 0; i < count; ++i)
    addImage(things, kind, gridPlace(i, perLine, kind.size() + Vec2{0, kLineGap}));
  scaleToFit(things, room);
}

void AdditionAndItemsCount::onDrop(Piece& card, bool isSolution) {
  if (!isSolution || distance(card.position(), pSolutionPosition) >= kSnapDistance) {
    return refuse(card);
  }
  burstStars(card.position());
  card.moveTo(pSolutionPosition);
  if (XmlNode* style = pItemXML->child("resulttext"))
    addLabel(round(), *style, std::to_string(pSum), style->position());
  finishRound();
}
