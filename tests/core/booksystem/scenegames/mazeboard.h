#pragma once

#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/testgame.h"

// How a player reads a maze off the screen: the grid from its floor pictures, and where things
// stand on it. Rows and columns count from 1; column 0 is the square left of the first column.

struct Cell {
  int row = 0;
  int column = 0;
  auto operator<=>(const Cell&) const = default;
};

enum class Way { North, South, West, East };

inline Cell step(Cell cell, Way way) {
  switch (way) {
    case Way::North: return {cell.row - 1, cell.column};
    case Way::South: return {cell.row + 1, cell.column};
    case Way::West: return {cell.row, cell.column - 1};
    case Way::East: return {cell.row, cell.column + 1};
  }
  return cell;
}

class Grid {
 public:
  /// From the floor pictures; none when there are none.
  static std::optional<Grid> of(const std::vector<Seen>& floors) {
    if (floors.empty()) return std::nullopt;
    Grid grid;
    grid.pPitch = floors[0].box.width();
    grid.pOrigin = floors[0].at();
    for (const Seen& floor : floors) {
      grid.pOrigin.x = std::min(grid.pOrigin.x, floor.at().x);
      grid.pOrigin.y = std::min(grid.pOrigin.y, floor.at().y);
    }
    for (const Seen& floor : floors) {
      const Cell cell = grid.cellAt(floor.at());
      grid.rows = std::max(grid.rows, cell.row);
      grid.columns = std::max(grid.columns, cell.column);
    }
    return grid;
  }

  Cell cellAt(Vec2 point) const {
    return {static_cast<int>(std::lround((point.y - pOrigin.y) / pPitch)) + 1,
            static_cast<int>(std::lround((point.x - pOrigin.x) / pPitch)) + 1};
  }
  Vec2 at(Cell cell) const {
    return pOrigin +
           Vec2{static_cast<float>(cell.column - 1), static_cast<float>(cell.row - 1)} * pPitch;
  }
  /// Whether a thing seen lies on a cell, rather than somewhere between two.
  bool standsOn(Vec2 point) const { return distance(point, at(cellAt(point))) < pPitch / 10; }
  float pitch() const { return pPitch; }

  int rows = 0;
  int columns = 0;

 private:
  Vec2 pOrigin;
  float pPitch = 1;
};

/// The first picture of the board whose name is one of those.
inline std::optional<Seen> pictureNamed(const Board& board, std::string_view folder,
                                        const std::set<std::string>& names,
                                        std::optional<Rect> area = {}) {
  for (const Seen& seen : board.pictures(folder, area)) {
    if (names.contains(seen.name)) return seen;
  }
  return std::nullopt;
}

/// A maze as the child sees it: the grid, the walls between cells, and the goal, which may lie
/// just beyond the last column.
struct WalledMaze {
  Grid grid;
  /// Pairs of neighbouring cells with a wall between them.
  std::set<std::pair<Cell, Cell>> walls;
  Cell goal;

  /// Reads the walls from their pictures: an upright one stands between a cell and the next to
  /// the east, a lying one between a cell and the next to the south.
  void readWalls(const Board& board, std::string_view wallPicture) {
    const float half = grid.pitch() / 2;
    for (const Seen& wall : board.pictures(wallPicture)) {
      const bool upright = wall.box.height() > wall.box.width();
      const Cell before = grid.cellAt(wall.at() - (upright ? Vec2{half, 0} : Vec2{0, half}));
      walls.insert(std::minmax(before, step(before, upright ? Way::East : Way::South)));
    }
  }

  bool open(Cell from, Way way) const {
    const Cell to = step(from, way);
    if (to.row < 1 || to.row > grid.rows || to.column < 1) return false;
    if (to.column > grid.columns && to != goal) return false;
    return !walls.contains(std::minmax(from, to));
  }

  /// The fewest steps from a cell to the goal, by `open`; none when there is no way.
  template <class Open>
  std::vector<Way> wayFrom(Cell from, const Open& isOpen) const {
    std::map<Cell, std::pair<Cell, Way>> cameFrom;
    std::deque<Cell> queue = {from};
    std::set<Cell> seen = {from};
    while (!queue.empty() && !seen.contains(goal)) {
      const Cell cell = queue.front();
      queue.pop_front();
      for (const Way way : {Way::North, Way::South, Way::West, Way::East}) {
        const Cell next = step(cell, way);
        if (!isOpen(cell, way) || seen.contains(next)) continue;
        seen.insert(next);
        cameFrom[next] = {cell, way};
        queue.push_back(next);
      }
    }
    std::vector<Way> ways;
    for (Cell cell = goal; cell != from && cameFrom.contains(cell); cell = cameFrom[cell].first)
      ways.insert(ways.begin(), cameFrom[cell].second);
    return ways;
  }
  std::vector<Way> wayFrom(Cell from) const {
    return wayFrom(from, [this](Cell cell, Way way) { return open(cell, way); });
  }
};

/// The arrow buttons' taps for a walk.
inline Moves arrowTaps(const Board& board, std::string_view folder, const std::vector<Way>& ways) {
  static const std::map<Way, std::string> kNames = {
      {Way::North, "up"}, {Way::South, "down"}, {Way::West, "left"}, {Way::East, "right"}};
  Moves moves;
  for (const Way way : ways) {
    for (const Seen& seen : board.pictures(folder)) {
      if (seen.name == kNames.at(way)) moves.push_back({seen.at()});
    }
  }
  return moves;
}
