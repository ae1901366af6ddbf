#include <numbers>
#include <random>
#include <set>

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/progressmanager.h"
#include "core/booksystem/scenegames/gameevents.h"
#include "core/booksystem/scenegames/gameitem.h"
#include "core/booksystem/scenegames/traceshapes/traceableshape.h"
#include "core/booksystem/scenes/scenesutils/traceablesilhouette.h"
#include "core/scenenames.h"
#include "platform/audio/audio.h"
#include "platform/display/line.h"
#include "platform/scene/scenemanager.h"
#include "platform/system/files.h"
#include "support/bookplayers.h"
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

/// The small copies of the shapes done, beside the shape that is traced or was traced last.
int thumbnails(const Board& board) {
  return static_cast<int>(
      std::ranges::count_if(board.pictures("shapes/placeholders"),
                            [](const Seen& seen) { return seen.box.width() < 200; }));
}

/// A child's finger that follows the blinking points of the shapes, wobbling a little.
class Tracer {
 public:
  explicit Tracer(GameTest& test) : pTest(test) {}

  /// Looks for the blinking point a while, as a child does while it fades in and out.
  std::optional<Target> lookForPoint(Milliseconds patience = 1500) {
    for (Milliseconds waited = 0; waited <= patience; waited += 33) {
      if (auto target = shownPoint(pTest.board)) return target;
      pTest.step();
    }
    return std::nullopt;
  }

  /// Draws from where the finger is to `to`, a stride a frame, wobbling across the way.
  void drawTo(Vec2 to) {
    std::uniform_real_distribution<float> wobble(-kJitter, kJitter);
    while (distance(finger, to) > kStride) {
      const Vec2 way = (to - finger) * (1 / distance(finger, to));
      finger = finger + way * kStride;
      const Vec2 across{-way.y, way.x};
      pTest.moveTo(finger + across * wobble(pRandom));
    }
    pTest.moveTo(finger = to);
  }

  /// Traces every path that the shapes on the screen show, one point after the other, until no
  /// point shows any more. False when the game answered a wrong trace.
  bool traceWhatShows() {
    const int wrongBefore = pTest.reported(game_events::kWrong);
    const auto wrong = [&] { return pTest.reported(game_events::kWrong) > wrongBefore; };
    while (auto start = lookForPoint(3000)) {
      pTest.press(finger = start->point.at());
      bool ended = start->ends;
      while (!ended && !wrong()) {
        const auto target = lookForPoint(700);
        // A point still showing under the finger is the next path's first.
        if (!target || distance(target->point.at(), finger) < 1) break;
        drawTo(target->point.at());
        ended = target->ends;
      }
      pTest.release();
      if (wrong()) return false;
      if (pTest.reported(game_events::kCompleted) > 0) return true;
    }
    return !wrong();
  }

  Vec2 finger;

 private:
  static constexpr float kJitter = 4;
  GameTest& pTest;
  std::mt19937 pRandom{7};
};

/// Traces all the shapes of the game, and waits for the win.
void traceAll(GameTest& test) {
  if (!Tracer(test).traceWhatShows()) return;
  test.waitUntil([&] { return test.reported(game_events::kCompleted) > 0; }, 4000);
}

class TraceShapesTest : public GameTest {
 public:
  /// Presses the first point and draws to the third.
  void startStroke() {
    const auto start = tracer.lookForPoint();
    ASSERT_TRUE(start);
    press(tracer.finger = start->point.at());
    for (int reached = 0; reached < 2; ++reached)
      tracer.drawTo(tracer.lookForPoint(700)->point.at());
  }

  Tracer tracer{*this};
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
    ASSERT_TRUE(tracer.traceWhatShows());
    ASSERT_TRUE(waitUntil([&] { return reported(game_events::kCompleted) == 1; }, 4000));
    EXPECT_EQ(reported(game_events::kWrong), 0);
    EXPECT_EQ(reported(game_events::kRoundSolved), 2);
    EXPECT_GT(reported(game_events::kRight), 6);
    // The last round's shapes wait beside the board, one small copy each.
    EXPECT_EQ(thumbnails(board), level == 3 ? 2 : 1);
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
         for (int i = 0; i < 10; ++i) test.moveTo(test.tracer.finger += Vec2{0, 10});
       }},
      {"the finger turns back", WrongTrace::WrongWay,
       [](TraceShapesTest& test) {
         // Slowly enough that the turn is judged before the point behind is left.
         for (int i = 0; i < 40; ++i) test.moveTo(test.tracer.finger += Vec2{-1.5f, 0});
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
    ASSERT_TRUE(tracer.traceWhatShows());
    EXPECT_EQ(reported(game_events::kWrong), 1);
  }
}

