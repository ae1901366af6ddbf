/*
 * Deals a generated maze as two pictures: the child's own, whose marks start hidden, and a
 * reference one with its marks in view. A move raises pAnimating, is checked against walls, bounds
 * and cells already used, and then either walks the character on or bumps it halfway and back. The
 * end of that movement lowers pAnimating, which walkable() reads. pAt and pFloors hold the child's
 * progress and start afresh with each deal; reaching the last column finishes the round.
 */
#include "core/booksystem/scenegames/direction/mazewithexample.h"

#include "core/booksystem/sceneitems/animationitem.h"
#include "core/booksystem/soundmanager.h"
#include "platform/display/image.h"
#include "util/easing.h"

namespace {

constexpr Milliseconds kWalkTime = 300;
constexpr Milliseconds kBumpTime = 100;
constexpr Milliseconds kMarkTime = 700;
constexpr float kUnseen = 0.0001f;
constexpr Rect kArea = Rect::around({666, 480}, {1132, 960});

const char* sequenceFor(Direction direction) {
  switch (direction) {
    case Direction::East: return "right";
    case Direction::West: return "left";
    default: return "up";
  }
}

}  // namespace

MazeWithExample::MazeWithExample()
    : MazeGame({.area = kArea,
                .needs = {"buttons", "cell", "referenceobject", "character", "maze",
                          "mazereference", "objects/pair/object"},
                .module = "mazewithexample",
                .puzzles = PuzzleOrder::AsItemSays}) {}

void MazeWithExample::buildGame(const XmlNode& item) {
  readPitch(*item.child("cell"));
  addArrows(item);
}

void MazeWithExample::dealRound(const XmlNode& puzzle) {
  XmlNode& pair = nextPair();
  generate(puzzle, {.keepsApart = true});
  pAnimating = false;
  // The character starts in row 1, one step left of the first cell, so its first accepted move is
  // east to {1, 1}.
  pAt = {1, 0};
  // Sized from the maze, so this has to follow generate(), and it has to come before paintMaze(),
  // which stores the marks here. Assigning fresh cells also drops the last round's used flags.
  pFloors.assign(static_cast<std::size_t>(pMaze->rows()) * pMaze->columns(), {});

  Group& picture = paintMaze(pair, false);
  pPicture = picture;
  auto& character =
      buildItem<AnimationItem>(picture, *pItemXML->child("character"), pResourcesPath);
  character.pId = "character";
  character.pDisplayGroup.setPosition(place(pAt));
  pCharacter = character;
  fitPicture(picture);
  if (pObject) pObject->toFront();
  character.pDisplayGroup.toFront();

  Group& reference = paintMaze(pair, true);
  fitPicture(reference, "mazereference", picture.xScale);
}

Group& MazeWithExample::paintMaze(const XmlNode& pair, bool reference) {
  Group& picture = round().add<Group>();
  const XmlNode& cell = *pItemXML->child("cell");
  const XmlNode& mark = *pItemXML->child("referenceobject");
  for (int row = 1; row <= pMaze->rows(); ++row) {
    for (int column = 1; column <= pMaze->columns(); ++column) {
      const Spot spot{row, column};
      Group& floorGroup = picture.add<Group>();
      floorGroup.setPosition(place(spot));
      addPicture(floorGroup, cell, {});
      // The exit cell gets no mark, because the object stands there. Cells off the path keep an
      // empty handle, so walking over them leaves nothing behind.
      if (!pMaze->at(spot).isPath || column == pMaze->columns()) continue;
      Image* shown = addPicture(floorGroup, mark, {});
      if (!shown || reference) continue;
      shown->visible = false;
      shown->setScale(kUnseen);
      floor(spot).mark = *shown;
    }
  }
  Image* object =
      addPicture(picture, *pair.child("object"), place({pMaze->exitRow, pMaze->columns()}));
  if (object) {
    object->toFront();
    if (!reference) pObject = *object;
  }
  return picture;
}

MazeWithExample::Floor& MazeWithExample::floor(Spot spot) {
  // Rows and columns count from 1: with 4 columns, {2, 3} gives 1 * 4 + 2 = 6. Column 0 has no
  // entry, so callers must rule out the start square first.
  return pFloors[static_cast<std::size_t>((spot.row - 1) * pMaze->columns() + spot.column - 1)];
}

void MazeWithExample::tryToMoveCharacter(Direction direction) {
  pAnimating = true;
  if (pCharacter) pCharacter->startAnimation(sequenceFor(direction));
  const Spot next = pAt.towards(direction);
  // From the start square the maze is not asked about walls. Elsewhere inside() must come before
  // floor(), whose index is valid just for cells of the maze. A used cell is refused, so the
  // character can't turn back or cross its own way.
  const bool allowed =
      pAt.column == 0 ? direction == Direction::East
                      : !pMaze->wall(pAt, direction) && pMaze->inside(next) && !floor(next).used;
  if (!allowed) return bump(direction);

  const Spot left = pAt;
  pAt = next;
  floor(pAt).used = true;
  if (pCharacter) {
    round().scope().tween(
        pCharacter->pDisplayGroup,
        {.position = place(pAt), .time = kWalkTime, .easing = easeOut, .onComplete = [this] {
           pAnimating = false;
         }});
  } else {
    pAnimating = false;
  }
  // The mark appears in the cell being left, not the one entered; the start square has no cell to
  // mark.
  if (left.column > 0) {
    if (DisplayObject* mark = floor(left).mark.get()) {
      mark->visible = true;
      round().scope().tween(*mark, {.scale = 1, .time = kMarkTime, .easing = easeOutElastic});
    }
  }
  if (pAt.column < pMaze->columns()) return praise("gameok");
  if (pObject) {
    ::burstStars(*pPicture, pObject->position());
    pObject->visible = false;
  }
  finishRound();
}

void MazeWithExample::bump(Direction direction) {
  gSoundManager->stopVoiceOff();
  playSound("snap");
  if (!pCharacter) {
    pAnimating = false;
    return;
  }
  Group& character = pCharacter->pDisplayGroup;
  const Vec2 here = place(pAt);
  const Vec2 halfway = here + (place(pAt.towards(direction)) - here) * 0.5f;
  // The way back starts when the way out ends, and pAnimating falls after both, 200 ms in all. pAt
  // stays as it was, so the character returns to its own cell.
  round().scope().tween(
      character, {.position = halfway, .time = kBumpTime, .onComplete = [this, &character, here] {
                    round().scope().tween(
                        character, {.position = here, .time = kBumpTime, .onComplete = [this] {
                                      pAnimating = false;
                                    }});
                  }});
}
