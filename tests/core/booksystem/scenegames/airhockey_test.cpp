#include <cmath>
#include <set>

#include "core/booksystem/progressmanager.h"
#include "core/booksystem/scenegames/gameevents.h"
#include "core/booksystem/scenegames/gameitem.h"
#include "core/designarea.h"
#include "platform/input/input.h"
#include "platform/time/clock.h"
#include "support/bookplayers.h"
#include "support/testgame.h"

namespace {

// The table as the child sees it, in the units of the design area.
constexpr float kCentreLine = 666;
constexpr float kOwnGoalX = 1332;
constexpr float kTableTop = 176;
constexpr float kTableBottom = 788;
constexpr float kPusherRadius = 70;
constexpr float kPuckRadius = 45;
/// Where the child's pusher waits for the puck to come.
constexpr float kGuardX = 1180;

Vec2 toDesign(Vec2 content) { return content - designOrigin(); }
Vec2 toContent(Vec2 design) { return design + designOrigin(); }

/// Where a finger on the child's half of the table may go, in every screen shape.
Vec2 onOwnHalf(Vec2 design) {
  return {std::clamp(design.x, 710.f, 1280.f),
          std::clamp(design.y, kTableTop + kPusherRadius, kTableBottom - kPusherRadius)};
}

/// What the child sees of the table this moment, and how fast the puck went since the last look.
struct Table {
  Vec2 pusher;
  Vec2 bear;
  std::optional<Vec2> puck;
  /// Units a second.
  Vec2 puckVelocity;
};

/// Looks at the table, remembering where the puck was at the last look.
class Watcher {
 public:
  std::optional<Table> look(const Board& board) {
    const auto pushers = board.pictures("airhockey/userpusher");
    const auto bears = board.pictures("airhockey/computerpusher");
    if (pushers.empty() || bears.empty()) return std::nullopt;
    Table table{toDesign(pushers[0].at()), toDesign(bears[0].at()), {}, {}};
    const auto pucks = board.pictures("airhockey/puck");
    const Milliseconds now = gClock->now();
    if (!pucks.empty()) {
      table.puck = toDesign(pucks[0].at());
      if (pLast && now > pLastTime && now - pLastTime < 500)
        table.puckVelocity = (*table.puck - *pLast) / static_cast<float>((now - pLastTime) / 1000);
    }
    pLast = table.puck;
    pLastTime = now;
    return table;
  }

 private:
  std::optional<Vec2> pLast;
  Milliseconds pLastTime = 0;
};

/// A good player: it guards its goal in line with the puck, and when the puck lies on its half
/// and is not coming fast, it gets behind it and strikes it hard past the bear.
Moves strike(Board& board, Watcher& watcher) {
  const auto table = watcher.look(board);
  if (!table || !table->puck) return {};
  const Vec2 puck = *table->puck;
  const Vec2 v = table->puckVelocity;
  const Vec2 at = table->pusher;
  const bool reachable = puck.x > 700 - kPusherRadius + 10;
  if (reachable && v.x < 250 && std::hypot(v.x, v.y) < 500 && puck.x < at.x - 20) {
    // Aim for the side of the far goal that the bear leaves open.
    const float aimY = table->bear.y < 482 ? kTableBottom - 120 : kTableTop + 120;
    const Vec2 along = unit(puck - Vec2{-100, aimY});
    const Vec2 behind = puck + along * (kPusherRadius + kPuckRadius + 40);
    if (distance(at, behind) > 30) {
      // Around the puck, not through it, on the way there.
      const bool blocked = distance(puck, mix(at, behind, 0.5f)) < kPusherRadius + kPuckRadius;
      const Vec2 to =
          blocked ? Vec2{behind.x, at.y < puck.y ? puck.y - 170 : puck.y + 170} : behind;
      return {{toContent(at), toContent(onOwnHalf(to))}};
    }
    return {{toContent(at), toContent(onOwnHalf(puck - along * 160))}};
  }
  // Guard: stand in front of the goal where the puck is heading.
  float y = puck.y;
  if (v.x > 50) y = puck.y + v.y * (kGuardX - puck.x) / v.x;
  while (y < kTableTop || y > kTableBottom)
    y = y < kTableTop ? 2 * kTableTop - y : 2 * kTableBottom - y;
  const Vec2 guard{kGuardX, std::clamp(y, kTableTop + kPusherRadius, kTableBottom - kPusherRadius)};
  if (distance(at, guard) < 25) return {};
  return {{toContent(at), toContent(guard)}};
}

/// A player that gives the puck a gentle push toward the bear, and then leaves its goal open.
Moves leaveOpen(Board& board, Watcher& watcher) {
  const auto table = watcher.look(board);
  if (!table || !table->puck) return {};
  const Vec2 corner{kOwnGoalX - 60, kTableTop + kPusherRadius};
  const Vec2 puck = *table->puck;
  if (puck.x > kCentreLine && std::hypot(table->puckVelocity.x, table->puckVelocity.y) < 50) {
    const Vec2 behind = puck + Vec2{kPusherRadius + kPuckRadius + 10, 0};
    if (distance(table->pusher, behind) > 10)
      return {{toContent(table->pusher), toContent(behind)}};
    return {{toContent(behind), toContent(behind - Vec2{40, 0})}};
  }
  if (distance(table->pusher, corner) < 10) return {};
  return {{toContent(table->pusher), toContent(corner)}};
}

}  // namespace

