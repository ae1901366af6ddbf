/*
 * Rolls a marble through a walled maze by tilting the board, steering only by the pictures. Each
 * round the walls and the prize are read into a maze, and a loop then compares the marble's place
 * with the next cell on the way and tilts towards it, braking by its speed. A won round is noticed
 * by a rise in the count of reported rounds. Around this loop the tests check winning, walls, the
 * tilt hint, leaving and bad data.
 */
#include <deque>

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/progressmanager.h"
#include "core/booksystem/scenegames/gameevents.h"
#include "core/booksystem/scenegames/gameitem.h"
#include "core/designarea.h"
#include "core/navigation.h"
#include "core/scenenames.h"
#include "mazeboard.h"
#include "platform/audio/audio.h"
#include "platform/display/emitter.h"
#include "platform/display/stage.h"
#include "platform/physics/physics.h"
#include "platform/scene/scenemanager.h"
#include "platform/system/random.h"

namespace {

constexpr const char* kScreen = "direction/mazewithgravity";
constexpr const char* kFolder = "mazewithgravity/";
/// As often as a child looks at the marble.
constexpr Milliseconds kGlance = 2 * kStepTime;
const std::set<std::string> kMarbles = {"ballblue", "ballpink", "ballgreen", "ballpurple"};
const std::set<std::string> kPrizes = {"chequered-flag", "trophy", "goal-net", "glowing-star"};

/// The board as the child sees it: where the walls stand, and where the prize waits.
struct Board2 {
  WalledMaze maze;
  // Kept beside the goal's cell because the last stretch steers for the prize itself and not for
  // the middle of its cell.
  Vec2 prizeAt;

  /// The next cell on the way to the prize.
  std::optional<Cell> next(Cell from) const {
    const auto way = maze.wayFrom(from);
    if (way.empty()) return std::nullopt;
    return step(from, way.front());
  }
};

std::optional<Board2> readBoard(const Board& board) {
  const auto grid = Grid::of(board.pictures("mazewithgravity/cell"));
  const auto prize = pictureNamed(board, kFolder, kPrizes);
  if (!grid || !prize) return std::nullopt;
  Board2 seen{{*grid, {}, grid->cellAt(prize->at())}, prize->at()};
  seen.maze.readWalls(board, "mazewithgravity/wall");
  return seen;
}

// Read apart from the board, since the marble moves at each step while walls and prize stay for
// the round.
std::optional<Vec2> marble(const Board& board) {
  const auto seen = pictureNamed(board, kFolder, kMarbles);
  return seen ? std::optional(seen->at()) : std::nullopt;
}

class MazeWithGravityTest : public GameTest {
 protected:
  void beginAt(int level, int seed = 1) {
    // The options are set before the launch that is to use them. Old progress is deleted and the
    // sounds are cleared before the game begins, so that what the tests find afterwards comes from
    // this game.
    options.seed = seed;
    launch();
    gProgressManager->deleteUserProgress(User{}.id);
    sounds.clear();
    begin(kScreen, level);
  }

  /// Tilts the board towards the next cell on the way, as a child who watches the marble would,
  /// until a round is won or the time is up. Steers only by what it sees.
  /// With `keys`, the board is tilted only as the window's arrow keys tilt it: held or not, each
  /// by seven tenths, and eased into.
  bool rollToThePrize(Milliseconds limit = 60'000, bool keys = false) {
    // Events pile up over the rounds, so a win is a count above the one at the start of the call.
    const int won = reported(game_events::kRoundSolved);
    std::optional<Board2> seen;
    Vec2 last;
    for (Milliseconds spent = 0; spent < limit; spent += kGlance) {
      if (reported(game_events::kRoundSolved) > won) {
        tilt(0, 0);
        return true;
      }
      // The walls are read once and kept while the marble is in sight. When it is not, they are
      // read again, so that a new round is not steered by the old maze.
      if (!seen || !marble(board)) seen = readBoard(board);
      const auto at = marble(board);
      if (!seen || !at) {
        wait(kGlance);
        continue;
      }
      const Cell cell = seen->maze.grid.cellAt(*at);
      const auto next = seen->next(cell);
      // With no next cell the target is the marble's own place, which leaves only the braking part
      // of the push.
      const Vec2 target = !next                      ? *at
                          : *next == seen->maze.goal ? seen->prizeAt
                                                     : seen->maze.grid.at(*next);
      // Distance per second: the way covered since the last look, divided by the seconds between
      // two looks.
      const Vec2 speed = (*at - last) / (kGlance / 1000.f);
      last = *at;
      // Towards the target, easing off as the marble gets going, and keeping it in the middle of
      // the way across.
      const float pitch = seen->maze.grid.pitch();
      // Dividing by the pitch makes the steering alike in mazes of every size. With a pitch of
      // 100, a marble at rest 100 away gets 6, cut to full tilt. At 20 away and 75 a second it
      // gets 1.2 - 1.2 = 0 and rolls on freely; any faster, and it is braked.
      const Vec2 push = (target - *at) * (6.f / pitch) - speed * (1.6f / pitch);
      if (!keys) {
        tilt(std::clamp(push.x, -1.f, 1.f), std::clamp(push.y, -1.f, 1.f));
        wait(kGlance);
        continue;
      }
      // A weak wish presses no key: 0.3 gives 0, 0.5 gives 0.7 and -2 gives -0.7.
      const auto key = [](float wanted) {
        return std::abs(wanted) < 0.35f ? 0 : wanted < 0 ? -0.7f : 0.7f;
      };
      const Vec2 held = {key(push.x), key(push.y)};
      // A glance lasts two steps, and each goes 35 hundredths of what is left: from level towards
      // 0.7 the tilt becomes 0.245, then about 0.404.
      for (Milliseconds spentHolding = 0; spentHolding < kGlance; spentHolding += kStepTime) {
        pKeyTilt = pKeyTilt + (held - pKeyTilt) * 0.35f;
        tilt(pKeyTilt.x, pKeyTilt.y);
        step();
      }
    }
    tilt(0, 0);
    return false;
  }