// Small children pause often: a finger that rests trembling has taken no way, right or wrong.
TEST_F(TraceShapesTest, AFingerMayRestTremblingMidStrokeButAScribbleIsRefused) {
  launch();
  const struct {
    const char* name;
    /// The finger's offset from where it stopped, frame by frame.
    std::function<Vec2(int frame, std::mt19937& random)> offset;
    int frames;
    bool accepted;
  } pauses[] = {
      {"a tremor of three units for two seconds",
       [](int, std::mt19937& random) {
         std::uniform_real_distribution<float> angle(0, 2 * std::numbers::pi_v<float>);
         std::uniform_real_distribution<float> reach(0, 3);
         const float a = angle(random);
         return Vec2{std::cos(a), std::sin(a)} * reach(random);
       },
       60, true},
      {"a scribble back and forth along the way",
       [](int frame, std::mt19937&) {
         return Vec2{frame % 2 ? -40.f : 0.f, 0};
       },
       40, false},
  };
  for (const auto& pause : pauses) {
    SCOPED_TRACE(pause.name);
    beginChanged(kScreen, 1, [](XmlNode& item) { useShape(item, "across", {460, 300}); });
    startStroke();
    // Halfway to the last point; the pause outlasts the thirty samples that the way waits for.
    const Vec2 next = tracer.lookForPoint(700)->point.at();
    tracer.drawTo(mix(tracer.finger, next, 0.5f));
    const Vec2 stopped = tracer.finger;
    std::mt19937 random{3};
    for (int frame = 0; frame < pause.frames; ++frame)
      moveTo(stopped + pause.offset(frame, random));
    moveTo(tracer.finger = stopped);
    EXPECT_EQ(reported(game_events::kWrong), pause.accepted ? 0 : 1);
    if (pause.accepted) {
      tracer.drawTo(next);
      EXPECT_EQ(reported(game_events::kRoundSolved), 1);
    }
    release();
    EXPECT_EQ(reported(game_events::kWrong), pause.accepted ? 0 : 1);
  }
}

TEST_F(TraceShapesTest, AStrokeTicksAtItsStartAndAtEveryPointWhileTheDotsShow) {
  launch();
  for (const bool hidden : {false, true}) {
    SCOPED_TRACE(hidden);
    beginChanged(kScreen, 1, [&](XmlNode& item) {
      useShape(item, "across", {460, 300});
      for (XmlNode* puzzle : item.listed("puzzles", "puzzle")) {
        puzzle->child("shape")->addProperty("hidedots", hidden ? 1 : 0);
      }
    });
    EXPECT_EQ(shownPoint(board).has_value(), !hidden);
    // The line runs across the middle of its picture, with four points on it.
    const Rect shape = board.picture("placeholders/across").box;
    sounds.clear();
    press(tracer.finger = shape.center() + Vec2{-160, 0});
    EXPECT_EQ(played("traceshapes/tick"), hidden ? 1 : 2);
    EXPECT_EQ(reported(game_events::kRight), 1);
    tracer.drawTo(shape.center() + Vec2{-80, 0});
    EXPECT_EQ(played("traceshapes/tick"), hidden ? 1 : 3);
    EXPECT_EQ(reported(game_events::kRight), 2);
    tracer.drawTo(shape.center() + Vec2{160, 0});
    EXPECT_EQ(reported(game_events::kRight), 3);
    EXPECT_EQ(reported(game_events::kRoundSolved), 1);
    EXPECT_EQ(played("sound/completed"), 1);
    release();
  }
}

