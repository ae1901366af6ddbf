/*
 * Grows one random path from the first column to the last by a walk that never backtracks: a dead
 * end gives up the whole attempt, and `generateMaze` tries again. Rows and columns count from 1. A
 * wall between two cells is stored in both, so it is taken down through `open`, which keeps the
 * two sides alike. `complicateMaze` runs on a finished maze and opens cells beside the path.
 */
#include "core/booksystem/scenegames/framework/maze.h"

#include "platform/system/trace.h"
#include "util/tablehelper.h"

namespace {

/// The directions that stay inside the grid, in the order north, south, west, east.
std::vector<Direction> directionsWithin(const Maze& maze, Spot spot, bool eastOnly) {
  std::vector<Direction> directions;
  for (const Direction direction : kDirections) {
    if (eastOnly && direction != Direction::East) continue;
    if (maze.inside(spot.towards(direction))) directions.push_back(direction);
  }
  return directions;
}

std::vector<Direction> shuffled(std::vector<Direction> directions) {
  return directions.size() < 2 ? directions : th->unsortTable(std::move(directions));
}

// The cell that the path comes from already counts as one touching neighbour, so a second means
// that the path would run alongside itself. With (2,1), (2,2) and (3,2) on the path, (3,1) touches
// two of them and is refused.
bool mayJoin(const Maze& maze, Spot spot, const MazeRules& rules) {
  if (maze.at(spot).isPath) return false;
  if (!rules.keepsApart) return true;
  int touching = 0;
  for (const Direction direction : kDirections) {
    const Spot next = spot.towards(direction);
    if (maze.inside(next) && maze.at(next).isPath) ++touching;
  }
  return touching < 2;
}

/// Takes the path one cell on. False at a dead end.
bool addNextCell(Maze& maze, Spot spot, const MazeRules& rules) {
  const bool eastOnly = rules.eastOnlyInFirstColumn && spot.column == 1;
  for (const Direction direction : shuffled(directionsWithin(maze, spot, eastOnly))) {
    const Spot next = spot.towards(direction);
    if (!mayJoin(maze, next, rules)) continue;
    maze.at(next).isPath = true;
    maze.path.push_back(next);
    maze.open(spot, direction);
    return true;
  }
  return false;
}

// One and a half cells per column, kept in whole numbers: 7 columns need 11 cells, as 22 reaches
// 21 and 20 does not.
bool longEnough(const Maze& maze) { return 2 * std::ssize(maze.path) >= 3 * maze.columns(); }

Maze straightPath(int rows, int columns, int row) {
  Maze maze(rows, columns);
  for (int column = 1; column <= columns; ++column) {
    maze.at({row, column}).isPath = true;
    maze.path.push_back({row, column});
    if (column > 1) maze.open({row, column - 1}, Direction::East);
  }
  maze.open({row, columns}, Direction::East);
  maze.exitRow = row;
  return maze;
}

}  // namespace

Direction opposite(Direction direction) {
  switch (direction) {
    case Direction::North: return Direction::South;
    case Direction::South: return Direction::North;
    case Direction::West: return Direction::East;
    case Direction::East: return Direction::West;
  }
  return direction;
}

// The result may lie outside the grid, so check it with `inside` before passing it to `at`.
Spot Spot::towards(Direction direction) const {
  switch (direction) {
    case Direction::North: return {row - 1, column};
    case Direction::South: return {row + 1, column};
    case Direction::West: return {row, column - 1};
    case Direction::East: return {row, column + 1};
  }
  return *this;
}

Maze::Maze(int rows, int columns)
    : pRows(rows), pColumns(columns), pCells(static_cast<std::size_t>(rows * columns)) {}

bool Maze::inside(Spot spot) const {
  return spot.row >= 1 && spot.row <= pRows && spot.column >= 1 && spot.column <= pColumns;
}

bool Maze::wall(Spot spot, Direction direction) const {
  return !inside(spot) || at(spot).wall(direction);
}

// Each side is checked by itself, so the exit in the last column can be opened although no cell
// lies beyond it.
void Maze::open(Spot spot, Direction direction) {
  if (inside(spot)) at(spot).walls[static_cast<int>(direction)] = false;
  const Spot next = spot.towards(direction);
  if (inside(next)) at(next).walls[static_cast<int>(opposite(direction))] = false;
}

std::optional<Maze> growPath(int rows, int columns, const MazeRules& rules) {
  Maze maze(rows, columns);
  Spot spot{rules.startRow, 1};
  maze.at(spot).isPath = true;
  maze.path.push_back(spot);
  // A grid of one column is crossed by its start cell alone.
  while (spot.column < columns) {
    if (!addNextCell(maze, spot, rules)) {
      if (rules.tracesDeadEnds) trace("No solution");
      return std::nullopt;
    }
    spot = maze.path.back();
    // Checked after every step, so a path that reaches the last column with one cell too many is
    // refused as well. A limit of 0 means none.
    if (rules.mostCells > 0 && std::ssize(maze.path) > rules.mostCells) return std::nullopt;
  }
  maze.at(spot).walls[static_cast<int>(Direction::East)] = false;
  maze.exitRow = spot.row;
  return maze;
}

Maze generateMaze(int rows, int columns, const MazeRules& rules) {
  std::optional<Maze> longest;
  for (int attempt = 0; attempt < rules.attempts; ++attempt) {
    std::optional<Maze> maze = growPath(rows, columns, rules);
    if (!maze) continue;
    if (rules.accepts ? rules.accepts(*maze) : longEnough(*maze)) return std::move(*maze);
    // Remembers the longest path that was turned down; of equal ones the first stays. The straight
    // path serves only when no attempt crossed the grid.
    if (!longest || maze->path.size() > longest->path.size()) longest = std::move(maze);
  }
  return longest ? std::move(*longest) : straightPath(rows, columns, rules.startRow);
}

// Each cell off the path opens one wall that still stands, if it has any. Walls between two path
// cells are left alone, so in a freshly grown maze the path stays the only way through. Cells off
// it may end up joined only to each other, out of reach of the path.
void complicateMaze(Maze& maze) {
  for (int row = 1; row <= maze.rows(); ++row) {
    for (int column = 1; column <= maze.columns(); ++column) {
      const Spot spot{row, column};
      if (maze.at(spot).isPath) continue;
      for (const Direction direction : shuffled(directionsWithin(maze, spot, false))) {
        if (!maze.at(spot).wall(direction)) continue;
        maze.open(spot, direction);
        break;
      }
    }
  }
}
