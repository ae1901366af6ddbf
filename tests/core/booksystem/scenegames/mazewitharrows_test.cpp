/*
 * Plays the arrow maze from the pictures on the board alone: floor cells, hedges, vehicle and goal
 * are read back into a grid, a search gives the arrows, and these become taps. The board is read
 * anew for each plan, so a plan must be made while the vehicle stands still on a square. The right
 * and wrong players feed the shared suite for games, and the fixture uses the same helpers to
 * check steps, rounds and leaving. The last tests change the item's data or run the same check on
 * the sibling mazes.
 */
#include <deque>

#include "core/booksystem/scenegames/gameevents.h"
#include "core/navigation.h"
#include "core/scenenames.h"
#include "mazeboard.h"
#include "platform/audio/audio.h"
#include "platform/scene/scenemanager.h"
#include "support/bookplayers.h"

namespace {

constexpr const char* kScreen = "direction/gamescene2";
constexpr const char* kFolder = "mazewitharrows/";
const std::set<std::string> kVehicles = {"bus", "taxi", "bicycle", "tractor"};
const std::set<std::string> kGoals = {"bus-stop", "house-with-garden", "school", "house"};

/// The maze as the child sees it: the floor, the hedges, the vehicle and where it goes.
struct Streets {
  WalledMaze maze;
  Cell vehicle;

  /// The vehicle enters from the square left of the first row.
  bool open(Cell from, Way way) const {
    // Column 0 lies outside the grid, so the maze's own walls are not asked there: from (1, 0)
    // East is open, and North, South and West are closed.
    if (from.column == 0) return way == Way::East && from.row == 1;
    return maze.open(from, way);
  }

