#include <span>

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/progressmanager.h"
#include "core/booksystem/scenegames/gameevents.h"
#include "core/booksystem/scenegames/gameitem.h"
#include "core/designarea.h"
#include "core/navigation.h"
#include "core/scenenames.h"
#include "platform/display/line.h"
#include "platform/display/stage.h"
#include "platform/scene/scenemanager.h"
#include "platform/time/clock.h"
#include "support/testgame.h"

namespace {

constexpr char kScreen[] = "games/tapmovingobjects";
/// The game's own report comes this long after the end: the words grow, fade, and a pause.
constexpr Milliseconds kEndShown = 2000 + 300 + 500;

/// What a child sees in the air: the things worth striking, and the clouds to leave alone.
struct Sky {
  std::vector<Seen> targets;
  std::vector<Seen> clouds;
};

Sky look(const Board& board) {
  // Only what has come up far enough to be reached.
  const Rect reach = gStage->contentArea().grown(-60);
  Sky sky{board.pictures("tapmovingobjects/balloon", reach),
          board.pictures("tapmovingobjects/raincloud")};
  for (const Seen& flake : board.pictures("tapmovingobjects/snowflake", reach))
    sky.targets.push_back(flake);
  return sky;
}

/// Whether a stroke from `from` to `to` keeps away from every cloud. Clouds shoot up and drop
/// fast, so a stroke keeps well above and below each.
bool clearOfClouds(Vec2 from, Vec2 to, const std::vector<Seen>& clouds) {
  for (const Seen& cloud : clouds) {
    const Rect danger{cloud.box.left - 50, cloud.box.top - 250, cloud.box.right + 50,
                      cloud.box.bottom + 250};
    for (int i = 0; i <= 20; ++i) {
      if (danger.contains(from + (to - from) * (static_cast<float>(i) / 20))) return false;
    }
  }
  return true;
}

/// A short stroke through a thing that misses the clouds, if there is one.
std::optional<Move> strokeThrough(const Sky& sky) {
  for (const Seen& target : sky.targets) {
    for (const Vec2 way : {Vec2{1, 0}, Vec2{0, 1}, Vec2{1, 1}, Vec2{1, -1}}) {
      const Vec2 from = target.at() - way * 90;
      const Vec2 to = target.at() + way * 90;
      if (gStage->contentArea().contains(from) && gStage->contentArea().contains(to) &&
          clearOfClouds(from, to, sky.clouds))
        return Move{from, to};
    }
  }
  return std::nullopt;
}

/// The nearest thing that the finger can slide to from where it is without crossing a cloud.
std::optional<Vec2> nextTarget(const Sky& sky, Vec2 finger) {
  std::optional<Vec2> best;
  for (const Seen& target : sky.targets) {
    if (!clearOfClouds(finger, target.at(), sky.clouds)) continue;
    if (!best || distance(finger, target.at()) < distance(finger, *best)) best = target.at();
  }
  return best;
}

class TapMovingObjectsTest : public GameTest {
 protected:
  /// Opens the game with its item changed, and lets it start.
  void beginWith(const std::function<void(XmlNode&)>& change) {
    beginChanged(kScreen, 1, change, 100);
  }

  void sweep(Move move) {
    press(move.from);
    moveTo(*move.to, 0, 3);
    release();
  }

