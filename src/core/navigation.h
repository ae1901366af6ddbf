#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/booksystem/scenegames/gameevents.h"
#include "core/scenenames.h"

// The ways from a book back into the shell, and what those screens are opened with.

inline constexpr char kDefaultBook[] = "direction";

/// Where the back button of a game leads: the menu of a book.
struct BackTo {
  std::string bookId = kDefaultBook;
};

extern BackTo gBackTo;

/// For `scenes::kActivities`.
struct BookMenuParams {
  std::string bookId = kDefaultBook;
};

/// For `scenes::kChooseGameLevel`.
struct LevelChooserParams {
  /// Told 1, 2 or 3, once the chooser has closed.
  std::function<void(int)> callback;
};

/// For `scenes::kGameCompleted`.
struct CelebrationParams {
  /// Plays the game again, at a level or without one.
  std::function<void(std::optional<int>)> startGame;
  GameCompletedParams data;
  /// The tune that plays again when the celebration closes over the game.
  std::string music = "gamemusic";
};

/// Set by the game popup before it closes: false when the child wants to play again.
extern std::optional<bool> gContinue;

void gotoBookMenu(const std::string& bookId, Transition transition = kSceneFade);