  /// The arrows that take the vehicle to its goal, by the fewest steps.
  std::vector<Way> way() const {
    // The search gets this struct's rule instead of the maze's own, as it may begin on the square
    // outside the grid.
    return maze.wayFrom(vehicle, [this](Cell cell, Way way) { return open(cell, way); });
  }
};

// Gives nothing unless floor, vehicle and goal are all found and the vehicle stands on a square,
// so callers must expect an empty result.
std::optional<Streets> streets(const Board& board) {
  const auto grid = Grid::of(board.pictures("mazewitharrows/cell"));
  const auto vehicle = pictureNamed(board, kFolder, kVehicles);
  const auto goal = pictureNamed(board, kFolder, kGoals);
  if (!grid || !vehicle || !goal || !grid->standsOn(vehicle->at())) return std::nullopt;
  // The walls start out empty and are filled in by the next line; until then the maze is not ready
  // for a search.
  Streets seen{{*grid, {}, grid->cellAt(goal->at())}, grid->cellAt(vehicle->at())};
  seen.maze.readWalls(board, "mazewitharrows/wall");
  return seen;
}

Moves driveHome(const Board& board) {
  const auto seen = streets(board);
  return seen ? arrowTaps(board, kFolder, seen->way()) : Moves{};
}

/// Into a hedge.
Moves driveIntoAHedge(const Board& board) {
  const auto seen = streets(board);
  if (!seen) return {};
  // At the start the first try, North, is already closed. Elsewhere the first closed way is taken,
  // and a cell open on all four sides gives no move.
  for (const Way way : {Way::North, Way::West, Way::South, Way::East}) {
    if (!seen->open(seen->vehicle, way)) return arrowTaps(board, kFolder, {way});
  }
  return {};
}

// A bump is heard as "snap" but raises no event for a wrong answer, hence the false in
// reportsWrong.
const GamePlayer kMazeWithArrows = {.screen = kScreen,
                                    .right = driveHome,
                                    .wrong = driveIntoAHedge,
                                    .answer = {"snap"},
                                    .reportsWrong = false,
                                    .settling = 400};

INSTANTIATE_TEST_SUITE_P(MazeWithArrows, EveryGame, testing::Values(kMazeWithArrows), gameName);

class MazeWithArrowsRules : public GameTest {
 protected:
  Vec2 arrow(Way way) const { return arrowTaps(board, kFolder, {way}).at(0).from; }
  // Call this only while the vehicle stands on a square, since the result of streets is used
  // without asking whether there is one.
  Cell vehicle() const { return streets(board)->vehicle; }
};

TEST_F(MazeWithArrowsRules, FromTheStartOnlyEastMovesAndAStepTakesItsTime) {
  begin(kScreen, 1);
  for (const Way way : {Way::North, Way::South, Way::West}) {
    // Cleared in each pass, so that the count of one below belongs to this tap alone.
    sounds.clear();
    make({{arrow(way)}}, 400);
    EXPECT_EQ(played("snap"), 1);
    EXPECT_EQ(vehicle(), (Cell{1, 0}));
  }
  // Three bumps have left no event besides the start: they count neither as right nor as wrong.
  EXPECT_THAT(events, testing::Each(testing::Field(&Event::name, game_events::kStart)));

  // A press on an arrow that is let go elsewhere still steps, and a press while the vehicle is
  // moving is not even felt.
  const Vec2 east = arrow(Way::East);
  press(east);
  moveTo(east + Vec2{200, 150});
  release();
  // Measured after the release, while the vehicle is still on its way. If the next press were
  // felt, the arrow's width would differ from this.
  const float pressedScale = board.picture("mazewitharrows/right").box.width();
  press(east);
  EXPECT_EQ(board.picture("mazewitharrows/right").box.width(), pressedScale);
  release();
  wait(400);
  EXPECT_EQ(vehicle(), (Cell{1, 1}));
  EXPECT_EQ(reported(game_events::kRight), 1);
}

TEST_F(MazeWithArrowsRules, EveryRoundButTheLastIsReportedAndTheLastEndsTheGame) {
  // Rounds played, then rounds reported: of five the first four are reported, and a single round
  // is also the last, so none is.
  for (const auto& [rounds, expected] : {std::pair(5, 4), {1, 0}}) {
    beginChanged(kScreen, 3, [&](XmlNode& item) { item.addProperty("iterations", rounds); });
    for (int round = 1; round <= rounds; ++round) {
      make(driveHome(board), 400);
      // The sounds are not cleared between rounds, so the count grows with the round number.
      EXPECT_EQ(played("completed"), round);
      // The next round needs this time to appear. After the last round there is no such wait,
      // because the checks below measure the time until the end is reported.
      if (round < rounds) wait(2600);
    }
    EXPECT_EQ(reported(game_events::kRoundSolved), expected);
    // The arrows rest while the game waits to be reported.
    sounds.clear();
    make({{arrow(Way::North)}}, 400);
    EXPECT_THAT(sounds, IsEmpty());
    wait(1500);
    EXPECT_EQ(reported(game_events::kCompleted), 0);
    wait(700);
    EXPECT_EQ(reported(game_events::kCompleted), 1);
    sounds.clear();
  }
}

TEST_F(MazeWithArrowsRules, AGridWithNoLongEnoughWayStillGivesARoundToWin) {
  // Two columns, or a single row, never hold a way of one and a half times the columns.
  for (const auto& [rows, columns] : {std::pair(5, 2), {1, 6}, {1, 1}}) {
    SCOPED_TRACE(testing::Message() << rows << " x " << columns);
    beginChanged(kScreen, 1, [&](XmlNode& item) {
      setOnPuzzles(item, "rows", rows);
      setOnPuzzles(item, "columns", columns);
    });
    // Shows that the changed numbers reached the board. In the 1 x 6 case a way of one and a half
    // times the columns would be 9 long, and there are only six cells.
    ASSERT_EQ(streets(board)->maze.grid.rows, rows);
    make(driveHome(board), 400);
    EXPECT_EQ(played("completed"), 1);
    sounds.clear();
  }
}

TEST_F(MazeWithArrowsRules, LeftDuringTheWaitItReportsNothingMore) {
  // A bare scene takes the place of the menu, so that nothing there can add sounds or events to
  // those counted below.
  gScenes->define(scenes::kActivities, [] { return std::make_unique<Scene>(); });
  // With one iteration the first win is also the last, so the game is left while its end is still
  // to be reported.
  beginChanged(kScreen, 2, [](XmlNode& item) { item.addProperty("iterations", 1); });
  make(driveHome(board), 400);
  ASSERT_EQ(played("completed"), 1);
  // This local hides the fixture's list of the same name, which is why the list is reached through
  // this.
  const int events = std::ssize(this->events);
  gotoBookMenu("");
  sounds.clear();
  wait(5000);
  EXPECT_EQ(std::ssize(this->events), events);
  EXPECT_THAT(sounds, IsEmpty());
  EXPECT_EQ(gScenes->overlayName(), "");
}

using MazeGames = GameTest;

TEST_F(MazeGames, AnItemThatSaysRandomPlaysItsLevelsPuzzlesOutOfOrder) {
  // A shuffle never keeps the written order, so of two puzzles the second comes first.
  const auto twoPuzzles = [](XmlNode& item) {
    item.addProperty("random", 1);
    XmlNode& puzzles = *item.child("puzzles");
    for (XmlNode* puzzle : puzzles.children("puzzle")) puzzles.removeChild(*puzzle);
    // Both puzzles have level 1 and three rows; only the columns tell them apart, which lets the
    // floor count show which one is played.
    for (const int columns : {3, 4}) {
      XmlNode& puzzle = puzzles.addChild(XmlNode::newNode("puzzle"));
      puzzle.addProperty("level", 1);
      puzzle.addProperty("rows", 3);
      puzzle.addProperty("columns", columns);
    }
  };
  const std::tuple<const char*, const char*, int> cases[] = {
      {kScreen, "mazewitharrows/cell", 1},
      {"direction/gamescene4", "mazewithexample/cell", 2},
      {"direction/mazewithgravity", "mazewithgravity/cell", 1}};
  for (const auto& [screen, floor, mazes] : cases) {
    SCOPED_TRACE(screen);
    beginChanged(screen, 1, twoPuzzles);
    // The second puzzle has 3 x 4 = 12 cells, or 24 where two mazes are drawn. The first would
    // give 9 or 18.
    EXPECT_EQ(std::ssize(board.pictures(floor)), 3 * 4 * mazes);
  }
}

TEST_F(MazeGames, TheMazeStaysWhereItIsOnTheScreenWhileTheCharacterWalks) {
  // The character starts on the square left of the maze, and the first step takes it in.
  const std::pair<const char*, const char*> cases[] = {
      {kScreen, kFolder}, {"direction/gamescene4", "mazewithexample/"}};
  for (const auto& [screen, folder] : cases) {
    SCOPED_TRACE(screen);
    begin(screen, 1);
    const std::string floor = std::string(folder) + "cell";
    const auto before = board.pictures(floor);
    ASSERT_FALSE(before.empty());
    make(arrowTaps(board, folder, {Way::East}), 400);
    // Without a step really taken, an unmoved floor would prove nothing.
    ASSERT_EQ(reported(game_events::kRight), 1);
    const auto after = board.pictures(floor);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t cell = 0; cell < before.size(); ++cell)
      EXPECT_THAT(after[cell].at(), isNear(before[cell].at(), 0.5f)) << "cell " << cell;
  }
}

}  // namespace

// Stands outside the unnamed namespace so that other test files can link to it, and hands out a
// copy of the constant, which they cannot reach.
GamePlayer mazeWithArrowsPlayer() { return kMazeWithArrows; }
