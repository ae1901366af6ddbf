#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/picture.h"
#include "platform/system/path.h"
#include "scenes/puzzlegame/userdata/puzzlesdata.h"

// What the jigsaw's screens share: its levels, its pictures and what they open one another with.

struct PuzzleGrid {
  int columns;
  int rows;
};

/// Level 1 is the first.
inline constexpr std::array<PuzzleGrid, 5> kPuzzleLevels{{{2, 2}, {3, 3}, {4, 4}, {6, 4}, {7, 5}}};
inline constexpr char kPuzzleCollection[] = "puzzlepackage1";
inline constexpr int kPuzzlesInCollection = 20;
/// Where a photo waits to be cut.
inline constexpr char kCustomPicture[] = "custom.jpg";

/// Of a level from 1, which is clamped.
PuzzleGrid gridOf(int level);
/// "layout4x4.xml".
std::string layoutFileOf(PuzzleGrid grid);
/// Only for the levels' own layout files.
std::optional<int> levelOfLayout(const std::string& layoutFile);
/// The picture that a jigsaw is cut from.
Path pictureOf(const PuzzleId& puzzleId);
/// "Custom", for a photo.
inline PuzzleId customPuzzle() { return {}; }

/// For `scenes::kPuzzleCreator`.
struct PuzzleCutParams {
  PuzzleId puzzleId;
  int rows = 4;
  int columns = 4;
};

/// For `scenes::kPuzzle`.
struct PuzzleBoardParams {
  /// Piece i, from 1, is the i-th.
  std::vector<std::shared_ptr<Picture>> pieces;
  std::string layout = "layout2x2.xml";
  PuzzleId puzzleId;
};

/// For `scenes::kChooseLevelPopup`.
struct PuzzleChoiceParams {
  PuzzleId puzzleId;
};

/// For `scenes::kFinishPuzzlePopup`.
struct PuzzleFinishParams {
  PuzzleId puzzleId;
  /// How many stars to show.
  int level = 0;
  /// Kept, but the popup shows no button that calls them.
  std::function<void()> sendButtonCallback;
  std::function<void()> saveButtonCallback;
};
