#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/booksystem/sceneitems/sceneitem.h"

/// A mini-game as the rest of the app sees it. Nothing can be played before `startGame`; from then
/// on the game reports the `game_events` on its display group.
class GameItem : public SceneItem {
 public:
  /// Starts, or starts again from the first round. What becomes of the level is up to the game.
  virtual void startGame(std::optional<int> level = std::nullopt) = 0;

  /// The level being played, which a win is recorded with; none for a game without levels.
  std::optional<int> pLevel;

 protected:
  GameItem() : SceneItem("game") {}
};

/// How to make each game, by the name that an item's `gamemodule` gives.
using GameModules = std::map<std::string, std::function<std::unique_ptr<GameItem>()>>;

inline GameModules* gGameModules = nullptr;
