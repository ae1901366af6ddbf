#include "core/booksystem/scenegames/direction/shortestpath.h"

#include <algorithm>
#include <cmath>

#include "core/booksystem/scenegames/framework/dealing.h"
#include "core/booksystem/soundmanager.h"
#include "platform/display/line.h"
#include "platform/display/shape.h"
#include "platform/system/random.h"
#include "util/easing.h"
#include "util/tablehelper.h"
#include "util/xmlnode.h"

namespace {

// Past these, the characters grow too small to take with a finger.
constexpr int kMostRows = 6;
constexpr int kMostColumns = 10;
/// A winning path of one exact length can be as rare as one attempt in a few thousand.
constexpr int kAttempts = 6000;
/// The other paths only need to be long enough, which most are.
constexpr int kOtherAttempts = 2000;
/// Lengths drawn for the winning path before it goes straight across.
constexpr int kDraws = 3;
/// How far apart paths of neighbouring numbers run, across and down.
constexpr float kOffsetStep = 40;
constexpr float kLineWidth = 12;
constexpr float kNodeRadius = 6;
constexpr float kEndRadius = 24;
/// How long a character takes for one cell pitch.
constexpr Milliseconds kPitchTime = 300;
constexpr Color kFallbackColor = Color::hex(0x3d8fe0);

MazeRules raceRules(int startRow, std::function<bool(const Maze&)> accepts, int attempts,
                    int mostCells = 0) {
  return {.startRow = startRow,
          .eastOnlyInFirstColumn = true,
          .accepts = std::move(accepts),
          .mostCells = mostCells,
          .attempts = attempts,
          .tracesDeadEnds = false};
}

/// With no attempt at all, the generator goes straight along the start row.
Maze straightAcross(int rows, int columns, int row) {
  return generateMaze(rows, columns, raceRules(row, {}, 0));
}

int cells(const Maze& maze) { return static_cast<int>(maze.path.size()); }

/// A winner of `length` cells and other paths two cells longer at least, path 1 first; none when
/// the attempts do not find them.
std::optional<std::vector<Maze>> pathsOfLength(int rows, int columns, int paths, int winner,
                                               int length) {
  std::vector<Maze> mazes;
  const auto exactly = [length](const Maze& maze) { return cells(maze) == length; };
  Maze first = generateMaze(rows, columns, raceRules(winner + 1, exactly, kAttempts, length));
  if (!exactly(first)) return std::nullopt;
  for (int path = 0; path < paths; ++path) {
    if (path == winner) continue;
    const auto longer = [length](const Maze& maze) { return cells(maze) >= length + 2; };
    Maze maze = generateMaze(rows, columns, raceRules(path + 1, longer, kOtherAttempts));
    if (!longer(maze)) return std::nullopt;
    mazes.push_back(std::move(maze));
  }
  if (winner < paths) mazes.insert(mazes.begin() + winner, std::move(first));
  return mazes;
}

}  // namespace

ShortestPath::ShortestPath()
    : RoundGame({.start = Start::StoredLevel,
                 .area = kFullArea,
                 .needs = {"sound", "maze/pathcolors", "maze/cellsize", "maze/maxwidth",
                           "maze/maxheight", "objects/object", "puzzles/puzzle/numpaths"},
                 .puzzles = PuzzleOrder::AsItemSays}) {}

std::vector<Maze> ShortestPath::growPaths(int rows, int columns, int paths, int winner) {
  // A grid of one row has a single way across.
  for (int draw = 0; draw < kDraws && rows > 1; ++draw) {
    if (auto mazes = pathsOfLength(rows, columns, paths, winner, columns + gRandom->upTo(3))) {
      return std::move(*mazes);
    }
  }
  // No length drawn could be met: the winner goes straight across, which no other path can match
  // on a grid of two rows or more. The others take one of half as many cells again as the grid
  // has columns, or else the longest found.
  std::vector<Maze> mazes;
  for (int path = 0; path < paths; ++path) {
    mazes.push_back(path == winner
                        ? straightAcross(rows, columns, path + 1)
                        : generateMaze(rows, columns, raceRules(path + 1, {}, kOtherAttempts)));
  }
  return mazes;
}

void ShortestPath::buildGame(const XmlNode& item) {
  const XmlNode& maze = *item.child("maze");
  pPathColors = maze.colorList("pathcolors");
  if (pPathColors.empty()) pPathColors.push_back(kFallbackColor);
  pCellSize = std::clamp(maze.number("cellsize", pCellSize), 20.f, 400.f);
}

void ShortestPath::onStart() {
  auto objects = pItemXML->listed("objects", "object");
  pXMLObjects = objects.size() > 1 ? th->unsortTable(std::move(objects)) : objects;
}