  /// Plays as a child who is good at it would, for as long as the condition holds.
  void playWell(const std::function<bool()>& goOn, Milliseconds limit = 600'000) {
    const Milliseconds end = gClock->now() + limit;
    while (goOn() && gClock->now() < end) {
      // The finger comes down beside a thing, and slides on from one to the next, looking
      // again at every step, as long as there is one that it can reach.
      const Sky sky = look(board);
      const auto first = std::ranges::find_if(sky.targets, [&](const Seen& target) {
        const Vec2 from = target.at() - Vec2{80, 0};
        return gStage->contentArea().contains(from) && clearOfClouds(from, target.at(), sky.clouds);
      });
      if (first == sky.targets.end()) {
        // Too near a cloud to sweep: a careful tap, where no cloud is.
        const auto alone = std::ranges::find_if(sky.targets, [&](const Seen& target) {
          return std::ranges::none_of(sky.clouds, [&](const Seen& cloud) {
            return cloud.box.grown(40).contains(target.at());
          });
        });
        if (alone == sky.targets.end()) {
          wait(50);
        } else {
          tap(alone->at());
        }
        continue;
      }
      Vec2 finger = first->at() - Vec2{80, 0};
      press(finger);
      for (int slide = 0; slide < 6; ++slide) {
        const auto next = nextTarget(look(board), finger);
        if (!next) break;
        finger = *next;
        moveTo(finger);
      }
      release();
    }
  }

  int lives() const { return static_cast<int>(board.pictures("snowgame/snowball").size()); }
  bool says(const std::string& text) const { return std::ranges::count(texts(), text) > 0; }
  std::optional<int> finalScore() const {
    for (const Event& event : events) {
      if (const auto* params = event.as<GameCompletedParams>()) return params->score;
    }
    return std::nullopt;
  }
};

/// One kind of thing, thrown straight up from the middle of the screen's bottom.
std::shared_ptr<XmlNode> kind(const char* picture, int value, bool gravity = true) {
  auto item = XmlNode::newNode("item");
  item->setValue(picture);
  item->addProperty("width", 140);
  item->addProperty("height", 140);
  item->addProperty("value", value);
  item->addProperty("creationbox", std::string(gravity ? "660,1040,660,1040" : "660,480,660,480"));
  item->addProperty("speed", std::string("0,0,0,0"));
  if (gravity) item->addProperty("gravity", std::string("1500,1500"));
  return item;
}

void setObjects(XmlNode& item, const std::vector<std::shared_ptr<XmlNode>>& kinds) {
  XmlNode& objects = *item.child("objects");
  while (objects.numChildren() > 0) objects.removeChild(*objects.children().back());
  for (auto& one : kinds) objects.addChild(one);
}

/// Waves of these strikes each, with groups of `group` things.
void setWaves(XmlNode& item, const std::vector<int>& strikes, int group = 1) {
  XmlNode& puzzles = *item.child("puzzles");
  while (puzzles.numChildren() > 0) puzzles.removeChild(*puzzles.children().back());
  for (const int count : strikes) {
    auto wave = XmlNode::newNode("puzzle");
    wave->addProperty("numitemstocomplete", count);
    wave->addProperty("groupminitems", group);
    wave->addProperty("groupmaxitems", group);
    wave->addProperty("mincreationdelay", 200);
    wave->addProperty("maxcreationdelay", 200);
    puzzles.addChild(wave);
  }
}

constexpr char kBalloon[] = "tapmovingobjects/balloon1.png";
constexpr char kCloud[] = "tapmovingobjects/raincloud.png";

TEST_F(TapMovingObjectsTest, AGoodPlayerGetsThroughEveryWaveAndTheGameEndsAsCompleted) {
  const DeviceInfo shapes[] = {
      {.pixelWidth = 1024, .pixelHeight = 768}, {}, {.pixelWidth = 1560, .pixelHeight = 720}};
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    options.device = shapes[run];
    options.seed = static_cast<std::uint64_t>(run) + 1;
    launch();
    sounds.clear();
    begin(kScreen, 1, 300);
    EXPECT_EQ(played("/speech/en/tapmovingobjects"), 1);
    EXPECT_EQ(lives(), 5);
    // The last wave repeats: a fifth wave is the fourth played again.
    playWell([&] { return reported(game_events::kRoundSolved) < 5; });
    ASSERT_EQ(reported(game_events::kRoundSolved), 5)
        << played("tapmovingobjects/rain") << " clouds struck, " << lives() << " lives left";
    EXPECT_EQ(reported(game_events::kCompleted), 0);
    const int strikes = reported(game_events::kRight) + reported(game_events::kRoundSolved);
    EXPECT_GE(strikes, 6 + 10 + 12 + 15 + 15);
    EXPECT_EQ(played("sound/levelup"), 5);

    // Then the child strikes a cloud, and the game is over at once.
    const auto cloudInReach = [&]() -> std::optional<Vec2> {
      for (const Seen& cloud : look(board).clouds) {
        if (gStage->contentArea().grown(-60).contains(cloud.at())) return cloud.at();
      }
      return std::nullopt;
    };
    playWell([&] { return !cloudInReach(); });
    ASSERT_TRUE(cloudInReach());
    const int lost = 5 - lives();
    const int scored = reported(game_events::kRight) + reported(game_events::kRoundSolved);
    tap(*cloudInReach());
    EXPECT_EQ(played("tapmovingobjects/rain"), 1);
    EXPECT_TRUE(says("Great game!"));
    wait(kEndShown - 200);
    EXPECT_EQ(reported(game_events::kCompleted), 0);
    wait(400);
    ASSERT_EQ(reported(game_events::kCompleted), 1);
    EXPECT_EQ(lives(), 5 - lost);
    EXPECT_GE(finalScore().value_or(0), scored * 10);
    EXPECT_EQ(gScenes->overlayName(), scenes::kGameCompleted);
  }
}

