/*
 * Turns accelerometer readings into gravity for a ball that rolls through a walled maze to a goal
 * beyond the exit. Physics stays paused except between the end of a deal and the ball's contact
 * with the goal, or the end of the game. A hint is shown until the readings add up to enough
 * motion. The hint hangs on the stage and the physics world is global, so onDestroy() has to deal
 * with both.
 */
#include "core/booksystem/scenegames/direction/mazewithgravity.h"

#include <cmath>

#include "core/booksystem/scenegames/instructions/accelerometerhint.h"
#include "core/designarea.h"
#include "platform/display/image.h"
#include "platform/display/stage.h"
#include "platform/input/accelerometer.h"
#include "platform/physics/physics.h"

namespace {

constexpr float kBallRadius = 30;
constexpr float kStandardGravity = 9.8f;
/// Once the device has been moved this much, in g, the child has found out how.
constexpr float kEnoughMotion = 40;
constexpr float kHintScale = 0.4f;
constexpr Vec2 kHintSize{453, 337};
/// The hint keeps to the bottom left corner of the screen, this far in from its left edge, where
/// the maze leaves room for it on every screen shape.
constexpr float kHintMargin = 10;

}  // namespace

MazeWithGravity::MazeWithGravity()
    : MazeGame({.area = Rect::around({}, {1332, 960}),
                .needs = {"cell", "wall", "maze", "objects/pair/character", "objects/pair/object"},
                .puzzles = PuzzleOrder::AsItemSays}) {}

void MazeWithGravity::buildGame(const XmlNode& item) {
  readPitch(*item.child("wall"));
  // The hint is placed by its middle, hence the half sizes: 0.4 * 453 / 2 = 90.6, which with the
  // margin puts it 100.6 from the left edge.
  const Vec2 hintAt = {visibleArea().left + kHintMargin + kHintScale * kHintSize.x / 2,
                       gStage->contentArea().bottom - kHintScale * kHintSize.y / 2};
  auto& hint = gStage->attach<AccelerometerHint>(hintAt);
  hint.pDisplayGroup.setScale(kHintScale);
  pAccelerometerInstructions = hint;
  // Listening starts here and not in dealRound(), so further rounds add no second listener that
  // would count the same motion twice.
  pScope.listen(gAccelerometer->readings(),
                [this](const Acceleration& reading) { onAccelerometer(reading); });
  gPhysics->pause();
}

void MazeWithGravity::onStart() {
  MazeGame::onStart();
  if (pAccelerometerInstructions && pDelta) pAccelerometerInstructions->startAnimation();
}

void MazeWithGravity::dealRound(const XmlNode& puzzle) {
  XmlNode& pair = nextPair();
  generate(puzzle, {});
  complicateMaze(*pMaze);
  pCharacter = {};

  Group& picture = round().add<Group>();
  const XmlNode& cell = *pItemXML->child("cell");
  for (int row = 1; row <= pMaze->rows(); ++row) {
    for (int column = 1; column <= pMaze->columns(); ++column) {
      Image* floor = addPicture(picture, cell, place({row, column}));
      if (!floor) continue;
      // Turned this way and that, the floor does not repeat.
      if (row % 2 == column % 2) floor->xScale = -1;
      // The two flips give four looks in a block of two by two: {1, 1} is mirrored in x, {1, 2}
      // not at all, {2, 1} in y and {2, 2} in both.
      if (row % 2 == 0) floor->yScale = -1;
    }
  }
  const std::vector<Image*> walls = paintWalls(picture, 1);
  Image* goal =
      addPicture(picture, *pair.child("object"), place({pMaze->exitRow, pMaze->columns() + 1}));
  Image* ball = addPicture(picture, *pair.child("character"), place({1, 1}));
  fitPicture(picture);

  // Bodies are added after fitPicture(), so none exists while the picture is still being scaled.
  for (Image* wall : walls) gPhysics->addBody(*wall, {.type = BodyType::Static});
  if (goal) {
    goal->toFront();
    // However small its picture, the goal fills the way out, so that the ball cannot miss it.
    const Vec2 half = {std::max(goal->width, pPitch) / 2, std::max(goal->height, pPitch) / 2};
    Body& body =
        gPhysics->addBody(*goal, {.type = BodyType::Static, .shapes = {{.halfSize = half}}});
    // The handler reads pCharacter when a contact happens, so it doesn't matter that the ball is
    // set further down.
    round().scope().listen(body.contacts, [this](Body& other) {
      if (other.object() == pCharacter.get()) onEndGame();
    });
  }
  if (ball) {
    ball->toFront();
    pCharacter = *ball;
    gPhysics->addBody(
        *ball,
        {.shapes = {{.radius = kBallRadius}}, .density = 5, .friction = 0.3f, .bounce = 0.1f});
  }
  gPhysics->resume();
}

void MazeWithGravity::onAccelerometer(const Acceleration& reading) {
  // An empty pDelta means the hint is done with, so it is hidden once. Readings of 0.5 on both
  // axes add 1 each time, and the 41st passes the limit of 40.
  if (pAccelerometerInstructions && pDelta) {
    *pDelta += std::abs(reading.xInstant) + std::abs(reading.yInstant);
    if (*pDelta > kEnoughMotion) {
      pAccelerometerInstructions->hide();
      pDelta.reset();
    }
  }
  // The axes are swapped and negated between device and screen: a yGravity of 0.5 pulls the ball
  // along x with -4.9.
  gPhysics->setGravity(
      {-kStandardGravity * reading.yGravity, -kStandardGravity * reading.xGravity});
}

void MazeWithGravity::onEndGame() {
  // A further contact after the win must not finish the round again.
  if (!playing()) return;
  ::burstStars(*pCharacter->parent(), pCharacter->position());
  gPhysics->pause();
  finishRound();
}

void MazeWithGravity::onDestroy() {
  if (pAccelerometerInstructions) pAccelerometerInstructions->pDisplayGroup.remove();
  gPhysics->pause();
  MazeGame::onDestroy();
}
