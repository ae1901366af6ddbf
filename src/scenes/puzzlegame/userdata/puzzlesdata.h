#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/system/files.h"

/// A picture of a collection, or, without a collection, the child's own photo.
struct PuzzleId {
  std::string collection;
  int index = 0;

  bool isCustom() const { return collection.empty(); }
  std::string key() const { return collection + "_" + std::to_string(index); }
};

/// The level, 1 to 5, at which each jigsaw was finished, and the level last chosen. Saved on every
/// change. Nothing is kept for a photo.
class PuzzlesData {
 public:
  void loadFile();
  void saveFile() const;

  /// Replaces the level stored before.
  void completePuzzle(const PuzzleId& puzzleId, int level);
  bool isPuzzleCompleted(const std::string& key) const { return pPuzzles.contains(key); }
  std::optional<int> getPuzzleLevel(const PuzzleId& puzzleId) const;

  int getLastLevel() const { return pLevel; }
  void setLastLevel(int level);

 private:
  std::map<std::string, int> pPuzzles;
  int pLevel = 1;
};

extern PuzzlesData* gPuzzlesData;