void ShortestPath::dealRound(const XmlNode& puzzle) {
  cancelTransitions();
  pMazes.clear();
  pAnimating = false;
  pDecided = false;
  pGuess = nullptr;
  pMazeRepresentation = addCentredGroup(round(), {666, 480});

  const int rows = readClamped(puzzle, "rows", 5, 1, kMostRows);
  // With two columns every path would be two cells long, and none could win.
  const int columns = readClamped(puzzle, "columns", 5, 3, kMostColumns);
  const int paths = readClamped(puzzle, "numpaths", 1, 1, rows);
  const std::vector<int> colorOrder = th->unsortedTable(static_cast<int>(pPathColors.size()));
  const int winner = gRandom->between(0, paths - 1);

  for (Maze& maze : growPaths(rows, columns, paths, winner)) pMazes.push_back({std::move(maze)});
  for (int i = 0; i < paths; ++i) {
    const Color color = pPathColors[colorOrder[i % colorOrder.size()]];
    paintPath(pMazes[i], color, kOffsetStep, i + 1, paths);
  }
  for (RacePath& path : pMazes) path.character->toFront();
  placeAndScaleMazeRepresentation();
}

void ShortestPath::paintPath(RacePath& path, Color color, float offsetStep, int number, int paths) {
  Group& picture = *pMazeRepresentation;
  const float offset = offsetStep * static_cast<float>(number);
  const float pitch = pCellSize;
  const auto node = [&](Spot spot) {
    return Vec2{static_cast<float>(spot.column - 1) * pitch + offset,
                static_cast<float>(spot.row - 1) * pitch + offset};
  };
  const Maze& maze = path.maze;
  const Vec2 startNode = node(maze.path.front());
  const Vec2 startDisc{0, startNode.y};
  const Vec2 exitEnd = node(maze.path.back()) + Vec2{pitch, 0};
  const Vec2 finishDisc = exitEnd + Vec2{offsetStep * static_cast<float>(paths - number), 0};

  // The stretches between neighbouring path cells, through the open walls, make one line from the
  // start disc to the finish disc, with a round joint at every node. Drawn as one, a path costs
  // the screen a line and its discs rather than a line for every stretch.
  std::vector<Vec2> points = {startDisc};
  path.route = {startDisc};
  for (std::size_t i = 0; i < maze.path.size(); ++i) {
    points.push_back(node(maze.path[i]));
    if (i > 0) path.route.push_back(points.back());
  }
  points.insert(points.end(), {exitEnd, finishDisc});
  path.route.push_back(finishDisc);
  picture.add<Line>(points, kLineWidth, color);
  for (std::size_t i = 1; i + 1 < points.size(); ++i)
    picture.add<Circle>(points[i], kNodeRadius, color);
  picture.add<Circle>(startDisc, kEndRadius, color);
  picture.add<Circle>(finishDisc, kEndRadius, color);

  createObject(path, startDisc);
}

void ShortestPath::createObject(RacePath& path, Vec2 startDisc) {
  XmlNode& object = *pXMLObjects.next();
  const float width = object.number("width", pCellSize);
  Group& character = addImage(*pMazeRepresentation, object, startDisc - Vec2{width, 0});
  path.character = character;
  character.onTap(pMazeRepresentation->scope(), [this, &path] { onTapObject(path); });
}

void ShortestPath::placeAndScaleMazeRepresentation() {
  const XmlNode& maze = *pItemXML->child("maze");
  scaleToFit(*pMazeRepresentation, readPoint(maze, "maxwidth", "maxheight", 800));
  // Held where it is, or the picture would slide along under the running characters.
  pMazeRepresentation->freezeBox();
}

void ShortestPath::onTapObject(RacePath& tapped) {
  if (pAnimating || pDecided || !playing()) return;
  gSoundManager->stopVoiceOff();
  pAnimating = true;
  pGuess = &tapped;
  for (RacePath& path : pMazes) {
    if (&path == &tapped) continue;
    path.character->alpha = 0.7f;
    path.character->setScale(0.9f);
  }
  for (RacePath& path : pMazes) moveToNextCell(path, 0);
}

void ShortestPath::moveToNextCell(RacePath& path, std::size_t point) {
  Group& character = *path.character;
  for (; point < path.route.size(); ++point) {
    const Vec2 target = path.route[point];
    const float distance = std::abs(character.x - target.x) + std::abs(character.y - target.y);
    if (distance == 0) continue;
    path.running = pMazeRepresentation->scope().tween(
        character,
        {.position = target,
         .time = static_cast<Milliseconds>(std::lround(kPitchTime * distance / pCellSize)),
         .onComplete = [this, &path, point] { moveToNextCell(path, point + 1); }});
    return;
  }
  onArrival(path);
}

void ShortestPath::onArrival(RacePath& first) {
  if (pDecided) return;
  pDecided = true;
  cancelTransitions();
  Group& character = *first.character;
  character.xScale = 0.00001f;
  character.yScale = 0.0001f;
  character.alpha = 1;
  pMazeRepresentation->scope().tween(character,
                                     {.scale = 1, .time = 2000, .easing = easeOutElastic});
  if (&first == pGuess) {
    ::burstStars(*pMazeRepresentation, character.position());
    finishRound();
    return;
  }
  playSound("gamewrong");
  reject(TryAgain::Soon);
  dealAgain();
}

void ShortestPath::cancelTransitions() {
  for (RacePath& path : pMazes) path.running.cancel();
}