TEST_F(TapMovingObjectsTest, ASlowChildWhoTapsGetsThroughTheFirstWave) {
  begin(kScreen, 1, 300);
  // One careful tap a second, on a thing well clear of any cloud.
  while (reported(game_events::kRoundSolved) == 0 && reported(game_events::kCompleted) == 0) {
    const Sky sky = look(board);
    const auto clear = std::ranges::find_if(sky.targets, [&](const Seen& target) {
      return std::ranges::none_of(sky.clouds, [&](const Seen& cloud) {
        return cloud.box.grown(100).contains(target.at());
      });
    });
    if (clear != sky.targets.end()) tap(clear->at());
    wait(1000);
  }
  EXPECT_EQ(reported(game_events::kRoundSolved), 1);
  EXPECT_GE(lives(), 3);
}

TEST_F(TapMovingObjectsTest, DoingNothingLosesALifeForEachThingThatFallsBack) {
  begin(kScreen, 1, 300);
  ASSERT_TRUE(waitUntil([&] { return reported(game_events::kCompleted) == 1; }, 180'000));
  EXPECT_EQ(lives(), 0);
  EXPECT_EQ(finalScore(), 0);
  EXPECT_GE(played("sound/wrong"), 5);
  EXPECT_EQ(reported(game_events::kRight), 0);
}

TEST_F(TapMovingObjectsTest, ABombEndsTheGameAtOnceAndGroupsHoldAtMostTwo) {
  // Only bombs: a group of five can hold no more than two of them, and the game does not hang.
  beginWith([](XmlNode& item) {
    setObjects(item, {kind(kCloud, -1)});
    setWaves(item, {10}, 5);
  });
  ASSERT_TRUE(waitUntil([&] { return !look(board).clouds.empty(); }));
  wait(1000);
  EXPECT_EQ(look(board).clouds.size(), 2u);
  EXPECT_EQ(lives(), 5);

  // Falling back unstruck, bombs cost nothing.
  ASSERT_TRUE(waitUntil([&] { return look(board).clouds.empty(); }));
  ASSERT_TRUE(waitUntil([&] { return !look(board).clouds.empty(); }));
  EXPECT_EQ(lives(), 5);
  wait(700);
  tap(look(board).clouds[0].at());
  EXPECT_EQ(played("tapmovingobjects/rain"), 1);
  wait(kEndShown + 100);
  EXPECT_EQ(reported(game_events::kCompleted), 1);
  EXPECT_EQ(finalScore(), 0);
  EXPECT_EQ(lives(), 5);
}

TEST_F(TapMovingObjectsTest, TheFirstGroupComesAtOnceAndTheNextOnlyOnceTheSkyIsClear) {
  beginWith([this](XmlNode& item) {
    setObjects(item, {kind(kBalloon, 0)});
    setWaves(item, {10}, 2);
    sounds.clear();
  });
  // Thrown at the start, though the wave asks for a pause between looks.
  EXPECT_EQ(played("tapmovingobjects/throw"), 1);
  EXPECT_EQ(board.pictures("balloon1").size(), 2u);
  // Up for 1.5 s and down for as long: no other group meanwhile.
  wait(2800);
  EXPECT_EQ(played("tapmovingobjects/throw"), 1);
  wait(600);
  EXPECT_EQ(played("tapmovingobjects/throw"), 2);
}

TEST_F(TapMovingObjectsTest, AGroupHoldsAtMostTwoBombsBesideTheOthers) {
  beginWith([](XmlNode& item) {
    setObjects(item, {kind(kCloud, -1), kind(kCloud, -1), kind(kCloud, -1), kind(kBalloon, 0)});
    setWaves(item, {10}, 5);
  });
  for (int group = 0; group < 4; ++group) {
    ASSERT_TRUE(waitUntil([&] { return !look(board).clouds.empty(); }));
    wait(1000);
    SCOPED_TRACE(group);
    const int clouds = static_cast<int>(board.pictures("raincloud").size());
    EXPECT_LE(clouds, 2);
    EXPECT_EQ(clouds + static_cast<int>(board.pictures("balloon1").size()), 5);
    ASSERT_TRUE(waitUntil([&] { return board.pictures("raincloud").empty(); }));
  }
}

TEST_F(TapMovingObjectsTest, WavesEndAfterTheirStrikesAndTheLastOneRepeats) {
  beginWith([](XmlNode& item) {
    setObjects(item, {kind(kBalloon, 0)});
    setWaves(item, {10, 5});
  });
  const auto sled = [&] { return board.picture("tapmovingobjects/sled").at().x; };
  const float start = sled();
  std::vector<int> solvedAt;
  float step = 0;
  for (int strike = 1; strike <= 20; ++strike) {
    ASSERT_TRUE(waitUntil([&] { return !look(board).targets.empty(); }));
    const float before = sled();
    // A stroke from the background across the balloon.
    sweep(*strokeThrough(look(board)));
    wait(400);
    if (static_cast<int>(solvedAt.size()) < reported(game_events::kRoundSolved)) {
      solvedAt.push_back(strike);
      EXPECT_FLOAT_EQ(sled(), start) << strike;
    } else {
      if (step == 0) step = sled() - before;
      EXPECT_NEAR(sled() - before, strike <= 10 ? step : 2 * step, 1) << strike;
    }
  }
  EXPECT_THAT(solvedAt, testing::ElementsAre(10, 15, 20));
  EXPECT_GT(step, 10);
  EXPECT_EQ(reported(game_events::kRight), 17);
  EXPECT_EQ(reported(game_events::kWrong), 0);
  EXPECT_EQ(played("tapmovingobjects/pop"), 20);
  // Things worth nothing count all the same.
  EXPECT_TRUE(says("+0"));
  EXPECT_EQ(lives(), 5);
}

TEST_F(TapMovingObjectsTest, OneTouchStrikesEverythingUnderItAndTheSledKeepsUp) {
  beginWith([](XmlNode& item) {
    setObjects(item, {kind(kBalloon, 10)});
    setWaves(item, {10}, 3);
  });
  const float start = board.picture("tapmovingobjects/sled").at().x;
  ASSERT_TRUE(waitUntil([&] { return look(board).targets.size() == 3; }));
  wait(500);
  tap(look(board).targets[0].at());
  wait(400);
  EXPECT_EQ(reported(game_events::kRight), 3);
  EXPECT_TRUE(says("30"));
  // Three steps of a tenth of the way from 245 to 640.
  EXPECT_NEAR(board.picture("tapmovingobjects/sled").at().x - start, 3 * (640.f - 245) / 10, 1);
}

TEST_F(TapMovingObjectsTest, ASweepStrikesWhatItCrossesAndATouchBesideOnlyDrawsTheTrail) {
  begin(kScreen, 1, 300);
  // The first wave throws one thing at a time; a cloud is let go by.
  ASSERT_TRUE(waitUntil(
      [&] {
        const Sky sky = look(board);
        return sky.clouds.empty() && !sky.targets.empty() &&
               sky.targets[0].at().y < gStage->height() * 0.7f;
      },
      60'000));
  const Seen thing = look(board).targets[0];
  sweep({thing.at() + Vec2{-150, 220}, thing.at() + Vec2{150, 220}});
  EXPECT_FALSE(all<Line>().empty());
  EXPECT_GT(played("sound/slash"), 0);
  EXPECT_EQ(reported(game_events::kRight), 0);
  wait(300);
  EXPECT_TRUE(all<Line>().empty());

  const Seen now = look(board).targets.at(0);
  sweep({now.at() - Vec2{150, 0}, now.at() + Vec2{150, 0}});
  EXPECT_EQ(reported(game_events::kRight), 1);
  EXPECT_EQ(played("tapmovingobjects/pop"), 1);
  EXPECT_TRUE(says(thing.name == "snowflake" ? "+20" : "+10"));
  EXPECT_TRUE(says(thing.name == "snowflake" ? "20" : "10"));
  EXPECT_TRUE(look(board).targets.empty());
  EXPECT_EQ(lives(), 5);
}

TEST_F(TapMovingObjectsTest, ThingsFlyingStraightGoWithoutCostingALifeEvenIfTheyNeverLeave) {
  for (const char* speed : {"6,6,0,0", "0,0,-5,-5", "0,0,0,0"}) {
    SCOPED_TRACE(speed);
    beginWith([speed](XmlNode& item) {
      auto straight = kind(kBalloon, 10, false);
      straight->addProperty("speed", std::string(speed));
      setObjects(item, {straight});
      setWaves(item, {10});
    });
    sounds.clear();
    wait(45'000);
    EXPECT_GE(played("tapmovingobjects/throw"), 2);
    EXPECT_EQ(lives(), 5);
    EXPECT_EQ(reported(game_events::kCompleted), 0);
  }
}

TEST_F(TapMovingObjectsTest, AbsurdNumbersInTheItemNeitherBreakNorStopTheGame) {
  struct Case {
    const char* element;
    const char* attribute;
    const char* value;
  };
  for (const auto& [element, attribute, value] : {Case{"item", "value", "1e30"},
                                                  {"item", "gravity", "x,y"},
                                                  {"item", "speed", ""},
                                                  {"item", "creationbox", "1e30,0,-1e30"},
                                                  {"puzzle", "speedfactor", "0"},
                                                  {"puzzle", "speedfactor", "1e9"},
                                                  {"puzzle", "groupmaxitems", "1e9"},
                                                  {"puzzle", "maxcreationdelay", "-7"},
                                                  {"puzzle", "numitemstocomplete", "0"}}) {
    SCOPED_TRACE(testing::Message() << element << " " << attribute << "=" << value);
    beginWith([&](XmlNode& item) {
      setObjects(item, {kind(kBalloon, 10)});
      setWaves(item, {3});
      XmlNode& changed = *(std::string(element) == "item" ? item.child("objects")->child("item")
                                                          : item.child("puzzles")->child("puzzle"));
      changed.addProperty(attribute, std::string(value));
    });
    // A child taps all over, and the game goes on or ends, as it may.
    for (int i = 0; i < 40; ++i) {
      tap({gStage->width() * (0.2f + 0.015f * static_cast<float>(i)), gStage->height() * 0.5f});
      wait(250);
    }
    EXPECT_LE(reported(game_events::kCompleted), 1);
  }
  for (const char* traced :
       {R"(value="1e30", which is not a number)", R"(groupmaxitems="1e9")",
        R"(maxcreationdelay="-7")", R"(numitemstocomplete="0")",
        R"(gravity="x,y", which is not a list of numbers)", R"(speed="", which is not a list)",
        R"(creationbox="1e30,0,-1e30", which is not a list)"})
    expectBadResource(traced);
}

TEST_F(TapMovingObjectsTest, ScoreAndLivesStayClearOfTheSideBars) {
  for (const DeviceInfo& shape : {DeviceInfo{.pixelWidth = 2400, .pixelHeight = 1000},
                                  DeviceInfo{.pixelWidth = 1024, .pixelHeight = 768}}) {
    options.device = shape;
    launch();
    begin(kScreen, 1, 300);
    const Rect visible = visibleArea();
    const auto icons = board.pictures("snowgame/snowball");
    ASSERT_EQ(icons.size(), 5u);
    for (const Seen& icon : icons) {
      EXPECT_TRUE(visible.contains({icon.box.left, icon.box.top}));
      EXPECT_TRUE(visible.contains({icon.box.right, icon.box.bottom}));
    }
    const auto score = board.texts();
    ASSERT_FALSE(score.empty());
    EXPECT_TRUE(visible.contains({score.back().box.right, score.back().box.top}));
  }
}

TEST_F(TapMovingObjectsTest, TenMinutesOfGamesLeaveNothingBehind) {
  prepareToLeave();
  begin(kScreen, 1, 300);
  std::vector<Census> atStart{census()};
  // Three waves played well, then no more: lost, and begun again from the celebration.
  while (gClock->now() < 600'000) {
    const int solved = reported(game_events::kRoundSolved);
    playWell([&] { return reported(game_events::kRoundSolved) < solved + 3; });
    ASSERT_TRUE(
        waitUntil([&] { return gScenes->overlayName() == scenes::kGameCompleted; }, 300'000));
    wait(3000);
    ASSERT_NE(image("level1.png"), nullptr);
    tap(*image("level1.png"));
    wait(300);
    EXPECT_EQ(lives(), 5);
    EXPECT_TRUE(says("0"));
    EXPECT_FALSE(says("Great game!"));
    atStart.push_back(census());
  }
  ASSERT_GE(atStart.size(), 4u);
  // The last words are made once, at the first end, and kept.
  for (const Census& start : std::span(atStart).subspan(2)) EXPECT_EQ(start, atStart[1]);

  // Left in mid-stroke.
  ASSERT_TRUE(waitUntil([&] { return !look(board).targets.empty(); }));
  const Vec2 target = look(board).targets[0].at();
  press(target - Vec2{100, 0});
  moveTo(target, 0, 2);
  leaveAndExpectNothingBehind();
}

}  // namespace

/// A screen that slides a picture in as it opens.
struct SlidingIn final : Scene {
  void create(const SceneParams& /*params*/) override {
    pScope.tween(pDisplayGroup.add<Group>(), {.x = 100, .time = 1000});
  }
};

TEST_F(TapMovingObjectsTest, LeavingStopsNothingOfTheScreenThatComesNext) {
  gScenes->define(scenes::kActivities, [] { return std::make_unique<SlidingIn>(); });
  begin(kScreen, 1, 300);
  // The game goes at the end of the fade, while the next screen moves in.
  gotoBookMenu("");
  wait(1500);
  const Group& next = gScenes->scene()->pDisplayGroup;
  ASSERT_EQ(next.numChildren(), 1u);
  EXPECT_FLOAT_EQ(next.child(0).x, 100);
}
