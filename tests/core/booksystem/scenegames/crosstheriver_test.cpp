#include <algorithm>
#include <cmath>

#include "core/booksystem/scenegames/gameevents.h"
#include "platform/time/clock.h"
#include "support/bookplayers.h"
#include "support/testgame.h"

namespace {

constexpr const char* kScreen = "games/gamescene1";
/// The riverside picture spans the whole design area; the water lies between these of its x.
constexpr float kPictureWidth = 1332;
constexpr float kWaterLeft = 330;
constexpr float kWaterRight = 1000;

/// Where the water is on the screen, as a child sees it in the picture.
std::pair<float, float> water(const Board& board) {
  const Rect place = board.picture("places/riverside").box;
  const float scale = place.width() / kPictureWidth;
  return {place.left + kWaterLeft * scale, place.left + kWaterRight * scale};
}

std::vector<Vec2> feetOfKids(const Board& board) {
  std::vector<Vec2> feet;
  for (const Seen& kid : board.pictures("crosstheriver/kid"))
    feet.push_back({kid.at().x, kid.box.bottom});
  return feet;
}

/// Follows the kids from one look to the next, as an eye does, to see where each is going.
class Watcher {
 public:
  /// Where a kid's feet will be on each coming frame, as far as its last few looks tell.
  struct Course {
    Vec2 feet;
    float speedX = 0;
    float speedY = 0;
    float gravity = 0;
    bool known = false;
  };

  std::vector<Course> look(const Board& board) {
    const float now = static_cast<float>(gClock->now() / kStepTime);
    // A clock that went back belongs to a new run.
    if (now < pLastLook) pKids.clear();
    pLastLook = now;
    std::vector<History> kids;
    std::vector<Course> courses;
    for (const Vec2 feet : feetOfKids(board)) {
      History history;
      // Kids only go rightwards, a few units a frame.
      for (const History& before : pKids) {
        const Sample& last = before.back();
        const float frames = now - last.frame;
        const float dx = feet.x - last.feet.x;
        if (frames > 0 && frames < 40 && dx >= 0 && dx <= 8 * frames) {
          history = before;
          break;
        }
      }
      history.push_back({now, feet});
      if (history.size() > 3) history.erase(history.begin());
      courses.push_back(courseOf(history));
      kids.push_back(std::move(history));
    }
    pKids = std::move(kids);
    return courses;
  }

 private:
  struct Sample {
    float frame;
    Vec2 feet;
  };
  using History = std::vector<Sample>;

  /// A parabola through the last three looks, unless a bounce came between them.
  static Course courseOf(const History& history) {
    Course course{history.back().feet};
    if (history.size() < 3) return course;
    const auto& [a, b, c] = std::tie(history[0], history[1], history[2]);
    const float v1 = (b.feet.y - a.feet.y) / (b.frame - a.frame);
    const float v2 = (c.feet.y - b.feet.y) / (c.frame - b.frame);
    const float gravity = (v2 - v1) / ((c.frame - a.frame) / 2);
    if (gravity < 0.2f || gravity > 4 || v2 == 0) return course;
    course.speedX = (c.feet.x - b.feet.x) / (c.frame - b.frame);
    course.speedY = v2 + gravity * (c.frame - b.frame) / 2;
    course.gravity = gravity;
    course.known = true;
    return course;
  }

