#include "core/booksystem/scenegames/framework/maze.h"

#include "platform/system/random.h"
#include "support/test.h"

namespace {

using MazeTest = AppTest;

std::string describe(const Maze& maze) {
  std::string text;
  for (int row = 1; row <= maze.rows(); ++row) {
    for (int column = 1; column <= maze.columns(); ++column) {
      const Spot spot{row, column};
      text += maze.at(spot).isPath ? 'o' : '.';
      text += maze.wall(spot, Direction::East) ? '|' : ' ';
    }
    text += '\n';
  }
  return text;
}

/// Checks the walls and the path, and that the path is the only way from the start to the exit.
void expectSound(const Maze& maze, int startRow) {
  SCOPED_TRACE(describe(maze));
  const int rows = maze.rows();
  const int columns = maze.columns();
  ASSERT_FALSE(maze.path.empty());
  EXPECT_EQ(maze.path.front(), (Spot{startRow, 1}));
  EXPECT_EQ(maze.path.back(), (Spot{maze.exitRow, columns}));
  std::vector<int> order(static_cast<std::size_t>(rows * columns), -1);
  const auto place = [&](Spot spot) -> int& {
    return order[static_cast<std::size_t>((spot.row - 1) * columns + spot.column - 1)];
  };
  for (int i = 0; i < std::ssize(maze.path); ++i) {
    const Spot spot = maze.path[i];
    ASSERT_TRUE(maze.inside(spot));
    EXPECT_EQ(place(spot), -1) << "a cell twice on the path";
    EXPECT_TRUE(maze.at(spot).isPath);
    place(spot) = i;
    EXPECT_TRUE(spot.column < columns || i + 1 == std::ssize(maze.path));
  }
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      const Spot spot{row, column};
      EXPECT_EQ(maze.at(spot).isPath, place(spot) >= 0);
      for (const Direction direction : kDirections) {
        const Spot next = spot.towards(direction);
        if (!maze.inside(next)) {
          const bool isExit = spot == Spot{maze.exitRow, columns} && direction == Direction::East;
          EXPECT_EQ(maze.wall(spot, direction), !isExit);
          continue;
        }
        EXPECT_EQ(maze.wall(spot, direction), maze.wall(next, opposite(direction)));
        // Two path cells are joined only where one follows the other.
        if (place(spot) >= 0 && place(next) >= 0) {
          EXPECT_EQ(!maze.wall(spot, direction), std::abs(place(spot) - place(next)) == 1);
        }
      }
    }
  }
  // Each passage off the path opens onto at most one path cell, so it can lead nowhere else.
  std::vector<bool> seen(order.size(), false);
  for (int i = 0; i < std::ssize(order); ++i) {
    if (order[i] >= 0 || seen[i]) continue;
    std::vector<Spot> stack = {{i / columns + 1, i % columns + 1}};
    seen[i] = true;
    std::set<int> pathCellsReached;
    while (!stack.empty()) {
      const Spot spot = stack.back();
      stack.pop_back();
      for (const Direction direction : kDirections) {
        const Spot next = spot.towards(direction);
        if (maze.wall(spot, direction) || !maze.inside(next)) continue;
        const int j = (next.row - 1) * columns + next.column - 1;
        if (order[j] >= 0) {
          pathCellsReached.insert(j);
        } else if (!seen[j]) {
          seen[j] = true;
          stack.push_back(next);
        }
      }
    }
    EXPECT_LE(pathCellsReached.size(), 1u);
  }
}

TEST_F(MazeTest, EveryGridGivesASoundMazeWithAndWithoutSidePassages) {
  // Grids that hold no path long enough try every attempt, so they are given fewer here.
  const MazeRules plain{.attempts = 200, .tracesDeadEnds = false};
  const MazeRules apart{.keepsApart = true, .attempts = 200, .tracesDeadEnds = false};
  for (const MazeRules* rules : {&plain, &apart}) {
    for (int rows = 1; rows <= 8; ++rows) {
      for (int columns = 1; columns <= 12; ++columns) {
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
          SCOPED_TRACE(testing::Message() << rows << " x " << columns << ", seed " << seed
                                          << (rules->keepsApart ? ", kept apart" : ""));
          gRandom->seed(seed);
          Maze maze = generateMaze(rows, columns, *rules);
          expectSound(maze, 1);
          if (rules->keepsApart) {
            // No path cell touches another but the ones before and after it.
            for (std::size_t i = 0; i < maze.path.size(); ++i) {
              for (std::size_t j = i + 2; j < maze.path.size(); ++j) {
                const Spot a = maze.path[i];
                const Spot b = maze.path[j];
                EXPECT_NE(std::abs(a.row - b.row) + std::abs(a.column - b.column), 1);
              }
            }
          } else {
            complicateMaze(maze);
            expectSound(maze, 1);
          }
          if (::testing::Test::HasFailure()) return;
        }
      }
    }
  }
}

TEST_F(MazeTest, APathIsAcceptedAtOneAndAHalfTimesTheColumnsAndLeavesEastwards) {
  for (const auto& [rows, columns, least] : {std::tuple(5, 5, 8), {4, 4, 6}, {3, 6, 9}}) {
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
      gRandom->seed(seed);
      const Maze maze = generateMaze(rows, columns);
      EXPECT_GE(std::ssize(maze.path), least) << rows << " x " << columns;
      // The shuffle never keeps the listed order, and south comes before east there.
      EXPECT_EQ(maze.path.at(1), (Spot{1, 2}));
    }
  }
}

TEST_F(MazeTest, AGridWithNoLongEnoughPathEndsWithTheLongestFound) {
  // Two columns always end after two cells, one row after its columns, and a single cell at once.
  for (const auto& [rows, columns, length] : {std::tuple(5, 2, 2), {1, 7, 7}, {1, 1, 1}}) {
    const Maze maze = generateMaze(rows, columns, {.attempts = 50});
    EXPECT_EQ(std::ssize(maze.path), length) << rows << " x " << columns;
    EXPECT_EQ(traced("No solution"), 0);
  }
  // Where a path may only leave the first column eastwards, a start row can be chosen, and a
  // path that is never accepted still gives the longest.
  gRandom->seed(3);
  std::size_t longest = 0;
  const MazeRules never{.startRow = 3,
                        .eastOnlyInFirstColumn = true,
                        .accepts =
                            [&](const Maze& maze) {
                              longest = std::max(longest, maze.path.size());
                              return false;
                            },
                        .attempts = 300,
                        .tracesDeadEnds = false};
  const Maze maze = generateMaze(4, 6, never);
  expectSound(maze, 3);
  EXPECT_EQ(maze.path.size(), longest);
  EXPECT_EQ(maze.path.at(1), (Spot{3, 2}));
}

TEST_F(MazeTest, ADeadEndIsTracedAndGivesNoMaze) {
  int deadEnds = 0;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    gRandom->seed(seed);
    if (!growPath(6, 6)) ++deadEnds;
  }
  EXPECT_GT(deadEnds, 0);
  EXPECT_EQ(traced("No solution"), deadEnds);
}

}  // namespace
