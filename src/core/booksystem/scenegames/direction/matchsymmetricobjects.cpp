/*
 * Deals each round with a known number of true pairs and checks them row by row. dealRound picks
 * the pictures and their facing, addCells lays out the solution cells, and addObject makes the
 * objects and enlists them in pSolutionCells. checkResult then reads that same set of cells: index
 * 2k is the left cell of row k and 2k + 1 the right one.
 */
#include "core/booksystem/scenegames/direction/matchsymmetricobjects.h"

#include <fmt/core.h>

#include <map>

#include "platform/display/image.h"

namespace {

bool tossCoin() { return gRandom->upTo(2) == 1; }

}  // namespace

MatchSymmetricObjects::MatchSymmetricObjects()
    : RoundGame(
          {.start = Start::Chooser,
           .area = kFullArea,
           .needs = {"leftpositions/position", "rightpositions/position", "objects/objectsnum",
                     "objects/objectspath", "solutioncell", "checkbutton"},
           .puzzles = PuzzleOrder::AsItemSays,
           .report = RoundReport::BareExceptLast}) {}

void MatchSymmetricObjects::buildGame(const XmlNode& item) {
  pLeftPositions = readPositions(item, "leftpositions");
  pRightPositions = readPositions(item, "rightpositions");
  addCheckButton(CheckButton::Push, [this] { checkResult(); });
}

void MatchSymmetricObjects::dealRound(const XmlNode& puzzle) {
  const auto left = th->unsortTable(pLeftPositions);
  const auto right = th->unsortTable(pRightPositions);
  const auto pictures = shuffledNumbers(
      1, readClamped(*pItemXML->child("objects"), "objectsnum", 1, 1, kLargestNumber));
  // Neither side may need more places, nor the left more pictures, than there are; pairs is then
  // held to count.
  const int count =
      readClamped(puzzle, "numobjects", 5, 1,
                  static_cast<int>(std::min({left.size(), right.size(), pictures.size()})));
  const int pairs = readClamped(puzzle, "numsolutions", 1, 1, count);
  addCells(pairs);

  std::map<int, bool> mirroredOnTheLeft;
  for (int i = 0; i < count; ++i)
    addObject(kLeft, left[i], pictures[i], mirroredOnTheLeft[pictures[i]] = tossCoin());
  // The first pictures also stand on the left; facing the other way here makes them the solutions.
  for (int i = 0; i < pairs; ++i)
    addObject(kRight, right[i], pictures[i], !mirroredOnTheLeft[pictures[i]]);
  // No picture shows twice on the right, where two of one, facing apart, would look like a pair
  // that no cell takes. One that is also on the left faces the same way, so that it makes no pair.
  std::vector<int> spare(pictures.begin() + pairs, pictures.end());
  // count is at most the number of pictures, so spare cannot run out: with 8 pictures, a count of
  // 5 and 2 pairs it holds 6 for 3 draws.
  for (int i = pairs; i < count; ++i) {
    const auto drawn = spare.begin() + gRandom->between(0, static_cast<int>(spare.size()) - 1);
    const int picture = *drawn;
    spare.erase(drawn);
    addObject(kRight, right[i], picture,
              mirroredOnTheLeft.contains(picture) ? mirroredOnTheLeft[picture] : tossCoin());
  }
}

void MatchSymmetricObjects::addCells(int pairs) {
  XmlNode& cell = *pItemXML->child("solutioncell");
  pSolutionCells.clear();
  for (int i = 0; i < 2 * pairs; ++i) {
    const Vec2 place = cell.position() + rowPlace(i % 2, 2, {cell.size().x, 0}) +
                       rowPlace(i / 2, pairs, {0, cell.size().y});
    addImage(round(), cell, place);
    pSolutionCells.add(place);
  }
}

void MatchSymmetricObjects::addObject(Side side, Vec2 home, int picture, bool mirrored) {
  const XmlNode& objects = *pItemXML->child("objects");
  auto& object = addPiece<Object>(home);
  object.picture = picture;
  object.mirrored = mirrored;
  const Path file =
      pResourcesPath + objects.attribute("objectspath", "") + fmt::format("object{}.png", picture);
  object.pDisplayGroup.add<Image>(file, objects.size()).xScale = mirrored ? -1 : 1;
  // Sides are 0 and 1, so the parity test lets an object only into its own column.
  pSolutionCells.enlist(object, {.fits = [side](std::size_t cell) { return cell % 2 == side; },
                                 .onPlaced = [this] { playSound("snap"); }});
}

void MatchSymmetricObjects::checkResult() {
  bool allRight = true;
  for (std::size_t cell = 0; cell < pSolutionCells.positions().size(); cell += 2) {
    auto* left = static_cast<Object*>(pSolutionCells.holder(cell + kLeft));
    auto* right = static_cast<Object*>(pSolutionCells.holder(cell + kRight));
    // A true pair is right in whichever row it lies, since only the two neighbours are compared:
    // the same picture, facing opposite ways.
    if (left && right && left->picture == right->picture && left->mirrored != right->mirrored)
      continue;
    // A row that is empty or half filled fails too. Its objects go home, while rows already right
    // keep theirs.
    allRight = false;
    if (left) pSolutionCells.sendHome(*left);
    if (right) pSolutionCells.sendHome(*right);
  }
  judge(allRight, pSolutionCells.positions());
}