TEST_F(TraceShapesTest, ATracedShapeGivesWayToItsHiddenPicturesAndARoundsPicturesLastUntilTheNext) {
  launch();
  beginChanged(kScreen, 1, [](XmlNode& item) {
    std::shared_ptr<XmlNode> hidden;
    for (XmlNode* puzzle : item.listed("puzzles", "puzzle")) {
      for (XmlNode* shape : puzzle->children("shape")) {
        if (shape->attribute("id") == "ball") hidden = shape->child("hiddenitems")->clone();
      }
    }
    useShape(item, "ball", {460, 460});
    for (XmlNode* puzzle : item.listed("puzzles", "puzzle")) {
      XmlNode& shape = *puzzle->child("shape");
      if (XmlNode* own = shape.child("hiddenitems")) shape.removeChild(*own);
      shape.addChild(hidden->clone());
      // A picture to copy from stands beside the board for the whole round.
      XmlNode& reference = puzzle->addChild(XmlNode::newNode("reference"));
      reference.setValue("traceshapes/rainbow.png");
      for (const auto& [name, value] :
           {std::pair{"left", 1000}, {"top", 300}, {"width", 72}, {"height", 72}}) {
        reference.addProperty(name, value);
      }
    }
  });
  EXPECT_TRUE(board.pictures("traceshapes/soccer-ball").empty());
  const auto references = [this] { return board.pictures("traceshapes/rainbow").size(); };
  EXPECT_EQ(references(), 1u);
  const auto start = tracer.lookForPoint();
  press(tracer.finger = start->point.at());
  for (auto target = tracer.lookForPoint(700); target; target = tracer.lookForPoint(700)) {
    tracer.drawTo(target->point.at());
    if (target->ends) break;
  }
  release();
  ASSERT_EQ(reported(game_events::kRoundSolved), 1);
  EXPECT_EQ(board.pictures("traceshapes/soccer-ball").size(), 1u);
  // Only the small copy of the shape is left.
  EXPECT_EQ(board.pictures("shapes/placeholders").size(), 1u);
  EXPECT_EQ(thumbnails(board), 1);
  wait(2600);
  EXPECT_EQ(references(), 1u);
  EXPECT_TRUE(board.pictures("traceshapes/soccer-ball").empty());
  EXPECT_EQ(thumbnails(board), 0);
  EXPECT_EQ(board.pictures("shapes/placeholders").size(), 1u);
}

struct Broken {
  const char* name;
  std::function<void(XmlNode& shape, int index)> change;
  /// Whether the child still has something to trace.
  bool traces;
};