  // Kept between glances and between calls, so the easing goes on from the tilt last reached.
  Vec2 pKeyTilt;

  // The argument is the number of rounds still to be won, not the length of the game. A round that
  // is not won in time ends it with false, and after the last one the end must be reported within
  // 3000.
  bool winGame(int rounds = 5) {
    for (int round = 0; round < rounds; ++round) {
      if (!rollToThePrize()) return false;
      if (round < rounds - 1) wait(2600);
    }
    return waitUntil([&] { return reported(game_events::kCompleted) == 1; }, 3000);
  }
};

TEST_F(MazeWithGravityTest, IsWonByTiltingAtEachLevelInEachScreenShape) {
  const DeviceInfo shapes[] = {
      {.pixelWidth = 1024, .pixelHeight = 768}, {}, {.pixelWidth = 1560, .pixelHeight = 720}};
  for (const int level : {1, 2, 3}) {
    SCOPED_TRACE(level);
    options.device = shapes[level - 1];
    beginAt(level, level);
    EXPECT_EQ(played("/speech/en/mazewithgravity"), 1);
    EXPECT_TRUE(gAudio->playing(2));
    ASSERT_TRUE(rollToThePrize());
    // The marble stops where it touched the prize, under a burst of stars.
    const Vec2 stopped = marble(board).value();
    EXPECT_LT(distance(stopped, readBoard(board)->prizeAt), readBoard(board)->maze.grid.pitch());
    EXPECT_NE(find<Emitter>(), nullptr);
    // A full tilt would set a free marble rolling, so standing still under it shows that the
    // marble no longer answers.
    tilt(1, 1);
    wait(2000);
    EXPECT_THAT(marble(board).value(), isNear(stopped));
    tilt(0, 0);
    // Together with the 2000 above this makes 2600, the same pause that winGame leaves between
    // rounds.
    wait(600);
    ASSERT_TRUE(winGame(4));
    // One round was won above and four in winGame. Single steps are not reported in this game, so
    // the count of right answers stays at zero.
    EXPECT_EQ(reported(game_events::kRoundSolved), 5);
    EXPECT_EQ(reported(game_events::kRight), 0);
    EXPECT_EQ(gScenes->overlayName(), scenes::kGameCompleted);
    const auto won =
        gProgressManager->isGameCompleted(User{}.id, gBookManager->pId, gBookManager->pSceneId);
    EXPECT_TRUE(won.completed);
    EXPECT_EQ(won.level, level);
  }
}

TEST_F(MazeWithGravityTest, IsWonWithTheArrowKeysAlone) {
  beginAt(3, 7);
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(rollToThePrize(60'000, true)) << round;
    wait(2600);
  }
}

TEST_F(MazeWithGravityTest, TheMarbleNeverCrossesAWallHoweverTheBoardIsTilted) {
  beginAt(3);
  const Board2 seen = readBoard(board).value();
  EXPECT_EQ(seen.maze.grid.cellAt(marble(board).value()), (Cell{1, 1}));
  EXPECT_TRUE(seen.maze.grid.standsOn(marble(board).value()));
  Cell was = {1, 1};
  for (int turn = 0; turn < 120; ++turn) {
    // A new tilt every sixth step gives twenty in all, each direction between -1 and 1 in tenths.
    if (turn % 6 == 0) tilt(gRandom->between(-10, 10) / 10.f, gRandom->between(-10, 10) / 10.f);
    step();
    const Cell now = seen.maze.grid.cellAt(marble(board).value());
    if (now == was) continue;
    // Only a neighbour reached through an opening counts, so jumping two cells in one step fails
    // as well. The leading colons are needed because the fixture has its own step, which hides the
    // one for cells.
    const bool throughAnOpening = std::ranges::any_of(
        std::array{Way::North, Way::South, Way::West, Way::East},
        [&](Way way) { return ::step(was, way) == now && seen.maze.open(was, way); });
    ASSERT_TRUE(throughAnOpening) << "from " << was.row << "," << was.column << " to " << now.row
                                  << "," << now.column;
    was = now;
  }
  // Held against the outer wall, it stays inside.
  tilt(-1, -1);
  wait(3000);
  EXPECT_EQ(seen.maze.grid.cellAt(marble(board).value()).column, 1);
}

TEST_F(MazeWithGravityTest, TheHintGoesForGoodOnceTheBoardHasBeenMovedEnough) {
  beginAt(1);
  const auto hintShown = [&] { return image("accelerometericon") != nullptr; };
  EXPECT_TRUE(hintShown());
  // A tilt and eighteen swings from one side to the other move it by 37 g: not yet enough.
  for (int swing = 0; swing < 19; ++swing) {
    tilt(swing % 2 ? 1.f : -1.f, 0);
    step();
  }
  // Time enough for the hint to go, so that finding it afterwards means the limit was not reached.
  wait(1000);
  EXPECT_TRUE(hintShown());
  // The last swing ended at -1 sideways. Measured straight, these three moves add about 1.4 + 2 +
  // 1 to the 37, which is enough.
  tilt(0, 1);
  step();
  tilt(0, -1);
  step();
  tilt(0, 0);
  wait(600);
  EXPECT_FALSE(hintShown());
  ASSERT_TRUE(winGame());
  wait(6000);
  tap(*image("level3.png"));
  wait(700);
  join(3);
  EXPECT_EQ(find<GameItem>()->pLevel, 3);
  EXPECT_FALSE(hintShown());
}

TEST_F(MazeWithGravityTest, TheTiltHintCoversNoPartOfAnyMazeInAnyScreenShape) {
  launch();
  open(kScreen);
  const auto puzzles = find<GameItem>()->pItemXML->listed("puzzles", "puzzle");
  std::vector<std::string> sizes;
  for (const XmlNode* puzzle : puzzles)
    sizes.push_back(puzzle->attribute("rows", "") + "x" + puzzle->attribute("columns", ""));
  // An empty list would let the loops below pass without checking a single maze.
  ASSERT_FALSE(sizes.empty());
  const DeviceInfo shapes[] = {
      {.pixelWidth = 1024, .pixelHeight = 768}, {}, {.pixelWidth = 1560, .pixelHeight = 720}};
  for (const DeviceInfo& shape : shapes) {
    for (std::size_t kept = 0; kept < sizes.size(); ++kept) {
      SCOPED_TRACE(fmt::format("{}x{}, maze {}", shape.pixelWidth, shape.pixelHeight, sizes[kept]));
      options.device = shape;
      // Each pair of shape and maze gets its own launch, after the shape has been set.
      launch();
      beginChanged(kScreen, 1, [&](XmlNode& item) { keepOnlyPuzzle(item, kept); });
      const auto hint = board.pictures("accelerometericon");
      ASSERT_EQ(hint.size(), 1u);
      const auto maze = board.pictures("mazewithgravity/");
      // Guards the loop below, which would find no overlap if hardly any part of the maze were on
      // the board.
      ASSERT_GT(maze.size(), 9u);
      for (const Seen& part : maze)
        EXPECT_FALSE(part.box.overlaps(hint[0].box)) << part.name << " lies under the hint";
      const Rect visible = visibleArea();
      // Two opposite corners inside the visible area mean that the whole hint is inside.
      EXPECT_TRUE(visible.contains(hint[0].box.topLeft()) &&
                  visible.contains({hint[0].box.right, hint[0].box.bottom}));
    }
  }
}

TEST_F(MazeWithGravityTest, LeavesNothingBehindWheneverItIsLeft) {
  prepareToLeave();
  // Left once with the marble rolling and once just after a win, before the next round.
  for (const bool won : {false, true}) {
    SCOPED_TRACE(won);
    begin(kScreen, 1);
    if (won) {
      ASSERT_TRUE(rollToThePrize());
    } else {
      tilt(1, 0);
      wait(500);
    }
    leaveAndExpectNothingBehind(6000);
    EXPECT_EQ(gPhysics->bodyCount(), 0);
    EXPECT_EQ(image("accelerometericon"), nullptr);
    // Levels the board again, so that the second pass does not begin with the tilt of the first.
    tilt(0, 0);
  }
}

TEST_F(MazeWithGravityTest, SurvivesBadItemData) {
  beginAt(3);
  // The board is tilted beforehand, so that the marble is being pulled when the bad data comes.
  tilt(0.5f, 0.5f);
  survivesBadItemData({{gStage->center()}}, 3);
  step();
  EXPECT_EQ(gPhysics->bodyCount(), 0);
  EXPECT_EQ(image("accelerometericon"), nullptr);
}

}  // namespace
