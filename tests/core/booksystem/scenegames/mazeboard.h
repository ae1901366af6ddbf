#pragma once

#include <cmath>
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