  float pLastLook = -1;
  std::vector<History> pKids;
};

/// Slides the trampoline under the kid that will come down into the water first, or with
/// `rightly` false away from it. Once "Level 4" has been shown, a good player has done enough
/// and lets the game run out, unless it is to play on.
Moves bounceAcross(Board& board, bool rightly, bool playOn = false) {
  static Watcher watcher;
  static bool enough = false;
  if (const auto play = board.pictures("playbutton_big"); !play.empty()) {
    enough = false;
    return {{play[0].at()}};
  }
  const auto texts = board.texts();
  if (std::ranges::any_of(texts, [](const Seen& text) { return text.name == "Level 4"; }))
    enough = true;
  const auto trampolines = board.pictures("crosstheriver/trampoline");
  if (trampolines.empty()) return {};
  const Seen& trampoline = trampolines[0];
  const float bed = trampoline.box.top + 0.3f * trampoline.box.height();
  const auto [left, right] = water(board);

  std::optional<std::pair<float, float>> first;  // frames to go, and where
  for (Watcher::Course kid : watcher.look(board)) {
    if (!kid.known) continue;
    float frames = 0;
    for (; frames < 200 && (kid.feet.y < bed || kid.speedY < 0); ++frames) {
      kid.feet += Vec2{kid.speedX, kid.speedY};
      kid.speedY += kid.gravity;
    }
    if (kid.feet.x < left || kid.feet.x > right) continue;
    if (!first || frames < first->first) first = std::pair(frames, kid.feet.x);
  }
  if (!first || (rightly && enough && !playOn)) return {};
  const float home = trampoline.at().x;
  const float to = rightly ? first->second : (first->second < (left + right) / 2 ? right : left);
  if (std::abs(to - home) < 6) return {};
  return {{trampoline.at(), Vec2{to, trampoline.at().y}}};
}

const GamePlayer kCrossTheRiver = {.screen = kScreen,
                                   .right = [](Board& b) { return bounceAcross(b, true); },
                                   .wrong = [](Board& b) { return bounceAcross(b, false); },
                                   .answer = {"splash"},
                                   .reportsWrong = false,
                                   .hasLevels = false,
                                   .ready = 1500,
                                   .settling = 33,
                                   .turns = 20000};

INSTANTIATE_TEST_SUITE_P(CrossTheRiver, EveryGame, testing::Values(kCrossTheRiver), gameName);

class CrossTheRiverRules : public GameTest {
 protected:
  /// Plays the scene with its item changed, from the release of the play button on.
  void beginWith(const std::function<void(XmlNode&)>& change) {
    beginChanged(kScreen, 1, change);
    tap(board.picture("playbutton_big").at());
  }

  /// One kind of level, with kids that come at once, walk five units a frame and leap low.
  static void lowHops(XmlNode& item, float platformX) {
    for (XmlNode* level : item.child("levels")->children("level")) {
      level->addProperty("mincreationtime", 100);
      level->addProperty("maxcreationtime", 200);
      level->addProperty("minspeed", 4);
      level->addProperty("maxspeed", 5);
      level->addProperty("jumpforce", 3.5);
      level->addProperty("gravity", 1);
    }
    item.child("platform")->addProperty("left", platformX);
  }

  /// Where a point of the design area is on the screen.
  Vec2 onScreen(Vec2 design) const {
    const Rect place = board.picture("places/riverside").box;
    return place.topLeft() + design * (place.width() / kPictureWidth);
  }

