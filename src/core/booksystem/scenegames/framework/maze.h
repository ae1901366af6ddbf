#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

// A rectangular maze of cells with one path through it, from a start cell in the first column to
// an exit in the last. Rows and columns count from 1; the path's cells are kept in their order.

enum class Direction { North, South, West, East };

inline constexpr std::array kDirections = {Direction::North, Direction::South, Direction::West,
                                           Direction::East};

Direction opposite(Direction direction);

/// A cell of the grid.
struct Spot {
  int row = 0;
  int column = 0;

  Spot towards(Direction direction) const;
  bool operator==(const Spot&) const = default;
};

struct MazeCell {
  /// Standing walls, by `Direction`.
  std::array<bool, 4> walls{true, true, true, true};
  bool isPath = false;

  bool wall(Direction direction) const { return walls[static_cast<int>(direction)]; }
};

class Maze {
 public:
  Maze(int rows, int columns);

  int rows() const { return pRows; }
  int columns() const { return pColumns; }
  bool inside(Spot spot) const;
  MazeCell& at(Spot spot) { return pCells[index(spot)]; }
  const MazeCell& at(Spot spot) const { return pCells[index(spot)]; }
  /// Whether a wall stands on that side of the cell; outside the grid every wall stands.
  bool wall(Spot spot, Direction direction) const;
  /// Opens the wall on both of its sides.
  void open(Spot spot, Direction direction);

  /// The path's cells, the start first.
  std::vector<Spot> path;
  /// The row of the exit, whose east wall is open; 0 until the path reaches the last column.
  int exitRow = 0;

 private:
  std::size_t index(Spot spot) const {
    return static_cast<std::size_t>((spot.row - 1) * pColumns + spot.column - 1);
  }

  int pRows;
  int pColumns;
  std::vector<MazeCell> pCells;
};

/// What one maze game's paths differ in from another's.
struct MazeRules {
  int startRow = 1;
  /// A cell joins the path only if no path cell but the one before touches it, so that the path
  /// never runs beside itself.
  bool keepsApart = false;
  /// In the first column the path may only go east, so one that comes back there is stuck.
  bool eastOnlyInFirstColumn = false;
  /// Whether a path that reached the exit is good enough. By default it must have at least one
  /// and a half times as many cells as there are columns.
  std::function<bool(const Maze&)> accepts;
  /// An attempt whose path grows past this many cells is given up, for a game that wants short
  /// ones; 0 for no limit.
  int mostCells = 0;
  /// Attempts before the longest path found so far is taken instead.
  int attempts = 1000;
  bool tracesDeadEnds = true;
};

/// One attempt at a path; none when it runs into a dead end. The directions are tried in a
/// shuffled order, and the first neighbour that may join the path is taken, with no going back.
std::optional<Maze> growPath(int rows, int columns, const MazeRules& rules = {});

/// Attempts until the rules accept a path. Should none be accepted in time, the longest found is
/// taken, and should none reach the exit at all, a straight one along the start row. Rows and
/// columns must be 1 or more, and the start row one of the rows.
Maze generateMaze(int rows, int columns, const MazeRules& rules = {});

/// Opens one more wall of every cell off the path, so that dead ends and side passages lie beside
/// it. Each such cell opens at most one, so none of them leads from the path back onto it: the
/// path stays the only way through.
void complicateMaze(Maze& maze);
