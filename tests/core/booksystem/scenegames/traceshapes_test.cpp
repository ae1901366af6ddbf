#include <random>

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/progressmanager.h"
#include "core/booksystem/scenegames/gameevents.h"
#include "core/booksystem/scenegames/gameitem.h"
#include "core/booksystem/scenegames/traceshapes/traceableshape.h"
#include "core/booksystem/scenes/scenesutils/traceablesilhouette.h"
#include "core/scenenames.h"
#include "platform/audio/audio.h"
#include "platform/scene/scenemanager.h"
#include "platform/system/files.h"
#include "support/testgame.h"

namespace {

constexpr const char* kScreen = "direction/gamescene3";
constexpr char kDot[] = "traceshapes/dot";
constexpr char kStar[] = "traceshapes/star";
constexpr char kRed[] = "#cc0000";
/// About what a finger moves in a thirtieth of a second when it draws with care.
constexpr float kStride = 6;

/// The guide point that shows, whichever it is, and whether it ends its path.
struct Target {
  Seen point;
  bool ends;
};

std::optional<Target> shownPoint(const Board& board) {
  for (const Seen& star : board.pictures(kStar)) return Target{star, true};
  for (const Seen& dot : board.pictures(kDot)) return Target{dot, false};
  return std::nullopt;
}

class TraceShapesTest : public GameTest {
 public:
  /// Looks for the blinking point a while, as a child does while it fades in and out.
  std::optional<Target> lookForPoint(Milliseconds patience = 1500) {
    for (Milliseconds waited = 0; waited <= patience; waited += 33) {
      if (auto target = shownPoint(board)) return target;
      step();
    }
    return std::nullopt;
  }

  /// Draws from where the finger is to `to`, a stride a frame, wobbling across the way.
  void drawTo(Vec2 to) {
    std::uniform_real_distribution<float> wobble(-pJitter, pJitter);
    while (distance(pFinger, to) > kStride) {
      const Vec2 way = (to - pFinger) * (1 / distance(pFinger, to));
      pFinger = pFinger + way * kStride;
      const Vec2 across{-way.y, way.x};
      moveTo(pFinger + across * wobble(pRandom));
    }
    moveTo(pFinger = to);
  }

  /// Traces every path that the shapes on the screen show, one point after the other, until no
  /// point shows any more. False when the game answered a wrong trace.
  bool traceWhatShows() {
    const int wrongBefore = reported(game_events::kWrong);
    while (auto start = lookForPoint(3000)) {
      press(pFinger = start->point.at());
      bool ended = start->ends;
      while (!ended && reported(game_events::kWrong) == wrongBefore) {
        const auto target = lookForPoint(700);
        if (!target) break;
        drawTo(target->point.at());
        ended = target->ends;
      }
      release();
      if (reported(game_events::kWrong) > wrongBefore) return false;
      if (reported(game_events::kCompleted) > 0) return true;
    }
    return reported(game_events::kWrong) == wrongBefore;
  }

  /// Presses the first point and draws to the third.
  void startStroke() {
    const auto start = lookForPoint();
    ASSERT_TRUE(start);
    press(pFinger = start->point.at());
    for (int reached = 0; reached < 2; ++reached) drawTo(lookForPoint(700)->point.at());
  }

  Vec2 pFinger;
  float pJitter = 4;
  std::mt19937 pRandom{7};
};

TEST_F(TraceShapesTest, IsWonByTracingAtEachLevelInEachScreenShape) {
  const DeviceInfo shapes[] = {
      {.pixelWidth = 1024, .pixelHeight = 768}, {}, {.pixelWidth = 1560, .pixelHeight = 720}};
  for (int level = 1; level <= 3; ++level) {
    SCOPED_TRACE(level);
    options.device = shapes[level - 1];
    options.seed = level;
    launch();
    sounds.clear();
    begin(kScreen, level);
    EXPECT_EQ(played("/speech/en/traceshapes"), 1);
    EXPECT_TRUE(gAudio->playing(2));
    ASSERT_TRUE(traceWhatShows());
    ASSERT_TRUE(waitUntil([&] { return reported(game_events::kCompleted) == 1; }, 4000));
    EXPECT_EQ(reported(game_events::kWrong), 0);
    EXPECT_EQ(reported(game_events::kRoundSolved), 2);
    EXPECT_GT(reported(game_events::kRight), 6);
    // The last round's shapes wait beside the board, one small copy each.
    EXPECT_EQ(board.pictures("shapes/placeholders").size(), level == 3 ? 3u : 2u);
    EXPECT_EQ(gScenes->overlayName(), scenes::kGameCompleted);
    const auto won =
        gProgressManager->isGameCompleted(User{}.id, gBookManager->pId, gBookManager->pSceneId);
    EXPECT_TRUE(won.completed);
  }
}

/// Every shape of the item becomes `id`.
void useShape(XmlNode& item, const std::string& id, Vec2 box) {
  for (XmlNode* puzzle : item.listed("puzzles", "puzzle")) {
    for (XmlNode* shape : puzzle->children("shape")) {
      shape->addProperty("id", id);
      shape->addProperty("width", box.x);
      shape->addProperty("height", box.y);
    }
  }
}

/// Each way of going wrong, from the middle of a stroke from left to right.
struct Slip {
  const char* name;
  WrongTrace cause;
  std::function<void(TraceShapesTest&)> make;
};

TEST_F(TraceShapesTest, EveryWrongTraceTurnsRedAndStartsTheShapeAgainASecondLater) {
  launch();
  const Slip slips[] = {
      {"the finger is lifted", WrongTrace::Lifted, [](TraceShapesTest& test) { test.release(); }},
      {"the finger leaves the shape", WrongTrace::LeftShape,
       [](TraceShapesTest& test) {
         for (int i = 0; i < 10; ++i) test.moveTo(test.pFinger += Vec2{0, 10});
       }},
      {"the finger turns back", WrongTrace::WrongWay,
       [](TraceShapesTest& test) {
         // Slowly enough that the turn is judged before the point behind is left.
         for (int i = 0; i < 40; ++i) test.moveTo(test.pFinger += Vec2{-1.5f, 0});
       }},
  };
  for (const Slip& slip : slips) {
    SCOPED_TRACE(slip.name);
    beginChanged(kScreen, 1, [](XmlNode& item) { useShape(item, "across", {460, 300}); });
    std::vector<WrongTrace> causes;
    Scope listening;
    listening.listen(find<TraceableShape>()->pDisplayGroup.events(), [&](const Event& event) {
      if (const auto* shape = event.as<ShapeEvent>(); shape && shape->cause)
        causes.push_back(*shape->cause);
    });
    startStroke();
    sounds.clear();
    slip.make(*this);
    release();
    EXPECT_EQ(causes, std::vector{slip.cause});
    EXPECT_EQ(reported(game_events::kWrong), 1);
    EXPECT_EQ(played("sound/wrong"), 1);
    EXPECT_FALSE(board.discs().empty());
    for (const Seen& disc : board.discs()) EXPECT_EQ(disc.name, kRed);
    // Touches count for nothing until the shape starts again; then its strokes are gone.
    press(board.discs().front().at());
    moveTo(board.discs().front().at() + Vec2{30, 0}, 0, 5);
    release();
    wait(1100);
    EXPECT_TRUE(board.discs().empty());
    EXPECT_EQ(reported(game_events::kWrong), 1);
    ASSERT_TRUE(traceWhatShows());
    EXPECT_EQ(reported(game_events::kWrong), 1);
  }
}

}  // namespace
