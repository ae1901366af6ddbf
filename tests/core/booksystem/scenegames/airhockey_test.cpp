#include <cmath>

#include "core/booksystem/progressmanager.h"
#include "core/booksystem/scenegames/gameevents.h"
#include "core/booksystem/scenegames/gameitem.h"
#include "core/designarea.h"
#include "platform/time/clock.h"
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

Vec2 unit(Vec2 v) {
  const float length = std::hypot(v.x, v.y);
  return length > 0 ? v / length : Vec2{};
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
      return {{toContent(at), toContent(to)}};
    }
    return {{toContent(at), toContent(puck - along * 160)}};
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

GamePlayer airHockeyPlayer() {
  auto good = std::make_shared<Watcher>();
  auto poor = std::make_shared<Watcher>();
  return {.screen = "games/gamescene3",
          .right = [good](Board& b) { return strike(b, *good); },
          .wrong = [poor](Board& b) { return leaveOpen(b, *poor); },
          .answer = {"airhockey/goal"},
          .reportsWrong = false,
          .ready = 3000,
          .settling = 34,
          .turns = 4000};
}

INSTANTIATE_TEST_SUITE_P(AirHockey, EveryGame, testing::Values(airHockeyPlayer()), gameName);

}  // namespace