TEST_F(TraceShapesTest, ShapesThatCannotBeTracedArePassedOverAndTheRoundStillEnds) {
  launch();
  const Broken cases[] = {
      {"the first of two has no file",
       [](XmlNode& shape, int index) {
         if (index == 0) shape.addProperty("id", "nothing");
       },
       true},
      {"none has a file", [](XmlNode& shape, int) { shape.addProperty("id", "nothing"); }, false},
  };
  for (const Broken& broken : cases) {
    SCOPED_TRACE(broken.name);
    beginChanged(kScreen, 3, [&](XmlNode& item) {
      for (XmlNode* puzzle : item.listed("puzzles", "puzzle")) {
        const auto shapes = puzzle->children("shape");
        for (std::size_t i = 0; i < shapes.size(); ++i)
          broken.change(*shapes[i], static_cast<int>(i));
      }
    });
    if (broken.traces) {
      ASSERT_TRUE(tracer.traceWhatShows());
    }
    EXPECT_TRUE(waitUntil([&] { return reported(game_events::kCompleted) == 1; }, 12'000));
    EXPECT_EQ(reported(game_events::kRoundSolved), 2);
    EXPECT_EQ(thumbnails(board), broken.traces ? 1 : 0);
    badResources.clear();
  }
}

TEST_F(TraceShapesTest, EveryShippedShapeHasItsPointsAndTheWaysBetweenThemOnItsMask) {
  const std::string folder = "books/direction/traceshapes/shapes/";
  int shapes = 0;
  for (const std::string& file : gFiles->list(folder)) {
    if (!file.ends_with(".json")) continue;
    SCOPED_TRACE(file);
    ++shapes;
    const auto table = loadTable(folder + file);
    ASSERT_TRUE(table);
    const Bitmap mask =
        Bitmap::decode(*gFiles->read(folder + table->at("mask").get<std::string>()));
    ASSERT_FALSE(mask.empty());
    const auto onMask = [&](Vec2 point) {
      const Color color = mask.at(static_cast<int>(point.x + mask.width / 2.f),
                                  static_cast<int>(point.y + mask.height / 2.f));
      return color.r > 0.5f;
    };
    const Vec2 box{static_cast<float>(mask.width), static_cast<float>(mask.height)};
    ASSERT_TRUE(
        gFiles->exists(folder + "placeholders/" + file.substr(0, file.size() - 5) + ".png"));
    for (const Json& path : table->at("paths")) {
      ASSERT_FALSE(path.empty());
      std::optional<Vec2> before;
      for (const Json& point : path) {
        const Vec2 at{point.at("x").get<float>(), point.at("y").get<float>()};
        // A finger on the point has room to wobble, and the point's picture lies in the box.
        for (const Vec2 wobble :
             {Vec2{0, 0}, Vec2{15, 0}, Vec2{-15, 0}, Vec2{0, 15}, Vec2{0, -15}}) {
          EXPECT_TRUE(onMask(at + wobble)) << at.x << ", " << at.y;
        }
        EXPECT_TRUE(Rect::around({}, box - Vec2{80, 80}).contains(at));
        if (before) {
          EXPECT_LE(distance(*before, at), 111);
          for (float share = 0.25f; share < 1; share += 0.25f) {
            EXPECT_TRUE(onMask(mix(*before, at, share)));
          }
        }
        before = at;
      }
    }
  }
  EXPECT_GE(shapes, 20);
}

TEST_F(TraceShapesTest, SurvivesBadItemData) {
  begin(kScreen, 3);
  const Vec2 start = tracer.lookForPoint()->point.at();
  survivesBadItemData({{start, start + Vec2{60, 0}}, {start, start + Vec2{0, 60}}}, 3);
}

/// A box of 400 x 400 whose shape is a band across its middle and a square above it. The first path
/// runs along the band from left to right, the second is a single point in the square.
class ShapeRules : public AppTest {
 public:
  ShapeRules() {
    // Whatever lies under the shape takes none of the touches that it passes on.
    auto& under = gStage->add<Rectangle>(gStage->contentArea());
    under.alpha = 0;
    under.hitWhenUnseen = true;
    under.swallowInput();
    Bitmap mask = Bitmap::filled(400, 400, kBlack);
    for (int y = 0; y < 400; ++y) {
      for (int x = 0; x < 400; ++x) {
        if (std::abs(y - 200) < 60 || (std::abs(x - 200) < 40 && std::abs(y - 50) < 40))
          mask.set(x, y, kWhite);
      }
    }
    addPicture("rules/maskbar.png", mask);
    addPicture("rules/point.png");
    addPicture("rules/endpoint.png");
    addResource("rules/bar.json", R"({"id": "bar", "mask": "maskbar.png", "paths": [
        [{"x": -150, "y": 0}, {"x": -50, "y": 0}, {"x": 50, "y": 0}, {"x": 150, "y": 0}],
        [{"x": 0, "y": -150}]]})");
  }

  TraceableShape& addShape(bool showPoints = true, const std::string& id = "bar") {
    TraceableShape& shape =
        gStage->attach<TraceableShape>(ShapeSetup{.id = id,
                                                  .shapeFile = "rules/" + id + ".json",
                                                  .maskFolder = "rules/",
                                                  .pointPicture = "rules/point.png",
                                                  .endPointPicture = "rules/endpoint.png",
                                                  .box = {400, 400},
                                                  .pointSize = {40, 40},
                                                  .showPoints = showPoints});
    listenTo(shape);
    shape.pDisplayGroup.setPosition(kMiddle);
    shape.init();
    shape.startTracing();
    return shape;
  }

  void listenTo(TraceableShape& shape) {
    scope.listen(shape.pDisplayGroup.events(), [this](const Event& event) {
      if (const auto* shape = event.as<ShapeEvent>()) seen.push_back(*shape);
    });
  }

  std::vector<ShapeEventType> types() const {
    std::vector<ShapeEventType> found;
    for (const ShapeEvent& event : seen) found.push_back(event.type);
    return found;
  }

  /// Moves the finger by `step` that many times, a sample a frame.
  void slide(Vec2 step, int times) {
    for (int i = 0; i < times; ++i) moveTo(pFinger += step);
  }

  /// Guide points are hidden unless they are active, and blink while they are.
  int shownPoints(std::string_view file) const {
    return static_cast<int>(std::ranges::count_if(all<Image>(), [&](const Image* image) {
      return image->visible && image->fileName().find(file) != std::string::npos;
    }));
  }

  void pressAt(Vec2 inShape) { press(pFinger = kMiddle + inShape); }

  static constexpr Vec2 kMiddle{600, 380};
  Vec2 pFinger;
  std::vector<ShapeEvent> seen;
  Scope scope;
};

