/*
 * Maps a level to its grid, a grid to its layout file name and that name back to a level, and a
 * puzzle id to the file of its picture.
 */
#include "scenes/puzzlegame/puzzlelevels.h"

#include <fmt/format.h>

#include <algorithm>

PuzzleGrid gridOf(int level) {
  // Level 0 gives the 2 by 2 grid and level 9 the 7 by 5 one, so at() stays in range.
  return kPuzzleLevels.at(std::clamp(level, 1, static_cast<int>(kPuzzleLevels.size())) - 1);
}

std::string layoutFileOf(PuzzleGrid grid) {
  return fmt::format("layout{}x{}.xml", grid.columns, grid.rows);
}

std::optional<int> levelOfLayout(const std::string& layoutFile) {
  for (std::size_t index = 0; index < kPuzzleLevels.size(); ++index) {
    if (layoutFileOf(kPuzzleLevels[index]) == layoutFile) return static_cast<int>(index) + 1;
  }
  return std::nullopt;
}

Path pictureOf(const PuzzleId& puzzleId) {
  if (puzzleId.isCustom()) return inTemporary(kCustomPicture);
  return fmt::format("resource/puzzlegame/{}/scene{}.jpg", puzzleId.collection, puzzleId.index);
}
