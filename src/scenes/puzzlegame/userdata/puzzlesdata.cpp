/*
 * Holds the finished levels and the last chosen one in memory, and reads and writes them as a
 * single JSON table. loadFile replaces what memory holds, while completePuzzle and setLastLevel
 * change it and then hand the whole table over for saving.
 */
#include "scenes/puzzlegame/userdata/puzzlesdata.h"

#include "platform/system/jsontable.h"

PuzzlesData* gPuzzlesData = nullptr;

namespace {

const Path kFile = inDocuments("puzzlesdata.json");
constexpr int kHighestLevel = 5;

}  // namespace

void PuzzlesData::loadFile() {
  const Json table = loadSavedTable(kFile);
  pLevel = integerOf(table, "pLevel", 1, kHighestLevel, kFile.name).value_or(1);
  pPuzzles.clear();
  const Json& puzzles = memberOf(table, "pPuzzles");
  if (table.contains("pPuzzles") && !puzzles.is_object())
    traceUnreadable(kFile.name, "pPuzzles", puzzles, "a table");
  for (const auto& entry : puzzles.items()) {
    // An entry that yields no level is left out by itself, and the others still load.
    if (const auto level = integerOf(puzzles, entry.key(), 1, kHighestLevel, kFile.name))
      pPuzzles[entry.key()] = *level;
  }
}

void PuzzlesData::saveFile() const {
  saveTableLater({{"pPuzzles", pPuzzles}, {"pLevel", pLevel}}, kFile);
}

void PuzzlesData::completePuzzle(const PuzzleId& puzzleId, int level) {
  if (puzzleId.isCustom()) return;
  pPuzzles[puzzleId.key()] = level;
  saveFile();
}

std::optional<int> PuzzlesData::getPuzzleLevel(const PuzzleId& puzzleId) const {
  // The check comes first because at() throws for a key that is not in the map.
  if (puzzleId.isCustom() || !isPuzzleCompleted(puzzleId.key())) return std::nullopt;
  return pPuzzles.at(puzzleId.key());
}

void PuzzlesData::setLastLevel(int level) {
  pLevel = level;
  saveFile();
}