GamePlayer airHockeyPlayer() {
  auto good = std::make_shared<Watcher>();
  auto poor = std::make_shared<Watcher>();
  return {.screen = "games/gamescene3",
          .right = [good](Board& b) { return strike(b, *good); },
          .wrong = [poor](Board& b) { return leaveOpen(b, *poor); },
          .answer = {"airhockey/goal"},
          .reportsWrong = false,
          .ready = 6000,
          .settling = 34,
          .turns = 4000};
}

namespace {

INSTANTIATE_TEST_SUITE_P(AirHockey, EveryGame, testing::Values(airHockeyPlayer()), gameName);

class AirHockeyRules : public GameTest {
 protected:
  /// The bear's goals and the child's, as the scores over the table show them.
  std::pair<int, int> scores() const {
    std::vector<int> shown;
    for (const Seen& text : board.texts()) {
      if (!text.name.empty() && std::ranges::all_of(text.name, ::isdigit))
        shown.push_back(std::stoi(text.name));
    }
    return shown.size() == 2 ? std::pair(shown[0], shown[1]) : std::pair(-1, -1);
  }
  std::optional<Vec2> puck() const {
    const auto pucks = board.pictures("airhockey/puck");
    return pucks.empty() ? std::nullopt : std::optional(toDesign(pucks[0].at()));
  }
  Vec2 pusher() const { return toDesign(board.picture("airhockey/userpusher").at()); }
  /// The face over the bear's pusher: "bear" is its plain one.
  std::string bearLook() const {
    for (const Seen& seen : board.pictures("airhockey/bear")) {
      if (seen.name != "bearpupils") return seen.name;
    }
    return "";
  }
  bool saying(const std::string& text) const {
    return std::ranges::any_of(board.texts(), [&](const Seen& seen) { return seen.name == text; });
  }
  /// Plays one turn of a player, and tells whether a goal was scored in it.
  bool goalIn(const std::function<Moves(Board&)>& player) {
    const auto before = scores();
    const Moves moves = player(board);
    make(moves, 34);
    if (moves.empty()) wait(34);
    return scores() != before;
  }
};

TEST_F(AirHockeyRules, TheBearBlinksWatchesThePuckCheersItsGoalsAndSulksAtTheChilds) {
  begin("games/gamescene3", 1, 3000);
  const auto bear = [&] { return board.picture("airhockey/computerpusher").at(); };
  // Untouched, the puck lies to the bear's right: the bear looks at it, and blinks now and then.
  std::set<std::string> looks;
  float leastGlance = 100;
  for (Milliseconds waited = 0; waited < 8000; waited += 50) {
    wait(50);
    looks.insert(bearLook());
    if (bearLook() == "bear")
      leastGlance = std::min(leastGlance, board.picture("airhockey/bearpupils").at().x - bear().x);
  }
  EXPECT_EQ(looks, (std::set<std::string>{"bear", "bearblink"}));
  EXPECT_GT(leastGlance, 3);

  Watcher good;
  for (int turn = 0; turn < 2000 && scores().second == 0; ++turn)
    goalIn([&](Board& b) { return strike(b, good); });
  ASSERT_EQ(scores(), std::pair(0, 1));
  EXPECT_EQ(bearLook(), "bearsulk");
  wait(2500);
  EXPECT_EQ(bearLook(), "bear");

  Watcher poor;
  for (int turn = 0; turn < 2000 && scores().first == 0; ++turn)
    goalIn([&](Board& b) { return leaveOpen(b, poor); });
  ASSERT_EQ(scores(), std::pair(1, 1));
  EXPECT_EQ(bearLook(), "bearcheer");
  // It hops on its pusher while it cheers.
  float highest = 0;
  for (int i = 0; i < 20; ++i) {
    step();
    highest = std::min(highest, board.picture("airhockey/bearcheer").at().y - bear().y);
  }
  EXPECT_LT(highest, -8);
  wait(2000);
  EXPECT_EQ(bearLook(), "bear");
}

TEST_F(AirHockeyRules, ServesFromHomeAfterTheBearsGoalAndFromTheBearsHalfAfterTheChilds) {
  begin("games/gamescene3", 3, 3000);
  Watcher watcher;
  const auto good = [&](Board& b) { return strike(b, watcher); };
  std::set<int> heights;
  int fromHome = 0;
  for (int turn = 0; turn < 4000 && reported(game_events::kCompleted) == 0; ++turn) {
    const auto before = scores();
    if (!goalIn(good)) continue;
    // The last goal of the match serves nothing.
    if (scores().first == 5 || scores().second == 5) break;
    const bool childScored = scores().second > before.second;
    ASSERT_TRUE(waitUntil([&] { return puck().has_value(); }, 3000));
    if (childScored) {
      EXPECT_NEAR(puck()->x, 1332 - 900, 1);
      EXPECT_THAT(puck()->y, testing::AllOf(testing::Ge(482 - 200), testing::Le(482 + 200)));
      heights.insert(static_cast<int>(puck()->y));
    } else {
      EXPECT_THAT(*puck(), isNear(Vec2{900, 482}, 1));
      ++fromHome;
    }
  }
  EXPECT_EQ(scores().second, 5);
  EXPECT_GE(heights.size(), 3U);
  EXPECT_GE(fromHome, 1);
}

TEST_F(AirHockeyRules, APuckOutOfEverybodysReachIsServedAgain) {
  struct Case {
    float home;
    bool servedAgain;
  };
  // Between the bear's shooting line and the child's reach, and on the child's half.
  for (const auto [home, servedAgain] : {Case{550, true}, {900, false}}) {
    SCOPED_TRACE(home);
    beginChanged(
        "games/gamescene3", 1,
        [home](XmlNode& item) { item.child("puck")->addProperty("left", home); }, 1000);
    sounds.clear();
    wait(3000);
    EXPECT_NEAR(puck()->x, home, 1);
    wait(2000);
    EXPECT_EQ(played("airhockey/whistle"), servedAgain ? 1 : 0);
    EXPECT_NEAR(puck()->x, servedAgain ? 1332 - home : home, 1);
    EXPECT_EQ(scores(), std::pair(0, 0));
  }
}

TEST_F(AirHockeyRules, TwoTouchPointsOfOneMomentHitHardButNotWithoutBound) {
  begin("games/gamescene3", 1, 3000);
  // The finger comes down and has moved in the same moment, so that the pusher lands on the puck.
  const Vec2 from = toContent(pusher());
  gInput->press(0, from);
  gInput->move(0, from - Vec2{200, 0});
  std::vector<Vec2> path;
  for (int i = 0; i < 6; ++i) {
    step();
    if (puck()) path.push_back(*puck());
  }
  gInput->release(0, from - Vec2{200, 0});
  EXPECT_EQ(played("airhockey/shoot"), 1);
  ASSERT_EQ(path.size(), 6U);
  const float speed = distance(path[4], path[5]) * kStepsPerSecond;
  EXPECT_GT(speed, 300);
  EXPECT_TRUE(std::isfinite(speed));
  EXPECT_EQ(traced("Force reset"), 0);
}

TEST_F(AirHockeyRules, AFingerLiftedInAGoalsPauseLeavesTheNextTouchAlone) {
  // Two goals end the match, and the bear has the puck at once.
  beginChanged(
      "games/gamescene3", 1,
      [](XmlNode& item) {
        setOnPuzzles(item, "scoretowin", 2);
        item.child("puck")->addProperty("left", 400);
        item.child("userpusher")->addProperty("top", 700);
      },
      600);
  press(toContent(pusher()));
  moveTo(toContent(pusher() + Vec2{0, 10}), 0, 4);
  ASSERT_TRUE(waitUntil([&] { return scores().first == 1; }));
  release();
  // The back button is held while the bear scores the last goal, and then let go. It works, as the
  // pusher gave up that finger when it was lifted.
  wait(2000);
  press(board.picture("backbutton").at());
  ASSERT_TRUE(waitUntil([&] { return scores().first == 2; }, 20'000));
  release();
  settle();
  EXPECT_EQ(find<GameItem>(), nullptr);
}

TEST_F(AirHockeyRules, AFingerHeldThroughTheLastGoalDoesNotMoveThePusherInTheNextMatch) {
  // One goal ends the match, and the bear has the puck at once.
  beginChanged(
      "games/gamescene3", 1,
      [](XmlNode& item) {
        setOnPuzzles(item, "scoretowin", 1);
        item.child("puck")->addProperty("left", 400);
      },
      600);
  const Vec2 home = pusher();
  press(toContent(home));
  moveTo(toContent({1250, 250}), 0, 4);
  ASSERT_TRUE(waitUntil([&] { return scores().first == 1; }));
  ASSERT_TRUE(waitUntil([&] { return scores().first == 0; }));
  wait(600);
  moveTo(toContent({1000, 600}), 0, 4);
  EXPECT_THAT(pusher(), isNear(home, 1));
  release();
}

TEST_F(AirHockeyRules, ALostMatchShowsTheBearAndBeginsAgainAtTheStoredLevel) {
  GamePlayer player = airHockeyPlayer();
  begin(player, 1);
  ASSERT_TRUE(win(player));
  // Played again at a harder level from the celebration, and lost.
  wait(6000);
  tap(*image("level2.png"));
  join(2, 1000);
  EXPECT_EQ(find<GameItem>()->pLevel, 2);
  for (int turn = 0; turn < 4000 && scores().first < 4; ++turn) goalIn(player.wrong);
  EXPECT_EQ(scores().first, 4);
  sounds.clear();
  EXPECT_FALSE(saying("The bear wins this time!"));
  wait(2100);
  EXPECT_TRUE(saying("The bear wins this time!"));
  EXPECT_EQ(played("gamebetter"), 1);
  EXPECT_EQ(reported(game_events::kCompleted), 0);
  wait(3000);
  EXPECT_FALSE(saying("The bear wins this time!"));
  EXPECT_EQ(scores(), std::pair(0, 0));
  EXPECT_EQ(reported(game_events::kStart), 2);
  EXPECT_EQ(find<GameItem>()->pLevel, 1);
}

TEST_F(AirHockeyRules, TenMinutesOfMatchesLeaveNothingPiledUp) {
  GamePlayer player = airHockeyPlayer();
  begin(player, 3);
  std::vector<Census> atStart;
  const Milliseconds end = gClock->now() + 10 * 60'000;
  while (gClock->now() < end) {
    atStart.push_back(census());
    ASSERT_TRUE(win(player));
    wait(6000);
    tap(*image("level3.png"));
    join(3, player.ready);
  }
  ASSERT_GE(atStart.size(), 5U);
  EXPECT_EQ(atStart.back(), atStart[1]);
}

TEST_F(AirHockeyRules, TheBearFollowsAComingPuckNoFurtherThanItsLineButLungesAtANearOne) {
  beginChanged(
      "games/gamescene3", 3, [](XmlNode& item) { setOnPuzzles(item, "speed", 30); }, 3000);
  // A slow push toward the bear's half, at a slant.
  press(toContent(pusher()));
  moveTo(toContent(pusher() + Vec2{-220, -40}), 0, 40);
  release();
  // Until the puck comes within its shooting line the bear only follows it.
  float farthest = 0;
  float farthestBeforeTheLine = 0;
  bool crossed = false;
  waitUntil(
      [&] {
        const Vec2 bear = toDesign(board.picture("airhockey/computerpusher").at());
        farthest = std::max(farthest, bear.x);
        crossed = crossed || (puck() && puck()->x < 500);
        if (!crossed) farthestBeforeTheLine = std::max(farthestBeforeTheLine, bear.x);
        return !puck().has_value();
      },
      8000);
  EXPECT_TRUE(crossed);
  EXPECT_GT(farthestBeforeTheLine, 200);
  EXPECT_LE(farthestBeforeTheLine, 350.5f);
  EXPECT_GT(farthest, 360);
}

TEST_F(AirHockeyRules, APuckHitIntoTheChildsOwnGoalLineBouncesBackWithoutAGoal) {
  // The puck waits right in front of the child's goal.
  beginChanged(
      "games/gamescene3", 1,
      [](XmlNode& item) {
        item.child("puck")->addProperty("left", 1320);
        item.child("userpusher")->addProperty("left", 1190);
      },
      1000);
  press(toContent(pusher()));
  moveTo(toContent(pusher() + Vec2{40, 0}));
  moveTo(toContent({900, 250}), 0, 3);
  release();
  wait(1000);
  EXPECT_GE(played("airhockey/shoot"), 1);
  EXPECT_EQ(played("airhockey/goal"), 0);
  EXPECT_EQ(scores(), std::pair(0, 0));
  ASSERT_TRUE(puck());
  EXPECT_LT(puck()->x, 1200);
}

}  // namespace
