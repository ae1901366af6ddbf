#include <gmock/gmock.h>

#include "core/booksystem/scenegames/gameevents.h"
#include "core/booksystem/scenegames/gameitem.h"
#include "core/booksystem/sceneitems/simpletextitem.h"
#include "core/booksystem/soundmanager.h"
#include "core/designarea.h"
#include "core/navigation.h"
#include "platform/audio/audio.h"
#include "platform/display/emitter.h"
#include "platform/display/stage.h"
#include "platform/input/accelerometer.h"
#include "platform/scene/scenemanager.h"
#include "support/bookplayers.h"
#include "support/testgame.h"

namespace {

using testing::Contains;
using testing::IsEmpty;
using testing::Not;

constexpr char kCatch[] = "games/catchfallingobjects";
constexpr char kPlus[] = "games/gamescene6";
constexpr std::string_view kFruit[] = {"apple", "pear", "tangerine", "strawberry"};
/// How far off the bucket a ball may be for the player to steer at full tilt.
constexpr float kFullTiltFrom = 60;
/// A ball further down than this above the bucket is about to land.
constexpr float kLanding = 260;

/// What the child sees of the catch: the bucket and the fruit in the air.
struct Sight {
  std::optional<Seen> bucket;
  /// The bucket's kind, from the fruit on it; empty for a plain basket.
  std::string kind;
  std::vector<Seen> balls;
};

Sight look(const Board& board) {
  Sight sight;
  for (const Seen& picture : board.pictures("basket")) {
    if (picture.name == "basketfront") continue;
    sight.bucket = picture;
    sight.kind = picture.name.substr(std::string_view("basket").size());
  }
  for (const std::string_view fruit : kFruit) {
    for (const Seen& ball : board.pictures(fmt::format("catchfallingobjects/{}", fruit)))
      sight.balls.push_back(ball);
  }
  return sight;
}

std::string fruitOf(const Seen& ball) { return ball.name; }

/// The tilt that brings the bucket under the next ball worth catching, and away from one that is
/// not. Balls that are already below the rim are let go.
float steer(const Sight& sight) {
  if (!sight.bucket) return 0;
  const Seen& bucket = *sight.bucket;
  const float rim = bucket.box.top;
  const Seen* chase = nullptr;
  const Seen* dodge = nullptr;
  for (const Seen& ball : sight.balls) {
    if (ball.at().y > rim) continue;
    const bool wanted = sight.kind.empty() || fruitOf(ball) == sight.kind;
    const Seen*& pick = wanted ? chase : dodge;
    if (!pick || ball.at().y > pick->at().y) pick = &ball;
  }
  const float x = bucket.at().x;
  if (dodge && rim - dodge->at().y < kLanding &&
      std::abs(dodge->at().x - x) < bucket.box.width() * 0.8f &&
      (!chase || chase->at().y < dodge->at().y)) {
    return dodge->at().x > x ? -1.f : 1.f;
  }
  if (!chase) return 0;
  return std::clamp((chase->at().x - x) / kFullTiltFrom, -1.f, 1.f);
}

/// Plays by tilt alone, a frame at a time, until the condition holds or the time is up. A player
/// who does not want to catch keeps out of every ball's way.
bool tiltUntil(GameTest& test, const std::function<bool()>& until, Milliseconds limit,
               bool catching = true) {
  for (Milliseconds played = 0; played < limit; played += kStepTime) {
    if (until()) return true;
    Sight sight = look(test.board);
    if (!catching) sight.kind = "nothing";
    test.tilt(steer(sight), 0);
    test.step();
  }
  test.tilt(0, 0);
  return until();
}

/// Catches well until the last level, then puts the device down until the clock ends the game.
void catchUntilTired(GameTest& test) {
  const auto shows = [&](std::string_view text) {
    return std::ranges::any_of(test.texts(), [&](const std::string& one) { return one == text; });
  };
  const bool reached = tiltUntil(
      test, [&] { return shows("Level 3"); }, 300'000);
  EXPECT_TRUE(reached) << "the last level never came";
  if (!reached) return;
  test.tilt(0, 0);
  test.waitUntil([&] { return test.reported(game_events::kCompleted) > 0; }, 300'000);
}

class CatchTest : public GameTest {
 protected:
  void openGame(const std::string& screen) {
    begin(screen, 1, 500);
    if (screen == kPlus) pressPlay();
  }

  void pressPlay() {
    ASSERT_TRUE(waitUntil([&] { return !board.pictures("playbutton_big").empty(); }));
    wait(2300);
    tap(board.picture("playbutton_big").at());
  }

  bool play(const std::function<bool()>& until, Milliseconds limit, bool catching = true) {
    return tiltUntil(*this, until, limit, catching);
  }

  /// Waits without touching anything, and keeps count of the levels.
  bool idle(const std::function<bool()>& until, Milliseconds limit) {
    tilt(0, 0);
    return waitUntil(
        [&] {
          levelShown();
          return until();
        },
        limit);
  }

  bool shows(std::string_view text) const {
    return std::ranges::any_of(texts(), [&](const std::string& one) { return one == text; });
  }
  /// The clock on the panel, in seconds.
  int clock() const {
    for (const std::string& text : texts()) {
      const auto colon = text.find(':');
      if (colon != std::string::npos && colon > 0 && text[0] != '+')
        return std::stoi(text.substr(0, colon)) * 60 + std::stoi(text.substr(colon + 1));
    }
    return -1;
  }
  /// The level whose announcement has been shown last.
  int levelShown() {
    for (const std::string& text : texts()) {
      if (text.starts_with("Level ")) pLastLevel = std::stoi(text.substr(6));
    }
    return pLastLevel;
  }
  float bucketX() const { return look(board).bucket->at().x; }

  int pLastLevel = 0;
};

/// Makes every ball worth a whole level, or gives it another kind.
void setOnBalls(XmlNode& item, std::string_view attribute, const std::string& value) {
  for (XmlNode* ball : item.listed("balls", "ball")) ball->addProperty(attribute, value);
}

TEST_F(CatchTest, APlayerWhoTiltsWellReachesTheThirdLevelAndTheClockThenEndsTheGame) {
  openGame(kCatch);
  EXPECT_EQ(played("/speech/en/catchfallingobjects"), 1);
  EXPECT_TRUE(shows("1:30"));
  EXPECT_TRUE(shows("350"));
  // Every level won adds a minute, so a child who always catches could play for ever.
  // The panel's texts, and the level's and the bonus's once they have been shown.
  const std::size_t texts = all<SimpleTextItem>().size() + 2;
  ASSERT_TRUE(play([&] { return levelShown() == 3; }, 300'000));
  ASSERT_TRUE(play([&] { return reported(game_events::kCompleted) == 1; }, 300'000, false));
  EXPECT_EQ(find<GameItem>()->pLevel, 3);
  const auto completed = std::ranges::find(events, game_events::kCompleted, &Event::name);
  EXPECT_GE(completed->as<GameCompletedParams>()->score.value_or(0), 350 + 450);
  EXPECT_EQ(played("catchfallingobjects/beep"), 11);
  // What each catch threw and floated up is gone again, and so is every ball, at the latest when
  // its time is up.
  wait(16'000);
  EXPECT_THAT(look(board).balls, IsEmpty());
  EXPECT_THAT(all<Emitter>(), IsEmpty());
  EXPECT_THAT(all<SimpleTextItem>(), testing::SizeIs(texts));
}

TEST_F(CatchTest, TheTiltPictureHidesNeitherTheBucketNorTheFruitInAnyScreenShape) {
  const DeviceInfo shapes[] = {
      {.pixelWidth = 1024, .pixelHeight = 768}, {}, {.pixelWidth = 1560, .pixelHeight = 720}};
  // Where a picture lies in the drawing order, from the back.
  const auto depth = [&](const Seen& seen) {
    const auto drawn = all<Image>();
    const auto found = std::ranges::find_if(drawn, [&](const Image* image) {
      return image->shown() && image->contentBounds() == seen.box;
    });
    return found - drawn.begin();
  };
  for (const char* screen : {kCatch, kPlus}) {
    for (const DeviceInfo& shape : shapes) {
      SCOPED_TRACE(fmt::format("{} at {}x{}", screen, shape.pixelWidth, shape.pixelHeight));
      options.device = shape;
      launch();
      openGame(screen);
      ASSERT_TRUE(waitUntil([&] { return look(board).bucket && !look(board).balls.empty(); }));
      const Sight sight = look(board);
      const auto hints = board.pictures("accelerometericon");
      ASSERT_EQ(hints.size(), 1U);
      const Rect& hint = hints[0].box;
      const Rect stage = Rect{0, 0, gStage->width(), gStage->height()}.grown(1);
      EXPECT_TRUE(stage.contains({hint.left, hint.top}) &&
                  stage.contains({hint.right, hint.bottom}));
      EXPECT_FALSE(hint.overlaps(sight.bucket->box));
      // Whatever later passes over it stays in sight.
      EXPECT_LT(depth(hints[0]), depth(*sight.bucket));
      for (const Seen& ball : sight.balls) EXPECT_LT(depth(hints[0]), depth(ball));
    }
  }
}

TEST_F(CatchTest, DoingNothingEndsTheGameInTheFirstLevel) {
  openGame(kCatch);
  ASSERT_TRUE(idle([&] { return reported(game_events::kCompleted) == 1; }, 100'000));
  EXPECT_EQ(levelShown(), 1);
  EXPECT_EQ(played("sound/gameok"), 0);
}

TEST_F(CatchTest, ThePlayerWinsTheTypedBucketsByCatchingOnlyTheirOwnFruit) {
  openGame(kPlus);
  EXPECT_EQ(played("/speech/en/catchfallingobjectsplus"), 1);
  ASSERT_TRUE(play([&] { return levelShown() == 3; }, 300'000));
  std::string over;
  ASSERT_TRUE(play(
      [&] {
        for (const std::string& text : texts()) {
          if (text.starts_with("Game Over")) over = text;
        }
        return reported(game_events::kCompleted) == 1;
      },
      300'000, false));
  EXPECT_EQ(find<GameItem>()->pLevel, 3);
  const auto completed = std::ranges::find(events, game_events::kCompleted, &Event::name);
  const auto* params = completed->as<GameCompletedParams>();
  ASSERT_NE(params, nullptr);
  EXPECT_EQ(over, fmt::format("Game Over\nScore: {}", params->score.value_or(-1)));
  EXPECT_GE(params->score.value_or(0), 400 + 500);
  EXPECT_FALSE(params->hasLevels);
  EXPECT_FALSE(params->hasSticker);
}

TEST_F(CatchTest, TheGoalStandsEmptyUnderTheCurtainBeforeTheFirstGame) {
  begin(kPlus, 1, 500);
  ASSERT_FALSE(board.pictures("playbutton_big").empty());
  EXPECT_LT(board.picture("catchfallingobjectsplus/bar.png").box.height(), 2);
  EXPECT_TRUE(std::ranges::count(texts(), "0") >= 2);
}

TEST_F(CatchTest, DoingNothingWithTypedBucketsLosesAndBeginsAgainWithoutMusic) {
  openGame(kPlus);
  ASSERT_TRUE(idle(
      [&] {
        return std::ranges::any_of(texts(), [](const std::string& text) {
          return text.starts_with("Game Over\nScore: ");
        });
      },
      100'000));
  EXPECT_FALSE(gAudio->active(2));
  wait(2800);
  EXPECT_EQ(played("gamebetter"), 0);
  wait(400);
  EXPECT_EQ(played("gamebetter"), 1);
  ASSERT_TRUE(waitUntil([&] { return !board.pictures("playbutton_big").empty(); }, 3000));
  EXPECT_EQ(reported(game_events::kCompleted), 0);
  EXPECT_EQ(reported(game_events::kStart), 1);
  EXPECT_FALSE(gAudio->active(2));
}

TEST_F(CatchTest, LostGameAfterLostGameNothingPilesUp) {
  openGame(kPlus);
  const auto atTheCurtain = [&] {
    // Keeping out of every ball's way loses for sure.
    EXPECT_TRUE(play([&] { return played("gamebetter") == 1; }, 110'000, false));
    sounds.clear();
    EXPECT_TRUE(waitUntil([&] { return !board.pictures("playbutton_big").empty(); }, 4000));
    wait(3000);
    Census now = census();
    // The leaves of the last game wait under the curtain, as many as it drew.
    for (const Image* image : images("catchfallingobjects/")) now.objects -= image->shown();
    return now;
  };
  const Census first = atTheCurtain();
  for (int game = 0; game < 2; ++game) {
    pressPlay();
    EXPECT_EQ(atTheCurtain(), first);
  }
}

TEST_F(CatchTest, ABallWorthMoreThanTheGoalFillsItExactlyAndAddsAMinute) {
  for (const char* screen : {kCatch, kPlus}) {
    SCOPED_TRACE(screen);
    beginChanged(
        screen, 1,
        [](XmlNode& item) {
          setOnBalls(item, "value", "1000");
          // Every ball of the bucket's kind.
          for (XmlNode* bucket : item.listed("buckets", "item")) bucket->addProperty("id", "all");
          setOnBalls(item, "id", "all");
        },
        500);
    if (std::string_view(screen) == kPlus) pressPlay();
    ASSERT_TRUE(play([&] { return shows("1000"); }, 90'000));
    const int left = clock();
    EXPECT_TRUE(shows(std::string_view(screen) == kCatch ? "350" : "400"));
    EXPECT_TRUE(shows("Level 2"));
    // The goal is reached: the balls in the air go or stay, by the game.
    if (std::string_view(screen) == kPlus) {
      EXPECT_THAT(look(board).balls, IsEmpty());
    }
    ASSERT_TRUE(
        idle([&] { return shows(std::string_view(screen) == kCatch ? "450" : "500"); }, 5000));
    EXPECT_EQ(clock(), left + 60);
  }
}

TEST_F(CatchTest, AFruitOfAnotherKindShowsNoooAndScoresNothing) {
  beginChanged(
      kPlus, 1, [](XmlNode& item) { setOnBalls(item, "id", "stone"); }, 500);
  pressPlay();
  ASSERT_TRUE(play([&] { return shows("Noooo!"); }, 60'000));
  EXPECT_EQ(played("sound/wrong"), 1);
  EXPECT_EQ(played("sound/gameok"), 0);
  EXPECT_TRUE(shows("0"));
  EXPECT_THAT(events, Not(Contains(testing::Field(&Event::name, game_events::kWrong))));
}

TEST_F(CatchTest, WithTwoBucketsTheLevelsTakeThemInTurnFromTheSecond) {
  beginChanged(
      kPlus, 1,
      [](XmlNode& item) {
        XmlNode& buckets = *item.child("buckets");
        buckets.removeChild(*buckets.children("item").back());
        setOnBalls(item, "value", "1000");
      },
      500);
  pressPlay();
  ASSERT_TRUE(waitUntil([&] { return look(board).bucket.has_value(); }, 5000));
  EXPECT_EQ(look(board).kind, "tangerine");
  // Only a fruit of the bucket's kind ends the level.
  ASSERT_TRUE(play([&] { return shows("Level 2"); }, 120'000));
  ASSERT_TRUE(idle([&] { return look(board).kind == "apple"; }, 5000));
}

TEST_F(CatchTest, TheBucketStaysBetweenItsWallsAndGoesAsFastAtAnyRateOfReadings) {
  struct Case {
    const char* screen;
    float left;
    float right;
  };
  for (const auto& [screen, left, right] : {Case{kCatch, 0, 1000}, Case{kPlus, 250, 1300}}) {
    SCOPED_TRACE(screen);
    openGame(screen);
    ASSERT_TRUE(waitUntil([&] { return look(board).bucket.has_value(); }, 5000));
    wait(2500);
    const float design = designOrigin().x;
    for (const float rate : {100.f, 10.f}) {
      gAccelerometer->setRate(rate);
      const float from = bucketX();
      tilt(0.2f, 0);
      wait(500);
      tilt(0, 0);
      wait(200);
      EXPECT_NEAR(bucketX() - from, 0.2f * 1000 * 0.5f, 25) << rate;
    }
    tilt(-1, 0);
    wait(3000);
    EXPECT_NEAR(look(board).bucket->box.left - design, left, 1);
    tilt(1, 0);
    wait(3000);
    EXPECT_NEAR(look(board).bucket->box.right - design, right, 1);
    tilt(0, 0);
  }
}

TEST_F(CatchTest, OnlyOnTheDesktopCanTheBucketBeDragged) {
  for (const bool simulator : {true, false}) {
    SCOPED_TRACE(simulator);
    options.device.simulator = simulator;
    launch();
    openGame(kCatch);
    wait(2500);
    const Vec2 at = look(board).bucket->at();
    press(at);
    moveTo(at + Vec2{-200, 0}, 0, 4);
    cancel();
    EXPECT_NEAR(bucketX(), at.x - (simulator ? 200 : 0), 1);
  }
}

TEST_F(CatchTest, ANarrowGridDropsTheBallsDownItsMiddleAndTurnsItsPegsOneWay) {
  beginChanged(
      kCatch, 1,
      [](XmlNode& item) {
        XmlNode& grid = *item.child("obstacles");
        grid.addProperty("columns", 1);
        grid.addProperty("rows", 8);
        grid.addProperty("left", 500);
        grid.addProperty("top", 150);
        grid.addProperty("cellheight", 60);
      },
      500);
  ASSERT_TRUE(waitUntil([&] { return !look(board).balls.empty(); }, 5000));
  const float middle = designOrigin().x + 500 + 110 / 2;
  for (int ball = 0; ball < 4; ++ball) {
    wait(1500);
    for (const Seen& seen : look(board).balls) {
      if (seen.at().y < designOrigin().y + 30) {
        EXPECT_NEAR(seen.at().x, middle, 1);
      }
    }
  }
  const auto pegs = images("catchfallingobjects/");
  for (const Image* peg : pegs) {
    const std::string name = peg->fileName();
    if (name.find("leaf") != std::string::npos || name.find("clover") != std::string::npos) {
      EXPECT_GT(peg->rotation, 0) << name;
    }
  }
}

TEST_F(CatchTest, OddItemDataNeitherBreaksNorStopsTheClock) {
  using Change = std::function<void(XmlNode&)>;
  struct Case {
    const char* name;
    Change change;
    /// What the bad resources that it is reported by all say; nothing for none.
    const char* reported;
  };
  const Case cases[] = {
      {"no sensor",
       [](XmlNode& item) {
         for (XmlNode* box : item.listed("bucketphysics", "box")) box->removeProperty("sensor");
       },
       ""},
      {"no grid", [](XmlNode& item) { item.child("obstacles")->addProperty("rows", 0); }, ""},
      {"a huge grid", [](XmlNode& item) { item.child("obstacles")->addProperty("rows", 1e9); },
       R"(<obstacles> has rows="1000000000", outside 0 to)"},
      {"odd balls",
       [](XmlNode& item) {
         setOnBalls(item, "radius", "-5");
         setOnBalls(item, "density", "0");
         setOnBalls(item, "value", "x");
       },
       R"(value="x", which is not a number)"},
      // A panel without its items is reported, and played without them.
      {"a bare panel",
       [](XmlNode& item) {
         XmlNode& score = *item.child("score");
         for (const auto& child : std::vector(score.children())) score.removeChild(*child);
       },
       "lacks the item"},
  };
  for (const char* screen : {kCatch, kPlus}) {
    for (const auto& [name, change, reported] : cases) {
      SCOPED_TRACE(fmt::format("{} {}", screen, name));
      beginChanged(screen, 1, change, 500);
      if (std::string_view(screen) == kPlus) pressPlay();
      play([] { return false; }, 12'000);
      // The beeps of the last ten seconds come all the same.
      EXPECT_TRUE(idle([&] { return played("catchfallingobjects/beep") >= 1; }, 100'000));
      EXPECT_EQ(badResources.empty(), std::string_view(reported).empty());
      EXPECT_THAT(badResources, testing::Each(HasSubstr(reported)));
      badResources.clear();
    }
  }
}

TEST_F(CatchTest, LeavingInMidPlayLeavesNothingBehind) {
  prepareToLeave();
  for (const char* screen : {kCatch, kPlus}) {
    SCOPED_TRACE(screen);
    openGame(screen);
    play([] { return false; }, 20'000);
    const Vec2 at = look(board).bucket->at();
    press(at);
    moveTo(at + Vec2{50, 0}, 0, 2);
    leaveAndExpectNothingBehind(8000);
  }
}

TEST_F(CatchTest, ANumberSpoiltWhereOnlyALaterLevelReadsItIsTracedAsTheGameOpens) {
  const std::string book = gFiles->read("books/games/scenes.xml").value();
  for (const auto& [element, attribute] :
       {std::pair{"obstacles", "cellheight"}, std::pair{"leveltext", "fontsize"}}) {
    // In the first game of the book, the one with the play button.
    std::string damaged = book;
    const std::string name = fmt::format("{}=\"", attribute);
    const std::size_t at = damaged.find(name, damaged.find(fmt::format("<{} ", element)));
    ASSERT_NE(at, std::string::npos) << element;
    const std::size_t value = at + name.size();
    damaged.replace(value, damaged.find('"', value) - value, "many");
    addResource("books/games/scenes.xml", damaged);
    launch();
    traces.clear();
    open(kPlus);
    EXPECT_THAT(
        traces,
        Contains(testing::HasSubstr(fmt::format("<{}> has {}=\"many\"", element, attribute))));
    expectBadResource("books/games/scenes.xml");
  }
}

}  // namespace

GamePlayer catchFallingObjectsPlusPlayer() {
  return {.screen = kPlus, .ready = 2800, .startsWith = "playbutton_big", .play = catchUntilTired};
}
