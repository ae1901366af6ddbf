/*
 * Plays the race along coloured paths from what the screen shows, then tests the generator of
 * those paths directly. The player groups the discs by colour into lanes, finds the character
 * waiting at each start and taps the one with the fewest or the most joints. While the characters
 * run it makes no move. The generator tests skip the screen: they seed gRandom, grow the paths and
 * examine cells, walls and lengths.
 */
#include "core/booksystem/scenegames/direction/shortestpath.h"

#include <map>
#include <set>

#include "core/booksystem/scenegames/gameevents.h"
#include "platform/system/random.h"
#include "support/bookplayers.h"
#include "support/testgame.h"

namespace {

/// One coloured path as the screen shows it.
struct Lane {
  // A width of 0 means that no large disc of this colour has been met yet.
  Rect start;
  /// The small discs at its joints: one for every cell it crosses, and one at its way out.
  int joints = 0;
  // Keeps its default value when no character stands to the left of the start.
  Seen character;
};

/// The paths, each with the character nearest to the left of its start disc.
std::vector<Lane> lanes(const Board& board) {
  // Colour names are the keys of an ordered map, so two readings of the same paths list them in
  // the same order and can be compared by index.
  const auto discs = board.discs();
  float largest = 0;
  for (const Seen& disc : discs) largest = std::max(largest, disc.box.width());
  std::map<std::string, Lane> byColor;
  for (const Seen& disc : discs) {
    Lane& lane = byColor[disc.name];
    // Size tells the discs apart: if the largest is 60 wide, one of 25 is a joint and one of 30 is
    // not. Among the large discs of a colour the leftmost is the start, in whatever order they
    // come.
    if (disc.box.width() < largest / 2) {
      ++lane.joints;
    } else if (lane.start.width() == 0 || disc.at().x < lane.start.center().x) {
      lane.start = disc.box;
    }
  }
  const auto characters = board.pictures("shortestpath/");
  std::vector<Lane> found;
  for (auto& [color, lane] : byColor) {
    float nearest = 1e9f;
    for (const Seen& character : characters) {
      const float away = distance(character.at(), lane.start.center());
      if (character.at().x < lane.start.center().x && away < nearest) {
        nearest = away;
        lane.character = character;
      }
    }
    found.push_back(lane);
  }
  return found;
}

/// Every character stands before the start line, so the race has not begun.
bool waitingAtTheStart(const Board& board, const std::vector<Lane>& all) {
  // Nothing on the screen must not pass for a race about to begin, and all_of would hold for an
  // empty list of characters.
  if (all.empty()) return false;
  float startLine = 1e9f;
  for (const Lane& lane : all) startLine = std::min(startLine, lane.start.center().x);
  const auto characters = board.pictures("shortestpath/");
  return !characters.empty() && std::ranges::all_of(characters, [&](const Seen& character) {
    return character.at().x < startLine;
  });
}

// A joint for every cell makes the number of joints a measure of length: of lanes with 7, 9 and
// 11, the right player taps the first and the wrong one the last. The check for waiting characters
// also ensures that there is a lane to pick from. With a single lane both players tap the same
// one.
Moves tapLane(const Board& board, bool shortest) {
  auto all = lanes(board);
  if (!waitingAtTheStart(board, all)) return {};
  const auto byJoints = [](const Lane& a, const Lane& b) { return a.joints < b.joints; };
  const Lane& lane = shortest ? *std::ranges::min_element(all, byJoints)
                              : *std::ranges::max_element(all, byJoints);
  return {{lane.character.at()}};
}

const GamePlayer kShortestPath = {
    .screen = "direction/gamescene5",
    .right = [](Board& board) { return tapLane(board, true); },
    .wrong = [](Board& board) { return tapLane(board, false); },
    .answer = {"sound/wrong", "gamerepeat"},
    .turns = 120,
};

INSTANTIATE_TEST_SUITE_P(ShortestPath, EveryGame, testing::Values(kShortestPath), gameName);

using ShortestPathRules = GameTest;

// The guess is judged some time after the tap, hence the wait for the report. Five solved rounds
// after the one mistake show that it neither counted as a round nor used one up.
TEST_F(ShortestPathRules, AWrongGuessIsPlayedAgainAndDoesNotCount) {
  begin(kShortestPath, 2);
  make(kShortestPath.wrong(board), 0);
  waitUntil([this] { return reported(game_events::kWrong) > 0; }, 20000);
  EXPECT_EQ(reported(game_events::kRoundSolved), 0);
  EXPECT_EQ(played("sound/wrong"), 1);
  ASSERT_TRUE(win(kShortestPath));
  EXPECT_EQ(reported(game_events::kRoundSolved), 5);
  EXPECT_EQ(reported(game_events::kWrong), 1);
}

TEST_F(ShortestPathRules, ThePathsHoldStillWhileTheCharactersRun) {
  begin(kShortestPath, 3);
  const auto before = lanes(board);
  make(kShortestPath.right(board), 0);
  wait(1500);
  const auto running = lanes(board);
  ASSERT_EQ(running.size(), before.size());
  // Index i means the same colour in both readings, because lanes lists them by colour name.
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_NEAR(running[i].start.center().x, before[i].start.center().x, 0.5);
    EXPECT_NEAR(running[i].start.center().y, before[i].start.center().y, 0.5);
  }
  // Without this, the comparison above would also hold if the race had never started.
  EXPECT_FALSE(waitingAtTheStart(board, running));
}

