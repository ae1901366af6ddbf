/*
 * Builds a maze for each round and walks a character through it one cell at a time. dealRound
 * draws cells, walls, object and character into one picture and keeps handles to them;
 * tryToMoveCharacter then moves pAt, slides the character after it and ends the round at the exit.
 */
#include "core/booksystem/scenegames/direction/mazewitharrows.h"

#include "core/booksystem/soundmanager.h"
#include "platform/display/image.h"
#include "util/easing.h"

namespace {

constexpr Milliseconds kWalkTime = 300;

}  // namespace

MazeWithArrows::MazeWithArrows()
    : MazeGame({.start = Start::Chooser,
                .area = kSmallArea,
                .needs = {"buttons", "cell", "wall", "maze", "objects/pair/character",
                          "objects/pair/object"},
                .puzzles = PuzzleOrder::AsItemSays,
                .report = RoundReport::BareExceptLast}) {}

void MazeWithArrows::buildGame(const XmlNode& item) {
  readPitch(*item.child("wall"));
  addArrows(item);
}

void MazeWithArrows::dealRound(const XmlNode& puzzle) {
  XmlNode& pair = nextPair();
  generate(puzzle, {});
  complicateMaze(*pMaze);
  pAnimating = false;
  // Column 0 lies outside the maze, to the left of its first row; real cells count from 1.
  pAt = {1, 0};

  Group& picture = round().add<Group>();
  pPicture = picture;
  const XmlNode& cell = *pItemXML->child("cell");
  for (int row = 1; row <= pMaze->rows(); ++row) {
    for (int column = 1; column <= pMaze->columns(); ++column)
      addPicture(picture, cell, place({row, column}));
  }
  paintWalls(picture, 2);
  const Vec2 exit = place({pMaze->exitRow, pMaze->columns() + 1});
  Image* object = addPicture(picture, *pair.child("object"), exit);
  Image* character = addPicture(picture, *pair.child("character"), place(pAt));
  fitPicture(picture);
  if (object) {
    object->toFront();
    pObject = *object;
  }
  if (character) {
    character->toFront();
    pCharacter = *character;
  }
}

void MazeWithArrows::tryToMoveCharacter(Direction direction) {
  pAnimating = true;
  const bool onStart = pAt.column == 0;
  // From column 0 only the step east leads into the maze, and there is no cell there whose walls
  // could be asked.
  const bool allowed = onStart ? direction == Direction::East : !pMaze->wall(pAt, direction);
  if (!allowed) {
    pAnimating = false;
    gSoundManager->stopVoiceOff();
    playSound("snap");
    return;
  }
  pAt = pAt.towards(direction);
  // pAt has changed already; the slide only shows it. Without a character picture the move is
  // complete at once.
  if (pCharacter) {
    round().scope().tween(*pCharacter, {.position = place(pAt),
                                        .time = kWalkTime,
                                        .easing = easeOut,
                                        .onComplete = [this] { pAnimating = false; }});
  } else {
    pAnimating = false;
  }
  // With 6 columns, column 7 is the exit, where the object stands.
  if (pAt.column <= pMaze->columns()) return praise("gameok");
  if (pObject) {
    ::burstStars(*pPicture, pObject->position());
    pObject->visible = false;
  }
  finishRound();
}
