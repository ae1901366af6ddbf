#include <fmt/format.h>

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/progressmanager.h"
#include "core/booksystem/scenegames/gameevents.h"
#include "core/booksystem/scenegames/gameitem.h"
#include "core/designarea.h"
#include "core/scenenames.h"
#include "platform/display/stage.h"
#include "platform/scene/scenemanager.h"
#include "platform/time/clock.h"
#include "support/bookplayers.h"
#include "support/testgame.h"
#include "util/xmlparser.h"

namespace {

/// What a player looks at: the projectile, the enemies left, and the ground, which moves with the
/// world and so tells where the camera is.
struct View {
  Seen bullet;
  Seen ground;
  Seen sling;
  std::vector<Seen> enemies;

  /// Along the world, from the middle of the ground.
  float along(const Seen& seen) const { return seen.at().x - ground.at().x; }
};

std::optional<View> look(const Board& board) {
  auto bullets = board.pictures("ball");
  auto grounds = board.pictures("slingshot/ground");
  auto slings = board.pictures("slingshot/sling");
  if (bullets.empty() || grounds.empty() || slings.empty()) return std::nullopt;
  auto enemies = board.pictures("slingshot/snowman");
  std::ranges::move(board.pictures("slingshot/boxmonster"), std::back_inserter(enemies));
  return View{bullets[0], grounds[0], slings[0], enemies};
}

/// Aims at the nearest enemy by trial: each shot's fall past the enemy's height tells whether the
/// next must be stronger or weaker, and a target that cannot be found at one angle is tried at
/// another.
class Aimer {
 public:
  static constexpr Milliseconds kGap = 1500;
  static constexpr int kPatience = 14;

  Moves turn(const Board& board) {
    // A long gap, or a clock that went back, belongs to another game.
    const Milliseconds time = gClock->now();
    if (time < pLastTurn || time - pLastTurn > kGap) *this = Aimer();
    pLastTurn = time;
    const auto view = look(board);
    if (!view || view->enemies.empty()) return forget();
    if (pFlying) {
      follow(*view);
      return {};
    }
    if (!steady(*view)) return {};
    const Seen& target = *std::ranges::min_element(
        view->enemies, {}, [&](const Seen& enemy) { return view->along(enemy); });
    // Stuck, with an enemy out of reach: the construction is laid out again.
    if (view->enemies.size() != pEnemies) pShots = 0;
    pEnemies = view->enemies.size();
    if (++pShots > kPatience) {
      const auto restart = board.pictures("restart");
      auto reset = board.pictures("resetbutton");
      reset.insert(reset.end(), restart.begin(), restart.end());
      *this = Aimer();
      pLastTurn = gClock->now();
      if (!reset.empty()) return {{reset[0].at()}};
    }
    aimAt(view->along(target), target.box.top);
    fitInto(view->bullet.at());
    pFlying = true;
    pLanded.reset();
    pLast = {view->along(view->bullet), view->bullet.at().y};
    pStill = 0;
    pMoved = false;
    pRising = false;
    pFalling = false;
    pFurthest = -1e9;
    const Vec2 from = view->bullet.at();
    return {{from, from + pull()}};
  }

  /// A pull that sends the projectile nowhere near anything.
  static Moves miss(const Board& board) {
    const auto view = look(board);
    if (!view || !restsInSling(*view)) return {};
    const Vec2 from = view->bullet.at();
    return {{from, from + Vec2{0, 40}}};
  }

  static bool restsInSling(const View& view) {
    const Vec2 sling = view.sling.at();
    return sling.x > 0 && std::abs(view.bullet.at().x - sling.x) < 4 &&
           view.bullet.at().y < sling.y;
  }

 private:
  Moves forget() {
    pFlying = false;
    pTarget.reset();
    pSteady = 0;
    return {};
  }

  bool steady(const View& view) {
    const bool still = restsInSling(view) && view.ground.at() == pLastGround;
    pLastGround = view.ground.at();
    pSteady = still ? pSteady + 1 : 0;
    // At first sight it has had time to settle.
    const bool first = !pSeen;
    pSeen = true;
    return restsInSling(view) && (first || pSteady >= 3);
  }

  /// A new target starts the search anew; the same one goes on with it.
  void aimAt(float along, float top) {
    if (!pTarget || std::abs(*pTarget - along) > 30) {
      pTarget = along;
      pAngle = 0;
      pLow = 80;
      pHigh = 360;
      pLength = 190;
    }
    pTargetTop = top;
  }

