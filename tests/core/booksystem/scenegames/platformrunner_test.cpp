#include "core/booksystem/bookmanager.h"
#include "core/booksystem/progressmanager.h"
#include "core/booksystem/scenegames/gameevents.h"
#include "core/booksystem/scenegames/gameitem.h"
#include "core/navigation.h"
#include "core/scenenames.h"
#include "platform/audio/audio.h"
#include "platform/scene/scenemanager.h"
#include "support/bookplayers.h"
#include "support/testgame.h"

namespace {

constexpr char kScreen[] = "games/gamescene2";
constexpr const char* kObstacles[] = {"platformrunner/haybale", "platformrunner/box",
                                      "platformrunner/puddle"};
/// A squashed obstacle is this flat, or flatter.
constexpr float kFlat = 5;
/// Frames before she would touch an obstacle at which she jumps. A jump clears a soft obstacle's
/// height for some 15 to 23 frames, and the tap takes one.
constexpr float kJumpAhead = 8;
/// So fast that an obstacle can go from under her before it is flat.
constexpr float kFast = 20;

bool shows(const Board& board, const std::string& text) {
  return std::ranges::any_of(board.texts(), [&](const Seen& one) { return one.name == text; });
}

/// What a child watching the runner sees and does: she jumps when an obstacle is about to reach
/// her, and for coins too high to run through while nothing is coming.
class RunnerChild {
 public:
  explicit RunnerChild(GameTest& test) : pTest(test) {}

  /// The runner, or where she was last seen while she blinks.
  std::optional<Seen> runner() {
    const auto seen = pTest.board.pictures("platformrunner/run");
    if (!seen.empty()) pLastRunner = seen[0];
    return pLastRunner;
  }

  /// Those that can still hurt, from left to right.
  std::vector<Seen> obstacles() const {
    std::vector<Seen> all;
    for (const char* kind : kObstacles) {
      for (const Seen& one : pTest.board.pictures(kind)) {
        if (one.box.height() > kFlat) all.push_back(one);
      }
    }
    std::ranges::sort(all, {}, [](const Seen& one) { return one.box.left; });
    return all;
  }

  /// One frame of play: looks, maybe taps, and lets a frame pass.
  void playFrame() {
    const auto seen = runner();
    if (!seen) return pTest.step();
    const Rect me = seen->box;
    ground = std::max(ground, me.bottom);
    const auto ahead = obstacles();
    const auto next =
        std::ranges::find_if(ahead, [&](const Seen& one) { return one.box.right > me.left; });
    float gap = 1e9;
    if (next != ahead.end()) {
      gap = next->box.left - me.right;
      if (pLastGap > gap && pLastGap - gap < 60) pSpeed = pLastGap - gap;
      pLastGap = gap;
    }
    const bool onGround = me.bottom >= ground - 1;
    if (onGround && pSpeed > 0 && gap > 0 && gap / pSpeed <= kJumpAhead)
      return pTest.tap(me.center());
    if (onGround && pSpeed > 0 && gap > 40 * pSpeed && coinOverhead(me))
      return pTest.tap(me.center());
    pTest.step();
  }

  /// Plays well until the last level shows, then lets the lives go, as a tired child would.
  void playToTheEnd() {
    bool tired = false;
    for (int frame = 0; frame < 30 * 600 && pTest.reported(game_events::kCompleted) == 0; ++frame) {
      tired = tired || shows(pTest.board, "Level 3");
      tired ? pTest.step() : playFrame();
    }
    EXPECT_TRUE(tired) << "the last level never came";
  }

  /// The bottom of the runner when she stands on the path.
  float ground = 0;

 private:
  /// A coin run above her reach that a jump now would meet near its top.
  bool coinOverhead(const Rect& me) const {
    return std::ranges::any_of(pTest.board.pictures("platformrunner/coin"), [&](const Seen& coin) {
      const float frames = (coin.box.left - me.right) / pSpeed;
      return coin.box.bottom < me.top && frames > 8 && frames < 12;
    });
  }