using enum ShapeEventType;

TEST_F(ShapeRules, PathsAreTracedInOrderFromTheirFirstPointWithOrWithoutDots) {
  for (const bool dots : {true, false}) {
    SCOPED_TRACE(dots);
    seen.clear();
    TraceableShape& shape = addShape(dots);
    // Nothing begins off the first point, nor from a finger that slides onto the shape.
    pressAt({50, 0});
    slide({-10, 0}, 20);
    release();
    pressAt({-150, 120});
    slide({0, -10}, 12);
    release();
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(all<Line>().empty());
    EXPECT_EQ(shownPoints("rules/point"), dots ? 1 : 0);

    pressAt({-150, 0});
    EXPECT_EQ(types(), (std::vector{StartPath, ActivateNextPoint}));
    slide({5, 0}, 60);
    EXPECT_EQ(types(), (std::vector{StartPath, ActivateNextPoint, ActivateNextPoint,
                                    ActivateNextPoint, PathCompleted}));
    EXPECT_EQ(shownPoints("rules/endpoint"), dots ? 1 : 0);
    // Lifting after a path is done is no mistake; a path of one point is done at a touch.
    release();
    pressAt({0, -150});
    release();
    EXPECT_EQ(types(), (std::vector{StartPath, ActivateNextPoint, ActivateNextPoint,
                                    ActivateNextPoint, PathCompleted, StartPath, Completed}));
    shape.destroy();
  }
}

struct Heading {
  const char* name;
  Vec2 step;
  /// The sample, counted from the last point reached, that is judged wrong; 0 for none.
  int wrongAt;
};

TEST_F(ShapeRules, TheWayIsJudgedFromTheThirtySecondSampleAndSquareToItPasses) {
  const Heading headings[] = {
      {"back the way it came", {-1, 0}, 32},
      {"square across the way", {0, 1}, 0},
      {"a little more than square", {-0.06f, 1}, 32},
      {"ahead and aside", {0.5f, 0.4f}, 0},
  };
  for (const Heading& heading : headings) {
    SCOPED_TRACE(heading.name);
    seen.clear();
    TraceableShape& shape = addShape();
    pressAt({-150, 0});
    slide(heading.step, 31);
    ASSERT_EQ(seen.size(), 2u);
    slide(heading.step, 1);
    if (heading.wrongAt) {
      ASSERT_EQ(seen.size(), 3u);
      EXPECT_EQ(seen.back().type, Wrong);
      EXPECT_EQ(seen.back().cause, WrongTrace::WrongWay);
    } else {
      EXPECT_EQ(seen.size(), 2u);
    }
    release();
    shape.destroy();
  }
}

TEST_F(ShapeRules, AWrongTraceOnALaterPathErasesTheFinishedOnesAndBeginsAgainWithTheFirst) {
  // Along the band and back.
  addResource("rules/there.json", R"({"id": "there", "mask": "maskbar.png", "paths": [
      [{"x": -150, "y": 0}, {"x": 0, "y": 0}, {"x": 150, "y": 0}],
      [{"x": 150, "y": 0}, {"x": 0, "y": 0}, {"x": -150, "y": 0}]]})");
  addShape(true, "there");
  pressAt({-150, 0});
  slide({5, 0}, 60);
  release();
  pressAt({150, 0});
  slide({-5, 0}, 20);
  release();
  EXPECT_EQ(types(), (std::vector{StartPath, ActivateNextPoint, ActivateNextPoint, PathCompleted,
                                  StartPath, ActivateNextPoint, Wrong}));
  EXPECT_EQ(seen.back().cause, WrongTrace::Lifted);
  const auto colours = [this] {
    std::set<std::string> found;
    for (const Seen& disc : Board(*this).discs()) found.insert(disc.name);
    return found;
  };
  EXPECT_EQ(colours(), (std::set<std::string>{"#1da70b", "#cc0000"}));
  wait(1100);
  EXPECT_TRUE(colours().empty());
  seen.clear();
  pressAt({150, 0});
  release();
  EXPECT_TRUE(seen.empty());
  pressAt({-150, 0});
  EXPECT_EQ(types(), (std::vector{StartPath, ActivateNextPoint}));
}