  float radians() const {
    static constexpr float kAngles[] = {45, 35, 55, 25, 62};
    return kAngles[pAngle % 5] * 3.14159f / 180;
  }

  /// A finger cannot pull beyond the screen.
  void fitInto(Vec2 from) {
    const Rect screen = gStage->contentArea();
    pLongest = std::min((from.x - screen.left - 2) / std::cos(radians()),
                        (screen.bottom - 2 - from.y) / std::sin(radians()));
    pHigh = std::min(pHigh, pLongest);
    pLength = std::min(pLength, pLongest);
  }

  Vec2 pull() const { return {-pLength * std::cos(radians()), pLength * std::sin(radians())}; }

  void follow(const View& view) {
    const Vec2 now{view.along(view.bullet), view.bullet.at().y};
    pMoved = pMoved || !restsInSling(view);
    if (pMoved && !pFalling) {
      pFalling = pRising && now.y > pLast.y + 0.5f;
      pRising = pRising || now.y < pLast.y - 0.5f;
    }
    if (pFalling && !pLanded && now.y > pTargetTop && pLast.y <= pTargetTop)
      pLanded = pLast.x + (now.x - pLast.x) * (pTargetTop - pLast.y) / (now.y - pLast.y);
    if (pMoved) pFurthest = std::max(pFurthest, now.x);
    pStill = distance(now, pLast) < 0.5f ? pStill + 1 : 0;
    pLast = now;
    // Back in the sling, or lying still: the shot is over.
    if (!restsInSling(view) && pStill < 6) return;
    if (restsInSling(view) && pStill < 1) return;
    pFlying = false;
    // A pull that came too soon was not taken. One that never came down to the target's height
    // was stopped on its way, short of it.
    if (pMoved) judge(pLanded.value_or(std::min(pFurthest, *pTarget - 20)));
  }

  void judge(float landed) {
    if (std::getenv("SLING_DEBUG"))
      fmt::print("target {} top {} landed {} length {} angle {}\n", *pTarget, pTargetTop, landed,
                 pLength, pAngle);
    const bool tooFar = landed < *pTarget && pLength >= pLongest - 1;
    if (std::abs(landed - *pTarget) < 12 || pHigh - pLow < 3 || tooFar) {
      // Hit but not knocked out, or no closer at this angle: another angle.
      ++pAngle;
      pLow = 80;
      pHigh = 360;
      pLength = 190;
      return;
    }
    (landed < *pTarget ? pLow : pHigh) = pLength;
    pLength = (pLow + pHigh) / 2;
  }

  bool pFlying = false;
  std::optional<float> pTarget;
  float pTargetTop = 0;
  int pAngle = 0;
  float pLow = 80;
  float pHigh = 360;
  float pLength = 190;
  float pLongest = 360;
  std::optional<float> pLanded;
  Vec2 pLast;
  int pStill = 0;
  bool pMoved = false;
  bool pRising = false;
  bool pFalling = false;
  float pFurthest = 0;
  Vec2 pLastGround;
  int pSteady = 0;
  bool pSeen = false;
  Milliseconds pLastTurn = -1e9;
  std::size_t pEnemies = 0;
  int pShots = 0;
};

}  // namespace

