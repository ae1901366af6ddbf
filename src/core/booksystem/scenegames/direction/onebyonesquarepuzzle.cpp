/*
 * Cuts a picture into a square grid and hands the squares out in random order, one at a time.
 * dealRound() prepares the cuts as plain pictures, and giveNextPiece() turns the next one into a
 * piece that can be dragged. A drop near its own cell locks the piece and brings out the next; a
 * miss sends it home. When the last square lies, the first one is widened into the whole picture
 * and slides away. pCuts and pHandedOut carry the state between these steps.
 */
#include "core/booksystem/scenegames/direction/onebyonesquarepuzzle.h"

#include <utility>

#include "util/easing.h"

namespace {

constexpr int kMostRows = 8;
constexpr float kMostLean = 10;

/// The middle of a cell of a square grid, from the grid's middle.
Vec2 cellOffset(int index, int rows, float gridSide) {
  const float side = gridSide / static_cast<float>(rows);
  // With a grid side of 300 and 3 rows, a cell is 100 wide and 100 is taken off both axes, so the
  // first cell lies at {-100, -100} and the middle one at {0, 0}.
  return gridPlace(index, rows, {side, side}) - Vec2{1, 1} * ((gridSide - side) / 2);
}

}  // namespace

OneByOneSquarePuzzle::OneByOneSquarePuzzle()
    : RoundGame(
          {.start = Start::Chooser,
           .area = kSmallArea,
           .needs = {"images/image", "images/imagesize", "images/referencesize", "images/mask",
                     "images/masksize", "cell", "piecestartposition", "pieceendposition"},
           .puzzles = PuzzleOrder::AsItemSays,
           .report = RoundReport::BareExceptLast,
           .pause = 2100}) {}

void OneByOneSquarePuzzle::buildGame(const XmlNode& item) {
  pImages = item.child("images");
  pBackgrounds = th->unsortTable(pImages->children("image"));
}

void OneByOneSquarePuzzle::dealRound(const XmlNode& puzzle) {
  const int rows = readClamped(puzzle, "rows", 3, 1, kMostRows);
  const Path file = fileOf(*pBackgrounds.next());
  const auto addGrid = [&](Vec2 center, float side) {
    for (int i = 0; i < rows * rows; ++i) {
      round().add<Image>(fileOf(*pItemXML->child("cell")),
                         Vec2{side, side} / static_cast<float>(rows),
                         center + cellOffset(i, rows, side));
    }
  };
  const float referenceSide = pImages->number("referencesize", 0);
  const Vec2 reference = readPoint(*pImages, "referenceleft", "referencetop");
  round().add<Image>(file, Vec2{referenceSide, referenceSide}, reference);
  addGrid(reference, referenceSide);
  addGrid(boardMiddle(), boardSide());

  pCuts.clear();
  for (const int i : th->unsortedTable(rows * rows)) addCut(file, i, rows);
  pHandedOut = 0;
  giveNextPiece();
}

// Each square draws only its own part of the picture, through a mask that covers just that part:
// the whole picture under every mask would be slow to draw once a large grid lies on the board.
void OneByOneSquarePuzzle::addCut(const Path& file, int index, int rows) {
  const XmlNode& start = *pItemXML->child("piecestartposition");
  auto& holder = round().add<Group>();
  holder.setPosition(readPoint(start, "x", "y"));
  holder.rotation = start.number("rotation", 0);
  const float share = 1 / static_cast<float>(rows);
  const float side = boardSide() * share;
  auto& picture = holder.add<Image>(file, Vec2{side, side});
  // The part is given in fractions of the picture: with 4 rows, index 5 shows the quarter-wide
  // square that starts at {0.25, 0.25}.
  picture.setPicture(picture.picture(),
                     Rect::at(gridPlace(index, rows, {share, share}), {share, share}));
  picture.setMask(pResourcesPath + pImages->attribute("mask", ""));
  // The mask is scaled from its own size to the square's: 150 over a mask size of 300 gives 0.5.
  // The lower bound of 1 prevents a division by zero.
  const float maskScale = side / std::max(pImages->number("masksize", 1), 1.f);
  if (picture.mask) picture.mask->scale = {maskScale, maskScale};
  pCuts.push_back({&picture, &holder, cellOffset(index, rows, boardSide())});
}

// A cut becomes a piece only now, so that none can be laid out of its turn.
void OneByOneSquarePuzzle::giveNextPiece() {
  // Needs a cut that is still waiting. The count goes up at once, so it includes the piece now in
  // play.
  Cut& cut = pCuts[pHandedOut++];
  const XmlNode& end = *pItemXML->child("pieceendposition");
  const float lean = end.number("rotation", 0);
  Piece& piece = addPiece(readPoint(end, "x", "y"), {.heldScale = 1.1f, .homeRotation = lean});
  Group& group = piece.pDisplayGroup;
  // The piece takes over the holder's place and rotation, so the picture doesn't jump as it
  // changes parents.
  group.setPosition(cut.holder->position());
  group.rotation = cut.holder->rotation;
  group.insert(*cut.picture);
  // The picture has already moved to the piece, so removing the old holder doesn't take it along.
  // The cut now points to the piece's group, which the final animation needs.
  std::exchange(cut.holder, &group)->remove();
  group.scope().tween(group,
                      {.position = piece.home(), .rotation = lean, .time = 500, .easing = easeOut});
  piece.onMove = [&group] { group.rotation = std::clamp(group.rotation, -kMostLean, kMostLean); };
  piece.onDrop = [this, &piece, cell = boardMiddle() + cut.offset] { onDrop(piece, cell); };
}

void OneByOneSquarePuzzle::onDrop(Piece& piece, Vec2 cell) {
  if (distance(piece.position(), cell) >= kSnapDistance) {
    playSound("snap");
    reject(TryAgain::Now);
    return piece.returnHome();
  }
  piece.lock();
  piece.moveTo(cell);
  burstStars(cell);
  // One piece is in play at a time, so once all are handed out this drop was the last: with 3
  // rows, the ninth piece finds 9 == 9.
  if (pHandedOut == pCuts.size()) return playFinalAnimation();
  praise();
  giveNextPiece();
}

void OneByOneSquarePuzzle::playFinalAnimation() {
  for (const Cut& cut : pCuts) cut.holder->visible = &cut == &pCuts.front();
  // The first square grows into the whole picture, still turning about the middle of its cell.
  const auto [picture, whole, offset] = pCuts.front();
  // The mask has to go before the picture grows, or it would still cut it to one square. Setting
  // the picture without a part then shows all of it.
  picture->mask.reset();
  picture->setPicture(picture->picture());
  picture->width = picture->height = boardSide();
  // The holder stands at its cell, so the picture is shifted back by the offset to cover the
  // board: a cell at {-100, -100} needs {100, 100}.
  picture->setPosition(-offset);
  Scope& scope = whole->scope();
  whole->cancelTweens();
  scope.tween(*whole, {.position = boardMiddle() + offset - Vec2{20, 10},
                       .scale = 1.15f,
                       .rotation = -3,
                       .alpha = 1,
                       .time = 200,
                       .easing = easeOut});
  // Moves x alone, well after the first tween has ended at 200 ms, so the whole picture rests for
  // 800 ms before it leaves.
  scope.tween(*whole, {.x = 2000, .time = 300, .delay = 1000, .easing = easeIn});
  finishRound();
}