TEST_F(ShortestPathRules, OnePathWinsAtAnyTapAndFewCharactersComeAgain) {
  beginChanged(kShortestPath.screen, 3, [](XmlNode& item) {
    setOnPuzzles(item, "numpaths", 1);
    XmlNode& objects = *item.child("objects");
    while (objects.numChildren() > 1) objects.removeChild(*objects.children().back());
  });
  ASSERT_EQ(board.pictures("shortestpath/").size(), 1u);
  make({{board.picture("shortestpath/").at()}}, 0);
  waitUntil([this] { return reported(game_events::kRoundSolved) > 0; }, 20000);
  EXPECT_EQ(played("sound/completed"), 1);

  // Two kinds of character are left for at least four paths, so pictures have to repeat. Paths of
  // the same colour would merge into one lane, and the last count would then fall short.
  beginChanged(kShortestPath.screen, 3, [](XmlNode& item) {
    XmlNode& objects = *item.child("objects");
    while (objects.numChildren() > 2) objects.removeChild(*objects.children().back());
  });
  const auto characters = board.pictures("shortestpath/");
  std::set<std::string> names;
  for (const Seen& character : characters) names.insert(character.name);
  EXPECT_GE(characters.size(), 4u);
  EXPECT_EQ(names.size(), 2u);
  // And every path has a colour of its own.
  EXPECT_EQ(lanes(board).size(), characters.size());
}

using ShortestPathGenerator = AppTest;

// True when the two cells are neighbours with no wall between them; cells that do not touch give
// false.
bool joins(const Maze& maze, Spot from, Spot to) {
  for (const Direction direction : kDirections) {
    if (from.towards(direction) == to) return !maze.wall(from, direction);
  }
  return false;
}

// An empty result is an attempt given up, and a path of exactly 8 cells is still allowed. At least
// one of the 200 seeds must give up, or the limit would not have been put to the test.
TEST_F(ShortestPathGenerator, GivesUpAnAttemptThatGrowsPastItsLimit) {
  int givenUp = 0;
  for (int seed = 1; seed <= 200; ++seed) {
    gRandom->seed(seed);
    const auto maze = growPath(5, 6, {.mostCells = 8, .tracesDeadEnds = false});
    if (maze) {
      EXPECT_LE(std::ssize(maze->path), 8);
    }
    givenUp += !maze;
  }
  EXPECT_GT(givenUp, 0);
}

TEST_F(ShortestPathGenerator, EndsWithOneStrictlyShortestPathOnEveryGrid) {
  // Every grid that the race reads: of three columns at least, since with two every path would
  // be two cells long, and of at most six rows by ten columns.
  for (int rows = 1; rows <= 6; ++rows) {
    for (int columns = 3; columns <= 10; ++columns) {
      for (int seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(testing::Message() << rows << " x " << columns << ", seed " << seed);
        // Every grid and seed gets a number of its own, such as 7919 + 62 + 4 = 7985 for 2 x 4
        // with seed 1. Seeding before the winner is drawn lets a failing case be repeated from its
        // trace.
        gRandom->seed(seed * 7919 + rows * 31 + columns);
        const int winner = gRandom->between(0, rows - 1);
        const auto mazes = ShortestPath::growPaths(rows, columns, rows, winner);
        ASSERT_EQ(std::ssize(mazes), rows);
        for (int i = 0; i < rows; ++i) {
          const Maze& maze = mazes[i];
          // Paths and winner are counted from 0 but rows of the grid from 1, so path 0 starts in
          // row 1. There is one path for every row.
          ASSERT_EQ(maze.path.front(), (Spot{i + 1, 1}));
          EXPECT_EQ(maze.path[1], (Spot{i + 1, 2}));
          for (std::size_t k = 1; k < maze.path.size(); ++k) {
            ASSERT_TRUE(joins(maze, maze.path[k - 1], maze.path[k]));
            // After the start no path comes back to the first column, where the other paths begin.
            EXPECT_GT(maze.path[k].column, 1);
          }
          EXPECT_EQ(maze.path.back().column, columns);
          // The way out is an open wall on the east side of the last column.
          EXPECT_FALSE(maze.wall(maze.path.back(), Direction::East));
          // A tie would leave two right answers, so equal length fails too. With one row there is
          // no rival to compare.
          if (i != winner) {
            EXPECT_GT(maze.path.size(), mazes[winner].path.size());
          }
        }
      }
    }
  }
}

TEST_F(ShortestPathGenerator, GivesTheWinnerAShortLeadOfTwoCellsOnTheShippedGrids) {
  for (int rows = 3; rows <= 5; ++rows) {
    for (int columns = 5; columns <= 8; ++columns) {
      for (int seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(testing::Message() << rows << " x " << columns << ", seed " << seed);
        gRandom->seed(seed * 104729 + rows * 13 + columns);
        const int winner = gRandom->between(0, rows - 1);
        const auto mazes = ShortestPath::growPaths(rows, columns, rows, winner);
        const int length = static_cast<int>(mazes[winner].path.size());
        // A straight run takes as many cells as there are columns, so the winner makes some
        // detour. On 6 columns it has 7 to 9 cells, and against a winner of 7 the others need at
        // least 9.
        EXPECT_GE(length, columns + 1);
        EXPECT_LE(length, columns + 3);
        for (int i = 0; i < rows; ++i) {
          if (i != winner) {
            EXPECT_GE(std::ssize(mazes[i].path), length + 2);
          }
        }
      }
    }
  }
}

}  // namespace

// Stands outside the unnamed namespace, because kShortestPath cannot be named from another source
// file; callers get a copy.
GamePlayer shortestPathPlayer() { return kShortestPath; }
