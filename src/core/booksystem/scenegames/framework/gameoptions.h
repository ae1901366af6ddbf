#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/booksystem/scenegames/gameevents.h"
#include "platform/display/geometry.h"
#include "platform/time/clock.h"

/// Where a game's level comes from.
enum class Start {
  /// The child is asked every time.
  Chooser,
  /// The level given, else the one stored for the player.
  StoredLevel,
  NoLevel,
};

/// The order in which a level's puzzles are played.
enum class PuzzleOrder {
  AsWritten,
  /// Shuffled when the item says `random="1"`.
  AsItemSays,
  /// The game has no puzzles.
  None,
};

/// How a solved round is reported. Only `WithProgress` can feed a progress bar.
enum class RoundReport {
  WithProgress,
  Bare,
  BareExceptLast,
  /// With progress, but the last round is reported only by the game's completion.
  ProgressExceptLast,
};

// The rectangles that games lay their boards out in.
inline constexpr Rect kFullArea = Rect::around({666, 480}, {1332, 960});
inline constexpr Rect kBandArea = Rect::around({666, 480}, {1332, 480});
inline constexpr Rect kSmallArea = Rect::around({562, 334}, {1123, 668});

/// How a game differs from the others in what the framework does for it.
struct GameOptions {
  Start start = Start::StoredLevel;
  /// The board's coordinates; its middle lies on the item's position. Without one, the board's
  /// origin does.
  std::optional<Rect> area;
  /// What the item must have, or the game does not start: paths of children, the last of which may
  /// be an attribute, as in "puzzles/puzzle/max". Every element along a path must have the rest.
  std::vector<std::string_view> needs;
  /// Attributes that are numbers, by paths as in `needs`, read on every element along the path
  /// when the game is built. Those that several elements of one name hold are read then anyway
  /// (`checkNumbers`): list here one that a book may give to a single element, such as a flag that
  /// only one puzzle sets.
  std::vector<std::string_view> numbers;
  GameCompletedParams completion;
  /// The name that "startgame" reports, when it is not the item's `gamemodule`.
  std::string_view module;

  // For a game of rounds.

  /// Unless the item says `iterations`.
  int rounds = 5;
  PuzzleOrder puzzles = PuzzleOrder::AsWritten;
  RoundReport report = RoundReport::WithProgress;
  /// How long a solved round stays on the screen.
  Milliseconds pause = 2500;
  /// The item's play curtain covers the game at every start, and the first round is dealt when
  /// its button is released.
  bool waitsForPlay = false;
};