  std::size_t lives() const { return board.pictures("crosstheriver/life").size(); }
  std::string score() const {
    for (const Seen& text : board.texts()) {
      if (!text.name.empty() && std::ranges::all_of(text.name, ::isdigit)) return text.name;
    }
    return "";
  }
  bool shows(const std::string& text) const {
    return std::ranges::any_of(board.texts(), [&](const Seen& seen) { return seen.name == text; });
  }
};

TEST_F(CrossTheRiverRules, AKidThatComesDownOnTheBankStandsOnTheGroundAndLeapsOn) {
  // The bank reaches far into the picture, and the trampoline waits at the far end.
  beginWith([](XmlNode& item) {
    lowHops(item, 1000);
    item.child("jumpers")->addProperty("leftbound", 700);
  });
  ASSERT_TRUE(waitUntil([&] { return !feetOfKids(board).empty(); }));
  const float ground = feetOfKids(board)[0].y;
  const float bankEnd = onScreen({700, 0}).x;
  int hops = 0;
  bool inTheAir = false;
  while (played("splash") == 0) {
    step();
    const auto feet = feetOfKids(board);
    ASSERT_EQ(feet.size(), 1u);
    if (feet[0].x >= bankEnd) continue;
    EXPECT_LE(feet[0].y, ground + 0.01f) << "at " << feet[0].x;
    if (!inTheAir && feet[0].y < ground - 4) ++hops;
    inTheAir = feet[0].y < ground - 4;
  }
  EXPECT_GE(hops, 4);
  EXPECT_GE(feetOfKids(board).at(0).x, bankEnd);
}

TEST_F(CrossTheRiverRules, AKidInTheWaterCostsALifeAtOnceAndNeverScores) {
  // Low hops come down in the water just short of the finish, and sink on past it.
  beginWith([](XmlNode& item) {
    lowHops(item, 1000);
    item.child("jumpers")->addProperty("destroyx", 380);
  });
  ASSERT_TRUE(waitUntil([&] { return played("splash") == 1; }));
  // The ring that goes shrinks away.
  wait(900);
  EXPECT_EQ(lives(), 2u);
  ASSERT_TRUE(waitUntil([&] { return feetOfKids(board).empty(); }));
  wait(500);
  EXPECT_EQ(played("gameok"), 0);
  EXPECT_EQ(score(), "0");
}

TEST_F(CrossTheRiverRules, TheTrampolineSlidesOnlyAlongTheRiverAndTheHintFadesAtTheFirstMove) {
  beginWith([](XmlNode&) {});
  wait(500);
  ASSERT_EQ(board.pictures("dragonxicon").size(), 1u);
  EXPECT_THAT(board.picture("crosstheriver/trampoline").at(), isNear(onScreen({660, 648}), 0.5f));
  struct Case {
    float by;
    float middle;
  };
  // 224 wide, so its middle stays between 362 and 962, and it never leaves the water line.
  for (const auto [by, middle] : {Case{-1000, 362}, {1000, 962}, {-400, 562}}) {
    const Vec2 from = board.picture("crosstheriver/trampoline").at();
    drag(from, from + Vec2{onScreen({by, 0}).x - onScreen({}).x, 120});
    EXPECT_THAT(board.picture("crosstheriver/trampoline").at(),
                isNear(onScreen({middle, 648}), 0.5f))
        << by;
  }
  wait(600);
  EXPECT_TRUE(board.pictures("dragonxicon").empty());
}

TEST_F(CrossTheRiverRules, LeftAloneTheKidsFallInAndAFreshGameBeginsWithoutTheHint) {
  beginWith([](XmlNode&) {});
  wait(500);
  const Vec2 start = board.picture("crosstheriver/trampoline").at();
  drag(start, start + Vec2{-20, 0});
  ASSERT_TRUE(waitUntil([&] { return shows("Game Over\nScore: " + score()); }, 300'000));
  EXPECT_EQ(played("splash"), 3);
  EXPECT_EQ(played("gameover"), 1);
  wait(3100);
  EXPECT_EQ(played("gamebetter"), 1);
  wait(3000);
  ASSERT_EQ(board.pictures("playbutton_big").size(), 1u);
  EXPECT_THAT(board.picture("crosstheriver/trampoline").at(), isNear(start, 0.5f));
  tap(board.picture("playbutton_big").at());
  wait(1500);
  EXPECT_TRUE(board.pictures("dragonxicon").empty());
  EXPECT_TRUE(feetOfKids(board).empty());
  EXPECT_EQ(lives(), 3u);
  EXPECT_EQ(score(), "0");
  EXPECT_EQ(reported(game_events::kCompleted), 0);
}

TEST_F(CrossTheRiverRules, EachLevelEndsAtATotalScoreAndTheLastOneRunsOn) {
  beginWith([](XmlNode& item) {
    auto levels = item.child("levels")->children("level");
    for (std::size_t i = 0; i < levels.size(); ++i)
      levels[i]->addProperty("jumperstocomplete", static_cast<double>(i + 1));
  });
  std::vector<std::string> seen;
  std::string last;
  for (int turn = 0; turn < 20000 && score() != "5"; ++turn) {
    for (const Seen& text : board.texts()) {
      if (text.name.starts_with("Level ") && text.name != last) {
        last = text.name;
        seen.push_back(last + " at " + score());
      }
    }
    const Moves moves = bounceAcross(board, true, true);
    make(moves, 33);
    if (moves.empty()) wait(33);
  }
  ASSERT_EQ(score(), "5");
  EXPECT_THAT(seen,
              testing::ElementsAre("Level 1 at 0", "Level 2 at 1", "Level 3 at 2", "Level 4 at 3"));
  EXPECT_EQ(reported(game_events::kRight), 3);
}

}  // namespace

GamePlayer crossTheRiverPlayer() { return kCrossTheRiver; }
