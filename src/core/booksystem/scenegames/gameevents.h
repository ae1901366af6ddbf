#pragma once

#include <optional>
#include <string>

/// What a game dispatches on its display group. Books bind these names in their action strings.
namespace game_events {

/// Once for every start, before the first round; carries a `GameStart`.
inline constexpr char kStart[] = "startgame";
/// A right move that does not yet solve the round.
inline constexpr char kRight[] = "gameOK";
inline constexpr char kWrong[] = "gameKO";
/// May carry a `GameProgress`.
inline constexpr char kRoundSolved[] = "gameIterationOK";
/// May carry a `GameCompletedParams`.
inline constexpr char kCompleted[] = "gameCompleted";

}  // namespace game_events

struct GameStart {
  int level = 1;
  std::string sceneName;
  std::string module;
  std::string book;
};

struct GameProgress {
  /// The round just solved, from 1.
  int iteration = 1;
  int maxiterations = 1;
};

struct GameCompletedParams {
  std::optional<int> score;
  /// Without levels, the celebration offers one play button in place of three.
  bool hasLevels = true;
  bool hasSticker = true;
};
