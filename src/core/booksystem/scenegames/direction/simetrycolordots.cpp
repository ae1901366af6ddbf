/*
 * Deals a grid of randomly coloured dots beside an equal grid of white ones, and lets the child
 * drag coloured copies from a palette onto the white dots. One index ties together a coloured dot,
 * its colour and the white place that mirrors it. The check button compares the copy held at each
 * place with the colour expected there.
 */
#include "core/booksystem/scenegames/direction/simetrycolordots.h"

#include "core/buttons.h"

namespace {

constexpr int kLongestSide = 10;
constexpr float kVanished = 0.0001f;

}  // namespace

SimetryColorDots::SimetryColorDots()
    : RoundGame(
          {.start = Start::Chooser,
           .area = kSmallArea,
           .needs = {"checkbutton", "dots/dot", "dots/offset", "dots/maxwidth", "dots/maxheight",
                     "whitedot", "puzzles/puzzle/rows", "puzzles/puzzle/columns"},
           .puzzles = PuzzleOrder::AsItemSays,
           .report = RoundReport::BareExceptLast}) {}

void SimetryColorDots::buildGame(const XmlNode&) {
  addCheckButton(CheckButton::Push, [this] { checkResult(); });
}

void SimetryColorDots::dealRound(const XmlNode& puzzle) {
  const XmlNode& dots = *pItemXML->child("dots");
  const auto colors = dots.children("dot");
  const int columns = readClamped(puzzle, "columns", 1, 1, kLongestSide);
  const int count = columns * readClamped(puzzle, "rows", 1, 1, kLongestSide);
  const float pitch = dots.number("offset", 0);
  Group& left = addCentredGroup(round(), readPoint(dots, "leftgroupx", "leftgroupy"));
  Group& right = addCentredGroup(round(), readPoint(dots, "rightgroupx", "rightgroupy"));

  pDots.clear();
  pSolution.clear();
  for (int i = 0; i < count; ++i) {
    XmlNode* color = gRandom->pick(colors);
    pSolution.push_back(color);
    pDots.push_back(&addImage(left, *color, gridPlace(i, columns, {pitch, pitch})));
    // The negative horizontal pitch lays this grid out from right to left, so place i on the right
    // mirrors dot i on the left.
    addImage(right, *pItemXML->child("whitedot"), gridPlace(i, columns, {-pitch, pitch}));
  }
  scaleToFit(left, readPoint(dots, "maxwidth", "maxheight"));
  // Both grids share one scale, and small ones are not enlarged: a fit of 1.6 becomes 1, while 0.5
  // stays.
  const float scale = std::min(left.xScale, 1.f);
  left.setScale(scale);
  right.setScale(scale);
  left.freezeBox();

  pWhiteDots.clear();
  pColors.clear();
  for (int i = 0; i < count; ++i) {
    // Must follow the scaling, since the places are stored as the scaled dots' positions in the
    // round's coordinates.
    pWhiteDots.add(right.toParent()(right.child(i).position()));
    springFrom(round().scope(), *pDots[i], kVanished, 500, 1);
  }
  for (XmlNode* color : colors) addToPalette(*color, scale);
}

void SimetryColorDots::addToPalette(XmlNode& color, float scale) {
  Group& source = addImage(round(), color, color.position());
  source.setScale(scale);
  addCopySource(source, {}, [this, &color, scale](Piece& copy) {
    addImage(copy.pDisplayGroup, color).setScale(scale);
    // Assigning overwrites an old entry, should a new copy get the address of a dismissed one.
    pColors[&copy] = &color;
    pWhiteDots.enlist(
        copy, {.onPlaced = [this] { playSound("snap"); }, .sendHome = [&copy] { copy.dismiss(); }});
  });
}

void SimetryColorDots::checkResult() {
  bool allRight = true;
  for (std::size_t i = 0; i < pSolution.size(); ++i) {
    Piece* copy = pWhiteDots.holder(i);
    // An empty place fails the check but has nothing to send home. The loop goes on after a
    // failure, so one press clears all wrong copies and leaves the right ones.
    if (copy && pColors.at(copy) == pSolution[i]) continue;
    allRight = false;
    if (copy) pWhiteDots.sendHome(*copy);
  }
  if (allRight) {
    for (Group* dot : pDots) round().scope().tween(*dot, {.scale = kVanished, .time = 200});
  }
  judge(allRight, pWhiteDots.positions());
}
