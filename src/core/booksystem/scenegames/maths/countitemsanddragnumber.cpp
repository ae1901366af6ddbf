/*
 * Builds a centred row of columns with piles of things, and one draggable number for each pile.
 * The column and the number of one index share a count, and `pPlaces` records that pairing as the
 * number's own place. Dropping a number does not judge it; the check button makes `checkResult`
 * ask `pPlaces` whether the round is solved.
 */
#include "core/booksystem/scenegames/maths/countitemsanddragnumber.h"

namespace {

constexpr Vec2 kPileGap{20, 20};
constexpr Vec2 kRowMiddle{561.5f, 334};

int thingsPerRow(int count, Vec2 size) {
  const bool slim = size.x < size.y / 2;
  // Six things stand one to a row, or two if they are less than half as wide as high; from eight
  // on, they go in pairs whatever their shape.
  return count > 7 || (slim && count > 4) ? 2 : 1;
}

}  // namespace

CountItemsAndDragNumber::CountItemsAndDragNumber()
    : RoundGame({.start = Start::Chooser,
                 .area = kSmallArea,
                 .needs = {"checkbutton", "objects/item", "resultbg/objectsoffsetx",
                           "resultbg/objectsoffsety", "resultbg/solutionoffsetx",
                           "resultbg/solutionoffsety", "textstyle/yoffset"},
                 .report = RoundReport::Bare}) {}

void CountItemsAndDragNumber::buildGame(const XmlNode&) {
  addCheckButton(CheckButton::Push, [this] { checkResult(); });
}

void CountItemsAndDragNumber::onStart() {
  pKinds = th->unsortTable(pItemXML->listed("objects", "item"));
}

void CountItemsAndDragNumber::dealRound(const XmlNode& puzzle) {
  const int most = readClamped(puzzle, "max", 10, 1, kMostThings);
  const int numColumns = readClamped(puzzle, "numcolumns", 3, 1, most);
  const auto counts = shuffledNumbers(1, most);
  const XmlNode& background = *pItemXML->child("resultbg");
  Group& row = addCentredGroup(round(), kRowMiddle + background.position());
  for (int i = 0; i < numColumns; ++i) {
    Group& column = addColumn(row, counts[i]);
    column.x = static_cast<float>(i) * column.size().x;
  }

  // Both lists refer to the pieces and labels of the round before, which must not be checked or
  // cheered again.
  pPlaces.clear();
  pNumbers.clear();
  XmlNode& style = *pItemXML->child("textstyle");
  const Vec2 dropPoint = readPoint(background, "solutionoffsetx", "solutionoffsety");
  const auto order = th->unsortedTable(numColumns);
  for (int i = 0; i < numColumns; ++i) {
    const Vec2 home = style.position() + gridPlace(order[i], 1, {0, style.number("yoffset", 0)});
    Piece& number = addPiece(home, {.heldScale = 1.2f});
    pNumbers.push_back(&addLabel(number.pDisplayGroup, style, std::to_string(counts[i]), {}));
    // Taken only now that every column stands in the row, since the row is centred on its
    // contents.
    const std::size_t place = pPlaces.add(row.toParent()(row.child(i).position() + dropPoint));
    pPlaces.enlist(number, {.ownPlace = place, .onPlaced = [this] { playSound("snap"); }});
  }
}

Group& CountItemsAndDragNumber::addColumn(Group& row, int count) {
  XmlNode& background = *pItemXML->child("resultbg");
  auto& column = row.add<Group>();
  const Vec2 top{0, -addImage(column, background).size().y / 2};

  Group& pile =
      addCentredGroup(column, top + readPoint(background, "objectsoffsetx", "objectsoffsety"));
  // The pile hangs from its top edge, so a higher one grows downwards instead of over the top of
  // the column.
  pile.anchor.y = 0;
  XmlNode& kind = *pKinds.next();
  const int perRow = thingsPerRow(count, kind.size());
  for (int i = 0; i < count; ++i)
    addImage(pile, kind, gridPlace(i, perRow, kind.size() + kPileGap));
  scaleToFit(pile,
             {background.number("objectsareax", 100), background.number("objectsareay", 500)});
  return column;
}

void CountItemsAndDragNumber::checkResult() {
  if (pPlaces.check()) {
    cheer(pNumbers);
    return finishRound();
  }
  playSound("snap");
  reject(TryAgain::Now);
}