  GameTest& pTest;
  std::optional<Seen> pLastRunner;
  float pSpeed = 0;
  float pLastGap = 1e9;
};

class RunnerTest : public GameTest {
 protected:
  void start(const std::function<void(XmlNode&)>& change = {}) {
    change ? beginChanged(kScreen, 1, change) : begin(kScreen, 1);
    pressPlay();
  }

  void pressPlay() {
    ASSERT_TRUE(waitUntil([&] { return !board.pictures("playbutton_big").empty(); }));
    tap(board.picture("playbutton_big").at());
  }

  /// Starts again when a lost game offers to.
  void playOn() {
    if (const auto play = board.pictures("playbutton_big"); !play.empty()) tap(play[0].at());
  }

  float stripX() const { return board.pictures("platformrunner/strip").at(0).box.left; }
  int hearts() const { return static_cast<int>(board.pictures("platformrunner/heart").size()); }
  bool shows(const std::string& text) const { return ::shows(board, text); }

  std::optional<Seen> runner() { return child.runner(); }

  RunnerChild child{*this};
};

TEST_F(RunnerTest, IsWonByJumpingInEachScreenShape) {
  const DeviceInfo shapes[] = {
      {.pixelWidth = 1024, .pixelHeight = 768}, {}, {.pixelWidth = 1560, .pixelHeight = 720}};
  for (int shape = 0; shape < 3; ++shape) {
    SCOPED_TRACE(shape);
    options.device = shapes[shape];
    options.seed = shape + 1;
    launch();
    gProgressManager->deleteUserProgress(User{}.id);
    sounds.clear();
    start();
    EXPECT_EQ(played("/speech/en/platformrunner"), 1);
    EXPECT_TRUE(gAudio->playing(2));
    RunnerChild(*this).playToTheEnd();
    EXPECT_EQ(reported(game_events::kCompleted), 1);
    EXPECT_EQ(reported(game_events::kWrong), 0);
    EXPECT_GE(reported(game_events::kRight), 2);
    EXPECT_GT(played("platformrunner/squash"), 0);
    EXPECT_EQ(gScenes->overlayName(), scenes::kGameCompleted);
    const auto won =
        gProgressManager->isGameCompleted(User{}.id, gBookManager->pId, gBookManager->pSceneId);
    EXPECT_TRUE(won.completed);
    EXPECT_EQ(won.level, 3);
  }
}

TEST_F(RunnerTest, DoingNothingLosesAndTheNextGameWaitsUnderItsCurtain) {
  start();
  ASSERT_TRUE(waitUntil([&] { return reported(game_events::kWrong) == 1; }, 120'000));
  wait(1000);
  EXPECT_EQ(hearts(), 0);
  EXPECT_EQ(played("platformrunner/impact"), 3);
  EXPECT_EQ(reported(game_events::kCompleted), 0);
  EXPECT_TRUE(waitUntil([&] { return played("gamebetter") == 1; }, 2100));
  ASSERT_TRUE(waitUntil([&] { return !board.pictures("playbutton_big").empty(); }, 3100));
  EXPECT_EQ(hearts(), 3);
  // Nothing of the lost game goes on beneath the new curtain.
  const float still = stripX();
  sounds.clear();
  wait(10'000);
  EXPECT_EQ(stripX(), still);
  EXPECT_FALSE(shows("Level 1"));
  EXPECT_THAT(sounds, testing::IsEmpty());
  // And the new game stands still for a while after its first level is shown.
  pressPlay();
  ASSERT_TRUE(waitUntil([&] { return shows("Level 1"); }, 2000));
  wait(2800);
  EXPECT_EQ(stripX(), still);
  wait(400);
  EXPECT_LT(stripX(), still);
}

TEST_F(RunnerTest, AHitCostsOneLifeAndPausesTwoSecondsEvenRightAfterANewLevel) {
  // The first coin ends level 1, and level 2 runs fast enough to meet an obstacle at once.
  start([](XmlNode& item) {
    XmlNode& coin = *item.child("coin");
    coin.addProperty("miny", 640);
    coin.addProperty("maxy", 641);
    const auto levels = item.child("levels")->children("level");
    levels[0]->addProperty("completedscore", 1);
    levels[1]->addProperty("speed", 50);
  });
  for (int frame = 0; frame < 30 * 60 && !shows("Level 2"); ++frame) child.playFrame();
  const int before = played("platformrunner/impact");
  const int lives = hearts();
  ASSERT_TRUE(waitUntil([&] { return played("platformrunner/impact") > before; }, 3000))
      << "no obstacle met while the new level's timer waits";
  const float stopped = stripX();
  wait(1900);
  EXPECT_EQ(hearts(), lives - 1);
  EXPECT_EQ(stripX(), stopped);
  wait(300);
  EXPECT_LT(stripX(), stopped);
  // Safe while she blinks, and the obstacle that was hit is gone.
  wait(1000);
  EXPECT_EQ(hearts(), lives - 1);
  EXPECT_EQ(played("platformrunner/impact"), before + 1);
}

TEST_F(RunnerTest, SheComesDownWhereverAJumpEnds) {
  // Jumps timed early and late land on an obstacle's middle, its edges, or beside it; from each
  // she must come back down to the path, never stay in the air.
  start([](XmlNode& item) {
    XmlNode& first = *item.child("levels")->children("level")[0];
    first.addProperty("speed", kFast);
    first.addProperty("completedscore", 1000);
  });
  for (float ahead = 1; ahead <= 16; ahead += 0.5f) {
    SCOPED_TRACE(ahead);
    ASSERT_TRUE(waitUntil(
        [&] {
          playOn();
          const auto me = runner();
          const auto all = child.obstacles();
          const auto next = std::ranges::find_if(
              all, [&](const Seen& one) { return one.box.left > me->box.right; });
          return next != all.end() && me->box.bottom >= child.ground - 1 &&
                 next->box.left - me->box.right <= ahead * kFast;
        },
        60'000));
    child.ground = std::max(child.ground, runner()->box.bottom);
    const int lost = reported(game_events::kWrong);
    tap(runner()->at());
    // Long enough for a jump, a hit's pause and her blinking; she may be riding an obstacle down
    // just then. A lost game stops her where she is.
    wait(4500);
    if (reported(game_events::kWrong) == lost) {
      EXPECT_TRUE(waitUntil([&] { return runner()->box.bottom >= child.ground - 1; }, 500));
    }
  }
  EXPECT_GT(played("platformrunner/squash"), 5);
}

TEST_F(RunnerTest, ObstaclesKeepTheirDistanceAcrossTheJoinOfTheStrips) {
  start([](XmlNode& item) {
    for (XmlNode* level : item.child("levels")->children("level")) level->addProperty("speed", 40);
  });
  for (int look = 0; look < 40; ++look) {
    playOn();
    wait(2500);
    std::vector<float> centres;
    for (const char* kind : kObstacles) {
      for (const Seen& one : board.pictures(kind)) centres.push_back(one.at().x);
    }
    std::ranges::sort(centres);
    for (std::size_t i = 1; i < centres.size(); ++i)
      EXPECT_GT(centres[i] - centres[i - 1], 400) << "at look " << look;
  }
}

TEST_F(RunnerTest, LeavesNothingBehindWhenLeftInMidRun) {
  prepareToLeave();
  for (const Milliseconds into : {500, 5000, 20'000}) {
    SCOPED_TRACE(into);
    start();
    wait(into);
    press(runner()->at());
    leaveAndExpectNothingBehind(8000);
  }
}

TEST_F(RunnerTest, SurvivesBadItemData) {
  begin(kScreen, 1);
  const Vec2 play = board.picture("playbutton_big").at();
  tap(play);
  wait(6000);
  survivesBadItemData({{runner()->at()}, {play}}, 1);
}

}  // namespace

GamePlayer platformRunnerPlayer() {
  return {.screen = kScreen, .startsWith = "playbutton_big", .play = [](GameTest& test) {
            RunnerChild(test).playToTheEnd();
          }};
}
