#pragma once

#include <functional>

#include "platform/system/path.h"

namespace memorygame {

/// The card counts that the child chooses from, by level.
struct Level {
  int cards;
  int columns;
};
inline constexpr Level kLevels[] = {{8, 4}, {12, 4}, {16, 4}, {20, 5}};
inline constexpr int kLowestLevel = 1;
inline constexpr int kHighestLevel = 4;

/// The level that was chosen last, kept between visits.
inline const Path kDataFile = inDocuments("memorydata.json");

/// For the card-count popup and the finish popup: what deals the cards at a level.
struct LevelParams {
  std::function<void(int)> callback;
};

}  // namespace memorygame
