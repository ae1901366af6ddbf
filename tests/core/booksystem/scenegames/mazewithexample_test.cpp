#include "core/booksystem/scenegames/gameevents.h"
#include "core/booksystem/scenegames/gameitem.h"
#include "mazeboard.h"
#include "support/bookplayers.h"

namespace {

constexpr const char* kScreen = "direction/gamescene4";
constexpr const char* kFolder = "mazewithexample/";
const std::set<std::string> kTreats = {"bread", "ear-of-corn", "sunflower", "nest-with-eggs"};

/// The two mazes as the child sees them: the footprints of the example on the left, and the duck
/// on the right.
struct Meadow {
  Grid example;
  Grid walked;
  /// The example's way, from cell (1, 1) to the treat.
  std::vector<Cell> way;
  Cell duck;
  /// The footprints that the duck has left behind.
  int footprints = 0;

  /// The arrows from where the duck stands to the treat.
  std::vector<Way> rest() const {
    std::vector<Way> ways;
    Cell at = duck;
    const auto next = std::ranges::find(way, duck);
    for (auto cell = next == way.end() ? way.begin() : next + 1; cell != way.end(); ++cell) {
      for (const Way turn : {Way::North, Way::South, Way::West, Way::East}) {
        if (step(at, turn) == *cell) ways.push_back(turn);
      }
      at = *cell;
    }
    return ways;
  }
};

std::optional<Meadow> meadow(const Board& board) {
  const auto floors = board.pictures("mazewithexample/cell");
  if (floors.empty()) return std::nullopt;
  const auto half = std::ssize(floors) / 2;
  const auto example = Grid::of({floors.begin(), floors.begin() + half});
  const auto walked = Grid::of({floors.begin() + half, floors.end()});
  const auto duck = pictureNamed(board, kFolder, {"walkright", "walkleft", "walkup"});
  const float middle = (floors[half - 1].at().x + floors[half].at().x) / 2;
  const Rect left = {-1e4, -1e4, middle, 1e4};
  const auto treat = pictureNamed(board, kFolder, kTreats, left);
  if (!example || !walked || !duck || !treat || !walked->standsOn(duck->at())) return std::nullopt;

  std::set<Cell> marked;
  for (const Seen& mark : board.pictures("mazewithexample/mark", left))
    marked.insert(example->cellAt(mark.at()));
  marked.insert(example->cellAt(treat->at()));
  Meadow seen{*example, *walked, {{1, 1}}, walked->cellAt(duck->at())};
  seen.footprints = std::ssize(board.pictures("mazewithexample/mark")) - std::ssize(marked) + 1;
  marked.erase({1, 1});
  while (!marked.empty()) {
    const Cell at = seen.way.back();
    const auto next = std::ranges::find_if(marked, [&](Cell cell) {
      return std::abs(cell.row - at.row) + std::abs(cell.column - at.column) == 1;
    });
    if (next == marked.end()) return std::nullopt;
    seen.way.push_back(*next);
    marked.erase(next);
  }
  return seen;
}

Moves followTheFootprints(const Board& board) {
  const auto seen = meadow(board);
  return seen ? arrowTaps(board, kFolder, seen->rest()) : Moves{};
}

/// Off the way, or back onto a cell walked.
Moves strayFromTheWay(const Board& board) {
  const auto seen = meadow(board);
  if (!seen) return {};
  const auto ahead = seen->rest();
  for (const Way way : {Way::North, Way::West, Way::South, Way::East}) {
    if (ahead.empty() || way != ahead[0]) return arrowTaps(board, kFolder, {way});
  }
  return {};
}

const GamePlayer kMazeWithExample = {.screen = kScreen,
                                     .right = followTheFootprints,
                                     .wrong = strayFromTheWay,
                                     .answer = {"snap"},
                                     .reportsWrong = false,
                                     .settling = 400};

INSTANTIATE_TEST_SUITE_P(MazeWithExample, EveryGame, testing::Values(kMazeWithExample), gameName);

class MazeWithExampleRules : public GameTest {
 protected:
  void walk(const std::vector<Way>& ways) { make(arrowTaps(board, kFolder, ways), 400); }
  Meadow seen() const { return meadow(board).value(); }
};

TEST_F(MazeWithExampleRules, TheDuckKeepsToTheWayAndLeavesFootprintsBehind) {
  begin(kScreen, 3);
  // A start names the game by its own short name, not by the folder that the book gives it.
  find<GameItem>()->startGame(3);
  const auto start = std::ranges::find(events, game_events::kStart, &Event::name);
  ASSERT_NE(start, events.end());
  ASSERT_NE(start->as<GameStart>(), nullptr);
  EXPECT_EQ(start->as<GameStart>()->module, "mazewithexample");
  // From the start only east leads in; the others bump, and it hops for north and south.
  for (const Way way : {Way::North, Way::South, Way::West}) {
    sounds.clear();
    walk({way});
    EXPECT_EQ(played("snap"), 1);
    EXPECT_EQ(seen().duck, (Cell{1, 0}));
    EXPECT_EQ(board.pictures("mazewithexample/walk").at(0).name,
              way == Way::West ? "walkleft" : "walkup");
  }
  EXPECT_EQ(reported(game_events::kRight), 0);

  walk({Way::East});
  EXPECT_EQ(seen().footprints, 0);
  walk({seen().rest()[0]});
  EXPECT_EQ(seen().duck, seen().way[1]);
  EXPECT_EQ(seen().footprints, 1);
  EXPECT_EQ(reported(game_events::kRight), 2);

  // Back onto the cell walked is refused though nothing stands between, and so is every step off
  // the way: the duck bumps and comes back.
  sounds.clear();
  for (const Way way : {Way::North, Way::South, Way::West, Way::East}) {
    if (way == seen().rest()[0]) continue;
    walk({way});
    EXPECT_EQ(seen().duck, seen().way[1]);
  }
  EXPECT_EQ(played("snap"), 3);
  EXPECT_EQ(reported(game_events::kRight), 2);

  // The treat's cell is the end: it shows no footprint, and every round is reported with its
  // number, the last one included.
  walk(seen().rest());
  EXPECT_EQ(seen().footprints, std::ssize(seen().way) - 1);
  ASSERT_EQ(reported(game_events::kRoundSolved), 1);
  const auto* progress =
      std::ranges::find(events, game_events::kRoundSolved, &Event::name)->as<GameProgress>();
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->iteration, 1);
  EXPECT_EQ(progress->maxiterations, 5);
}

TEST_F(MazeWithExampleRules, AGridWithNoWayThatKeepsApartStillGivesARoundToWin) {
  // Two rows and an odd number of columns hold no way long enough that never runs beside itself.
  beginChanged(kScreen, 1, [](XmlNode& item) {
    setOnPuzzles(item, "rows", 2);
    setOnPuzzles(item, "columns", 5);
  });
  ASSERT_EQ(seen().walked.columns, 5);
  walk(seen().rest());
  EXPECT_EQ(reported(game_events::kRoundSolved), 1);
}

}  // namespace

GamePlayer mazeWithExamplePlayer() { return kMazeWithExample; }