TEST_F(ShapeRules, AShapeWithoutAnythingToTraceSaysSoAndNeverBegins) {
  addResource("rules/empty.json", R"({"id": "empty", "mask": "maskbar.png", "paths": []})");
  addResource("rules/blank.json", R"({"id": "blank", "mask": "maskbar.png", "paths": [[], [{}]]})");
  addResource("rules/broken.json", "{\"id\": ");
  for (const char* id : {"missing", "empty", "blank", "broken"}) {
    SCOPED_TRACE(id);
    TraceableShape& shape = addShape(true, id);
    EXPECT_FALSE(shape.usable());
    pressAt({-150, 0});
    slide({5, 0}, 20);
    release();
    EXPECT_TRUE(seen.empty());
    shape.destroy();
  }
  badResources.clear();
}

TEST_F(ShapeRules, RecordingModeSavesTheTappedPointsAsANewShapeFile) {
  TraceableShape& shape = gStage->attach<TraceableShape>(
      ShapeSetup{.id = "bar", .maskFolder = "rules/", .box = {400, 400}}, true);
  listenTo(shape);
  shape.pDisplayGroup.setPosition(kMiddle);
  shape.init();
  tap(kMiddle + Vec2{-100, 10});
  tap(kMiddle + Vec2{100, -10});
  tap(kMiddle + Vec2{0, 150});  // off the shape: no point
  tap(kMiddle + Vec2{-400, 0});
  tap(kMiddle + Vec2{-400, 0});  // a path number left without a point
  tap(kMiddle + Vec2{0, -150});
  tap(kMiddle + Vec2{-530, 0});
  EXPECT_EQ(types(), std::vector{EndEditing});
  const auto saved = loadTable(inDocuments("bar.json"));
  ASSERT_TRUE(saved);
  EXPECT_EQ(*saved, Json::parse(R"({"id": "bar", "mask": "maskbar.png", "paths": [
      [{"x": -100.0, "y": 10.0}, {"x": 100.0, "y": -10.0}], [{"x": 0.0, "y": -150.0}]]})"));
}

TEST_F(ShapeRules, TheSilhouetteShapePlaysItsOwnSoundsAndSendsNoEventForAReachedPoint) {
  addSound("rules/point.mp3", 100);
  addSound("rules/endtrace.mp3", 100);
  addSound("rules/wrong.mp3", 100);
  TraceableSilhouette& shape = gStage->attach<TraceableSilhouette>("bar", "rules/");
  listenTo(shape);
  shape.pDisplayGroup.setPosition(kMiddle);
  shape.init();
  shape.startTracing();
  sounds.clear();
  pressAt({-150, 0});
  slide({5, 0}, 60);
  EXPECT_EQ(types(), (std::vector{StartPath, PathCompleted}));
  EXPECT_EQ(played("rules/point"), 3);
  EXPECT_EQ(played("rules/endtrace"), 1);
  release();
  pressAt({0, -150});
  EXPECT_EQ(played("rules/endtrace"), 2);
  EXPECT_EQ(types().back(), Completed);

  // It keeps the touches on its box, and answers a wrong trace with its sound.
  seen.clear();
  shape.destroy();
  TraceableSilhouette& again = gStage->attach<TraceableSilhouette>("bar", "rules/");
  listenTo(again);
  again.pDisplayGroup.setPosition(kMiddle);
  again.init();
  again.startTracing();
  pressAt({-150, 0});
  slide({0, 10}, 8);
  release();
  EXPECT_EQ(played("rules/wrong"), 1);
  EXPECT_EQ(types(), (std::vector{StartPath, Wrong}));
  EXPECT_EQ(seen.back().cause, WrongTrace::LeftShape);
}

}  // namespace

GamePlayer traceShapesPlayer() { return {.screen = kScreen, .play = traceAll}; }