GamePlayer slingshotPlayer(std::string screen) {
  auto aimer = std::make_shared<Aimer>();
  return {.screen = std::move(screen),
          .right = [aimer](Board& board) { return aimer->turn(board); },
          .wrong = [](Board& board) { return Aimer::miss(board); },
          .answer = {"laugh"},
          .reportsWrong = false,
          .hasLevels = false,
          .ready = 3000,
          .settling = 100,
          .turns = 20'000};
}

namespace {

INSTANTIATE_TEST_SUITE_P(Slingshot, EveryGame, testing::Values(slingshotPlayer("games/gamescene4")),
                         gameName);

/// Puts one puzzle in place of the scene's.
void onlyPuzzle(XmlNode& item, std::string_view puzzle) {
  XmlNode& puzzles = *item.child("puzzles");
  for (XmlNode* old : puzzles.children("puzzle")) puzzles.removeChild(*old);
  puzzles.addChild(XmlParser::ParseXmlText(puzzle)->children().front());
}

class SlingshotRules : public GameTest {
 protected:
  /// Opens the game and waits until the projectile can be pulled.
  View ready(const std::string& screen = "games/gamescene4") {
    begin(screen, 1, 3000);
    return now();
  }

  /// Waits for the projectile in the sling and the camera at rest.
  View now() {
    int still = 0;
    Vec2 ground;
    EXPECT_TRUE(waitUntil([&] {
      const auto view = look(board);
      const bool resting = view && Aimer::restsInSling(*view) && view->ground.at() == ground;
      if (view) ground = view->ground.at();
      still = resting ? still + 1 : 0;
      return still >= 3;
    }));
    return *look(board);
  }

  /// Pulls, lets go, and tells how far in the world the projectile went in its first frames.
  float shoot(Vec2 pull) {
    const View before = now();
    drag(before.bullet.at(), before.bullet.at() + pull);
    const auto place = [&] {
      const View view = *look(board);
      return Vec2{view.along(view.bullet), view.bullet.at().y};
    };
    const Vec2 from = place();
    step(6);
    return distance(place(), from);
  }
};

// Once the camera has come home from showing the construction, the child aims at what she sees:
// every enemy of every round stands in the part of the design area that every screen shows.
TEST_F(SlingshotRules, EveryEnemyCanBeSeenFromTheSling) {
  const Vec2 shown{1280, 750};
  const Rect everywhere = Rect::around(designOrigin() + kDesignCenter, shown);
  for (const char* module : {"slingshot", "arcade.slingshot"}) {
    for (const std::string& screen : scenesUsing(module)) {
      const auto puzzles = [&] {
        open(screen);
        return find<GameItem>()->pItemXML->child("puzzles")->children("puzzle").size();
      }();
      for (std::size_t round = 0; round < puzzles; ++round) {
        SCOPED_TRACE(testing::Message() << screen << ", round " << round + 1);
        beginChanged(
            screen, 1,
            [&](XmlNode& item) {
              XmlNode& all = *item.child("puzzles");
              const auto kept = all.children("puzzle").at(round);
              for (XmlNode* other : all.children("puzzle")) {
                if (other != kept) all.removeChild(*other);
              }
            },
            3000);
        const View view = now();
        ASSERT_FALSE(view.enemies.empty());
        for (const Seen& enemy : view.enemies) {
          EXPECT_TRUE(everywhere.contains(enemy.box.pointAt({0, 0})) &&
                      everywhere.contains(enemy.box.pointAt({1, 1})))
              << enemy.box.left << ".." << enemy.box.right << " against " << everywhere.right;
        }
      }
    }
  }
}

TEST_F(SlingshotRules, TheSnowGameIsWonByPlayingAndItsSnowmenSayHello) {
  const GamePlayer player = slingshotPlayer("games/slingshot");
  begin(player, 1);
  EXPECT_GT(played("slingshot/hello"), 0) << testing::PrintToString(sounds);
  ASSERT_TRUE(win(player));
  EXPECT_EQ(reported(game_events::kRoundSolved), 4);
  EXPECT_EQ(reported(game_events::kWrong), 0);
  EXPECT_EQ(gScenes->overlayName(), scenes::kGameCompleted);
}

TEST_F(SlingshotRules, RestingEnemiesStandStillUntilTheyAreHit) {
  const View first = ready();
  wait(10'000);
  const View later = now();
  ASSERT_EQ(later.enemies.size(), first.enemies.size());
  for (std::size_t i = 0; i < first.enemies.size(); ++i)
    EXPECT_NEAR(later.along(later.enemies[i]), first.along(first.enemies[i]), 1);
  EXPECT_EQ(reported(game_events::kRight), 0);
}

TEST_F(SlingshotRules, AStrongerPullShootsFasterThoughTheProjectileIsHeldNearTheSling) {
  const View view = ready();
  const Vec2 sling = view.bullet.at();
  press(sling);
  moveTo(sling + Vec2{-420, 100}, 0, 4);
  EXPECT_NEAR(look(board)->bullet.at().x, designOrigin().x + 66, 1);
  moveTo(sling + Vec2{-100, 200}, 0, 4);
  EXPECT_NEAR(look(board)->bullet.at().y, designOrigin().y + 773, 1);
  release();
  wait(8000);
  struct Case {
    Vec2 pull;
    bool heard;
  };
  std::vector<float> travelled;
  for (const auto& [pull, heard] :
       {Case{{-60, 60}, false}, {{-100, 100}, true}, {{-420, 100}, true}, {{-420, 180}, true}}) {
    sounds.clear();
    travelled.push_back(shoot(pull));
    EXPECT_EQ(played("slingshot/shoot") > 0, heard) << pull.x;
    wait(8000);
  }
  EXPECT_TRUE(std::ranges::is_sorted(travelled)) << testing::PrintToString(travelled);
  // Both were held at the same place, but the longer pull tells.
  EXPECT_GT(travelled[3], travelled[2] + 2);
}

TEST_F(SlingshotRules, AShotThatMeetsNothingIsLaughedAtAndTheProjectileComesBack) {
  const View view = ready();
  const std::size_t enemies = view.enemies.size();
  sounds.clear();
  shoot({0, 40});
  // Six frames ago.
  const Milliseconds released = gClock->now() - 200;
  ASSERT_TRUE(waitUntil([&] { return played("slingshot/laugh") > 0; }));
  EXPECT_NEAR(gClock->now() - released, 4100, 70);
  EXPECT_EQ(played("slingshot/laugh"), static_cast<int>(enemies));
  EXPECT_EQ(played("slingshot/fear"), 0);
  ASSERT_TRUE(waitUntil([&] { return Aimer::restsInSling(*look(board)); }));
  EXPECT_NEAR(gClock->now() - released, 5500, 70);
}

// Lying on the construction, the projectile presses on it at every step as hard as a crash.
TEST_F(SlingshotRules, AProjectileAtRestOnTheConstructionIsStillGivenBack) {
  beginChanged(
      "games/gamescene4", 1,
      [](XmlNode& item) {
        onlyPuzzle(item, R"(<puzzle left="300">
        <item left="430" top="666" width="180" height="90" bodytype="dynamic">slingshot/box.png</item>
        <item left="900" top="649" width="104" height="124" bodytype="dynamic" enemy="1">slingshot/boxmonster.png</item>
      </puzzle>)");
      },
      3000);
  const View view = now();
  drag(view.bullet.at(), view.bullet.at() + Vec2{0, -60});
  const Milliseconds released = gClock->now();
  ASSERT_TRUE(waitUntil([&] { return played("slingshot/impact") > 0; }, 3000));
  EXPECT_TRUE(waitUntil([&] { return Aimer::restsInSling(*look(board)); }, 20'000));
  EXPECT_LT(gClock->now() - released, 11'000);
}

TEST_F(SlingshotRules, ANewGameLeavesNothingOfTheLastOneBehind) {
  ready();
  std::optional<Census> first;
  for (int game = 0; game < 3; ++game) {
    shoot({-150, 60});
    wait(6000);
    find<GameItem>()->startGame();
    wait(3000);
    if (!first) first = census();
    EXPECT_EQ(census(), *first);
    EXPECT_EQ(board.pictures("ball").size(), 1);
  }
}

TEST_F(SlingshotRules, ACancelledPullPutsTheProjectileBackWithoutAShot) {
  const View view = ready();
  const Vec2 sling = view.bullet.at();
  press(sling);
  moveTo(sling + Vec2{-150, 120}, 0, 4);
  cancel();
  wait(300);
  EXPECT_TRUE(Aimer::restsInSling(*look(board)));
  EXPECT_EQ(played("slingshot/shoot"), 0);
  wait(5000);
  EXPECT_TRUE(Aimer::restsInSling(*look(board)));
  // The next pull is a shot as usual.
  EXPECT_GT(shoot({-150, 120}), 50);
}

TEST_F(SlingshotRules, TheRestartButtonStaysClearOfTheSideBarsAndLaysTheRoundOutAgain) {
  options.device = {.pixelWidth = 2400, .pixelHeight = 1000};
  for (const auto& [screen, button] :
       {std::pair("games/gamescene4", "resetbutton"), {"games/slingshot", "slingshot/restart"}}) {
    SCOPED_TRACE(screen);
    launch();
    const View before = ready(screen);
    ASSERT_GT(gWideScreenCorrection, 0);
    const Seen restart = board.picture(button);
    EXPECT_TRUE(visibleArea().contains(restart.box.topLeft()));
    EXPECT_TRUE(visibleArea().contains(restart.box.pointAt({1, 1})));
    shoot({0, 40});
    tap(restart.at());
    // The same construction, shown again before play goes on.
    wait(100);
    EXPECT_LT(look(board)->ground.at().x, before.ground.at().x - 100);
    const View after = now();
    ASSERT_EQ(after.enemies.size(), before.enemies.size());
    EXPECT_NEAR(after.along(after.enemies[0]), before.along(before.enemies[0]), 3);
    EXPECT_EQ(reported(game_events::kRoundSolved), 0);
  }
}

TEST_F(SlingshotRules, ARoundRestartedAfterItIsWonIsPlayedAgainAndNotCounted) {
  const View first = ready();
  const float construction = first.along(first.enemies.at(0));
  Aimer aimer;
  const auto winRound = [&] {
    const int solved = reported(game_events::kRoundSolved);
    for (int turn = 0; turn < 3000 && reported(game_events::kRoundSolved) == solved; ++turn) {
      make(aimer.turn(board), 100);
      wait(100);
    }
    return reported(game_events::kRoundSolved) == solved + 1;
  };
  ASSERT_TRUE(winRound());
  wait(1000);
  tap(board.picture("resetbutton").at());
  wait(6000);
  const View again = now();
  ASSERT_EQ(again.enemies.size(), first.enemies.size());
  EXPECT_NEAR(again.along(again.enemies[0]), construction, 3);
  ASSERT_TRUE(winRound());
  wait(6000);
  // The second round comes after the first, however often that was won.
  const View next = now();
  EXPECT_GT(next.along(next.enemies.at(0)), construction + 50);
  EXPECT_EQ(reported(game_events::kCompleted), 0);
}

TEST_F(SlingshotRules, TheLandscapeFollowsAFingerByDepthAndSlidesHome) {
  const View home = ready();
  const float hills = board.picture("slingshot/hills").at().x;
  press({900, 300});
  moveTo({600, 300}, 0, 10);
  const View dragged = *look(board);
  EXPECT_NEAR(dragged.ground.at().x, home.ground.at().x - 300, 1);
  // The far hills go a quarter as far.
  EXPECT_NEAR(board.picture("slingshot/hills").at().x, hills - 75, 1);
  release();
  wait(300);
  EXPECT_LT(look(board)->ground.at().x, dragged.ground.at().x);
  wait(4000);
  EXPECT_EQ(look(board)->ground.at().x, home.ground.at().x);
}

TEST_F(SlingshotRules, ACameraThatCannotReachTheConstructionStaysWhereItIs) {
  beginChanged(
      "games/gamescene4", 1,
      [](XmlNode& item) {
        onlyPuzzle(item, R"(<puzzle left="200"><item left="500" top="600" width="90" height="90"
        bodytype="dynamic" enemy="1">slingshot/boxmonster.png</item></puzzle>)");
      },
      500);
  const float ground = look(board)->ground.at().x;
  wait(3000);
  EXPECT_EQ(look(board)->ground.at().x, ground);
  shoot({-150, 100});
  wait(3000);
  EXPECT_EQ(look(board)->ground.at().x, ground);
}

TEST_F(SlingshotRules, AnEnemyIsKnockedOutWhenPushedOffTheScreenButNotWhileItCanBeSeen) {
  // On a screen wider than the design area, one enemy hangs in the air where only such a screen
  // shows it, and one stands beyond its right edge; a shot rolls into a box.
  options.device = {.pixelWidth = 2400, .pixelHeight = 1000};
  launch();
  beginChanged(
      "games/gamescene4", 1,
      [](XmlNode& item) {
        // The camera cannot leave the construction, and stays put.
        onlyPuzzle(item, R"(<puzzle left="300">
        <item left="900" top="660" width="90" height="90" bodytype="dynamic">slingshot/box.png</item>
        <item left="1134" top="100" width="104" height="124" enemy="1">slingshot/boxmonster.png</item>
        <item left="1500" top="643" width="104" height="124" bodytype="dynamic" enemy="1">slingshot/boxmonster.png</item>
        <item left="300" top="-100" width="104" height="124" enemy="1">slingshot/boxmonster.png</item>
      </puzzle>)");
      },
      3500);
  const View view = *look(board);
  ASSERT_EQ(view.enemies.size(), 3);
  const Seen seen = *std::ranges::find_if(
      view.enemies, [](const Seen& enemy) { return enemy.at().y > 0 && enemy.at().y < 300; });
  // The camera stands 66 units short of home, and the pull is measured without it.
  shoot({-230, 0});
  wait(4000);
  const auto left = look(board)->enemies;
  EXPECT_EQ(reported(game_events::kRight), 1);
  ASSERT_EQ(left.size(), 2);
  EXPECT_TRUE(std::ranges::any_of(left, [&](const Seen& enemy) {
    return distance(enemy.at(), seen.at()) < 1 && visibleArea().contains(enemy.at());
  }));
}

}  // namespace
