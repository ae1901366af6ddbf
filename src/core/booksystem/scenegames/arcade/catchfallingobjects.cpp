/*
 * Runs a game in which balls fall through a random grid of obstacles toward a bucket that the
 * child steers by tilting the device. buildGame sets up the walls, bucket, score panel and lasting
 * listeners once, and play resets the match. Each level then passes from clearLevel through two
 * animation steps to nextIteration, which builds the obstacles and drops the first ball. Reaching
 * the goal score leads back to clearLevel, while the clock running out ends the match and reports
 * the total. pAnimating is the shared gate: while it is set, catches earn no points, the clock
 * stands still and the bucket cannot be steered.
 */
#include "core/booksystem/scenegames/arcade/catchfallingobjects.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/booksystem/scenegames/framework/dealing.h"
#include "core/booksystem/scenegames/instructions/accelerometerhint.h"
#include "core/booksystem/sceneitems/simpletextitem.h"
#include "core/booksystem/scenelayer.h"
#include "core/buttons.h"
#include "core/designarea.h"
#include "platform/display/emitter.h"
#include "platform/display/shape.h"
#include "platform/display/stage.h"
#include "platform/input/accelerometer.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/system/device.h"
#include "platform/system/random.h"
#include "util/easing.h"
#include "util/xmlnode.h"

namespace {

// Holds only until nextIteration sets the level's own gravity.
constexpr Vec2 kFirstGravity{0, 15};
constexpr float kFloorTop = 980;
constexpr float kWallThickness = 10;
/// The bucket stands this far above the screen's bottom edge.
constexpr float kBucketLift = 20;
/// How far the bucket goes in 10 ms at a full tilt. Readings that come less often move it further
/// each, so that it goes as fast whatever their rate.
constexpr float kSteering = 10;
constexpr Milliseconds kSteeringTick = 10;
/// A reading after a long gap moves the bucket no more than this would.
constexpr Milliseconds kLongestGap = 100;
// At this rate readings come 10 ms apart, which is one kSteeringTick each.
constexpr float kReadingsPerSecond = 100;
/// Once the child has tilted this much in all, in g, the tilt picture goes.
constexpr float kTiltLearned = 40;

// clearLevel adds kTimeBonus before every level, the first included, so level 1 starts with 30 +
// 60 = 90 seconds.
constexpr int kFirstTime = 30;
constexpr int kTimeBonus = 60;
constexpr int kBeepFrom = 10;
// A ball that comes to rest on an obstacle would otherwise stay for good; after this time it
// bursts.
constexpr Milliseconds kBallLife = 15000;
constexpr float kBallSky = -100;
constexpr float kBallMarginLeft = 20;
constexpr float kBallMarginRight = 100;
constexpr Milliseconds kLevelGrow = 2000;
constexpr Milliseconds kLevelFade = 300;
constexpr Milliseconds kReportDelay = 500;
constexpr float kPointsRise = 300;
// A scale too small to see but above zero. setProgressBar adds it to the share, so an empty bar
// has this scale and not zero.
constexpr float kUnseen = 0.0001f;
constexpr Color kRed{1, 0, 0};
/// Rows or columns of obstacles beyond this are taken for a slip in the book.
constexpr int kLargestGrid = 40;
// Both the default and the lower limit for a ball's radius, so that a missing, zero or negative
// number still gives a body with some size.
constexpr float kLeastRadius = 0.5f;

}  // namespace

/// The numbers of the game's one-off lines and of its obstacles.
constexpr const char* kReadLate[] = {"leveltext/fontsize",
                                     "leveltext/width",
                                     "leveltext/stroke",
                                     "timebonustext/fontsize",
                                     "timebonustext/width",
                                     "timebonustext/stroke",
                                     "floatingpoints/fontsize",
                                     "floatingpoints/width",
                                     "floatingpoints/stroke",
                                     "message/left",
                                     "message/top",
                                     "message/fontsize",
                                     "message/width",
                                     "message/stroke",
                                     "obstacles/rows",
                                     "obstacles/columns",
                                     "obstacles/left",
                                     "obstacles/top",
                                     "obstacles/cellwidth",
                                     "obstacles/cellheight"};

// Minutes are not padded but seconds are: 90 gives 1:30 and 65 gives 1:05.
std::string timeToString(int seconds) {
  return fmt::format("{}:{:02}", seconds / 60, seconds % 60);
}

CatchFallingObjects::CatchFallingObjects() : CatchFallingObjects({}, {}) {}

// The lambda completes the options before the base class is built. pRules is initialized only
// after the base, so the lambda must not read it. Later code dereferences nodes such as leveltext
// and obstacles without a test, and picks from the obstacle and ball lists as if they held at
// least one entry.
CatchFallingObjects::CatchFallingObjects(CatchRules rules, GameOptions options)
    : Game([&] {
        options.start = Start::NoLevel;
        options.area = kFullArea;
        options.puzzles = PuzzleOrder::None;
        for (const char* path : {"bucketphysics/box", "score", "leveltext", "timebonustext",
                                 "floatingpoints", "obstacles/item", "balls/ball"})
          options.needs.emplace_back(path);
        // Each read only once a level begins, or the game ends.
        for (const char* path : kReadLate) options.numbers.emplace_back(path);
        // options is captured by reference, so a plain return would copy it.
        return std::move(options);
      }()),
      pRules(std::move(rules)) {}

void CatchFallingObjects::buildGame(const XmlNode& item) {
  // The walls and the floor lie partly outside the board, and must not move its middle.
  pGameGroup.clip = kFullArea;
  pAccelerometerInstructions = pDisplayGroup.attach<AccelerometerHint>();
  gPhysics->start(kFirstGravity);
  buildWalls();
  // Without a fixed bucket, or without its picture in the book, pBucket stays empty. The methods
  // that move or drag the bucket test for that.
  const XmlNode* image = pRules.fixedBucket ? item.child("bucket") : nullptr;
  if (image) {
    pBucket = pGameGroup.add<Image>(pResourcesPath + image->value().value_or(""), image->size());
    watchBucket();
  }
  // The front is a separate picture drawn over the balls, so that they seem to drop into the
  // bucket. Later additions to the board would cover it, which is why createBall and floatAtBucket
  // bring it forward again.
  const XmlNode* front = pRules.fixedBucket ? item.child("bucketfront") : nullptr;
  if (front) {
    pBucketFront =
        pGameGroup.add<Image>(pResourcesPath + front->value().value_or(""), front->size());
  }
  // The boxes are built even without a bucket picture. resetBucket then moves nothing, and the
  // boxes stay where their offsets put them on the board.
  buildBucketBoxes(*item.child("bucketphysics"));
  resetBucket();
  buildScore(item);

  gAccelerometer->setRate(kReadingsPerSecond);
  // The listeners and timers run from here on, before play as well as between levels, so each
  // callback checks for itself whether the game is under way where that matters.
  pScope.listen(gAccelerometer->readings(),
                [this](const Acceleration& reading) { onAccelerometer(reading); });
  pScope.everyFrame([this] { onEnterFrame(); });
  pScope.every(1000, [this] { updateTime(); });
}

void CatchFallingObjects::buildWalls() {
  const Brush shade = kBlack.withAlpha(0.5f);
  const float wallWidth = pRules.leftWallWidth;
  const Rect walls[] = {
      {pRules.leftWall - wallWidth, 0, pRules.leftWall, kDesignSize.y},
      {pRules.rightWall, 0, pRules.rightWall + kWallThickness, kDesignSize.y},
  };
  for (const Rect& wall : walls)
    gPhysics->addBody(pGameGroup.add<Rectangle>(wall, shade), {.type = BodyType::Static});
  auto& floor =
      pGameGroup.add<Rectangle>(Rect{0, kFloorTop, kDesignSize.x + 1, kFloorTop + 20}, shade);
  Body& body = gPhysics->addBody(floor, {.type = BodyType::Static});
  // A ball's body hangs on a Group, which the cast picks out. A ball that reaches the floor
  // disappears without a burst and costs no points.
  pScope.listen(body.contacts, [this](Body& other) {
    if (auto* ball = dynamic_cast<Group*>(other.object())) destroyBall(*ball, false);
  });
}

// Turns each box of the book into an invisible static body. Its offset from the bucket's middle is
// kept in pBucketPhysics, so that moveBucket can carry it along.
void CatchFallingObjects::buildBucketBoxes(const XmlNode& physics) {
  for (const XmlNode* box : physics.children("box")) {
    const Vec2 offset = readPoint(*box, "x", "y");
    auto& shape = pGameGroup.add<Rectangle>(Rect::around({}, box->size()), kWhite);
    shape.alpha = 0;
    shape.rotation = box->number("rotation", 0);
    shape.setPosition(offset);
    Body& body = gPhysics->addBody(shape, {.type = BodyType::Static, .friction = 0, .bounce = 0});
    pBucketPhysics.push_back({shape, offset});
    // A box marked as sensor is still an ordinary body; it differs only in that its collisions
    // count as catches. The other boxes just deflect the balls.
    if (box->attribute("sensor", "") != "1") continue;
    pScope.listen(body.collisions, [this](Body& other, float) {
      auto* group = dynamic_cast<Group*>(other.object());
      // destroyBall takes a ball off the list at its first catch, so a second collision of the
      // same ball finds nothing here and scores nothing.
      if (Ball* ball = group ? findBall(*group) : nullptr) onBallInBucket(*ball);
    });
  }
}

void CatchFallingObjects::buildScore(const XmlNode& item) {
  SceneLayer& panel = pGameGroup.attach<SceneLayer>();
  // The panel keeps to the design area, as the rest of the board does: moved with the screen's
  // edge it would hide under a side bar, or leave a squarish screen.
  panel.build(*item.child("score"), pResourcesPath).setPosition({});
  pScore = panel;
  pTimeGroup = panel.group("timegroup");
  pTotalScoreGroup = panel.group("totalscoregroup");
  pProgressBar = panel.group("progressbar");
  pTimeLabel = panel.item<SimpleTextItem>("timelabel");
  pTotalScoreLabel = panel.item<SimpleTextItem>("totalscorelabel");
  pCurrentScoreLabel = panel.item<SimpleTextItem>("currentscorelabel");
  pGoalScoreLabel = panel.item<SimpleTextItem>("goalscorelabel");
  pTotalScore = 0;
  // Shows 1:30 before play begins, the same time that level 1 will start with.
  pTime = kFirstTime + kTimeBonus;
  resetScore();
  // Empty at once: a game that waits for its play button is started, and its tweens ended, now.
  pProgressBar->yScale = kUnseen;
}

// Starts a match from zero. pLevel is 0 so that clearLevel announces level 1, and pTime leaves out
// the bonus that clearLevel is about to add. The hint is placed so that its scaled lower edge
// meets the bottom of the screen.
void CatchFallingObjects::play() {
  const Vec2 screen = pDisplayGroup.contentToLocal(gStage->center());
  Group& hint = pAccelerometerInstructions->pDisplayGroup;
  hint.setScale(pRules.hintScale);
  const float halfHeight = hint.size().y / 2;
  hint.setPosition(
      {screen.x + pRules.hintOffset,
       pDisplayGroup.contentToLocal({0, gStage->height()}).y - pRules.hintScale * halfHeight});
  // Beneath the board: the bucket and the fruit pass in front of it, so that it never hides the
  // very things that it teaches the child to bring together.
  hint.toBack();
  pGameFinished = false;
  pAnimating = true;
  pTotalScore = 0;
  pTime = kFirstTime;
  pLevel = 0;
  startPlay();
}

void CatchFallingObjects::startPlay() { beginFirstLevel(); }

void CatchFallingObjects::beginFirstLevel() {
  pAccelerometerInstructions->startAnimation();
  clearLevel();
}

void CatchFallingObjects::watchBucket() {
  pBucket->scope().listen(pBucket->touches(),
                          [this](const Touch& touch) { return onBucketTouch(touch); });
}

// Announces the next level without starting it: pLevel rises only in nextIteration, once the title
// has gone. Both texts are built at first use and then kept, so their scale and place must be
// reset and their old tweens cancelled each time.
void CatchFallingObjects::clearLevel() {
  const int next = pLevel.value_or(0) + 1;
  if (!pLevelText) {
    pLevelText =
        buildItem<SimpleTextItem>(pDisplayGroup, *pItemXML->child("leveltext"), pResourcesPath);
  }
  Group& levelText = pLevelText->pDisplayGroup;
  levelText.setPosition(pDisplayGroup.contentToLocal(gStage->center()));
  pLevelText->changeText(fmt::format("Level {}", next));
  levelText.setScale(kUnseen);
  levelText.alpha = 1;
  levelText.visible = true;
  levelText.toFront();
  levelText.cancelTweens();

  // The first level's bonus is added without being shown, since nothing was won yet.
  if (next > 1) {
    if (!pTimeBonusText) {
      pTimeBonusText =
          buildItem<SimpleTextItem>(pGameGroup, *pItemXML->child("timebonustext"), pResourcesPath);
    }
    Group& bonus = pTimeBonusText->pDisplayGroup;
    bonus.cancelTweens();
    bonus.setPosition({gStage->width() / 2, gStage->height() / 2 + 240});
    bonus.setScale(kUnseen);
    bonus.toFront();
    const Vec2 clock = pGameGroup.contentToLocal(pTimeGroup->contentPosition());
    // The three tweens follow one another because each drives the scale: the text pops up from 500
    // to 1500 ms, flies to the clock until 2000 ms and fades until 2500 ms. The level itself
    // begins at about 2300 ms, so the last of the fade overlaps the play.
    pPlayScope.tween(
        bonus, {.scale = 1, .alpha = 1, .time = 1000, .delay = 500, .easing = easeOutElastic});
    pPlayScope.tween(
        bonus, {.position = clock, .scale = 0.7f, .time = 500, .delay = 1500, .easing = easeOut});
    pPlayScope.tween(bonus,
                     {.scale = kUnseen, .alpha = 0, .time = 500, .delay = 2000, .easing = easeOut});
  }
  pPlayScope.tween(levelText,
                   {.scale = 1, .time = kLevelGrow, .easing = easeOut, .onComplete = [this] {
                      levelAnimation2();
                    }});
  playSound("levelup");
  // The clock's label shows this only when resetScore runs in nextIteration, as updateTime does
  // nothing while pAnimating is set.
  pTime += kTimeBonus;
}

// The old obstacles stay until the title has grown to full size, and are cleared before the new
// grid is built.
void CatchFallingObjects::levelAnimation2() {
  for (auto& obstacle : pConstructionItems) obstacle.remove();
  pConstructionItems.clear();
  pPlayScope.tween(pLevelText->pDisplayGroup,
                   {.alpha = 0, .time = kLevelFade, .easing = easeOut, .onComplete = [this] {
                      levelAnimation3();
                    }});
}

void CatchFallingObjects::levelAnimation3() { nextIteration(pLevel.value_or(0) + 1); }

// pLevel must be set first, since the goal score and the wait between balls are worked out from
// it. pAnimating is cleared only when everything stands ready, which lets points, clock and
// steering begin together.
void CatchFallingObjects::nextIteration(int level) {
  pLevel = level;
  buildObstacles(level);
  setUpBucket();
  // Balls fall faster at each level: the pull is 3 at level 1 and 11 at level 5.
  gPhysics->setGravity({0, 1.f + 2.f * static_cast<float>(level)});
  resetScore();
  createBall();
  // The new obstacles and the ball were added after the panel and would be drawn over it.
  pScore->pDisplayGroup.toFront();
  pAnimating = false;
  onLevelSetUp();
}

void CatchFallingObjects::buildObstacles(int level) {
  const XmlNode& grid = *pItemXML->child("obstacles");
  const int rows = readClamped(grid, "rows", 3, 0, kLargestGrid);
  const int columns = readClamped(grid, "columns", 3, 0, kLargestGrid);
  const Vec2 first{grid.number("left", 0), grid.number("top", 0)};
  const Vec2 cell{grid.number("cellwidth", 50), grid.number("cellheight", 50)};
  const auto types = grid.children("item");
  // The chance in percent that a cell is filled. It grows by 5 with each level until it meets
  // obstacleMost.
  const int share = std::min(pRules.obstacleBase + 5 * level, pRules.obstacleMost);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      // A cell stays empty when the draw reaches the share, so a larger share makes a denser grid.
      if (gRandom->upTo(100) >= share) continue;
      // upTo counts from 1, hence the step down to an index.
      const XmlNode& type = *types[gRandom->upTo(static_cast<int>(types.size())) - 1];
      auto& obstacle = pGameGroup.add<Image>(
          pResourcesPath + type.value().value_or(""), type.size(),
          first + Vec2{static_cast<float>(c) * cell.x, static_cast<float>(r) * cell.y});
      const int variance = static_cast<int>(type.number("rotationvariance", 0));
      if (variance > 1) {
        const auto angle = static_cast<float>(gRandom->upTo(variance));
        // The first column always turns one way and the last the other, while those between turn
        // either way by chance. In a grid of a single column the first rule wins.
        const bool positive = c == 0 ? true : c == columns - 1 ? false : gRandom->upTo(100) <= 50;
        obstacle.rotation = positive ? angle : -angle;
      }
      gPhysics->addBody(obstacle, {.type = BodyType::Static, .friction = 0.3f, .bounce = 0.1f});
      pConstructionItems.emplace_back(obstacle);
    }
  }
}

// Gives the left limit for new balls and the number of whole steps to the right of it. With left 0
// and three columns of 50 the grid is 150 wide, the limits are 20 and 50, and the result is 20
// with 30 steps, so balls start at 21 to 50.
std::pair<float, int> CatchFallingObjects::ballRange() const {
  const XmlNode& grid = *pItemXML->child("obstacles");
  const float left = grid.number("left", 0);
  const float width = grid.number("cellwidth", 50) *
                      static_cast<float>(readClamped(grid, "columns", 3, 0, kLargestGrid));
  const float minX = left + kBallMarginLeft;
  const float maxX = left + width - kBallMarginRight;
  // A grid too narrow for the margins drops every ball down its middle.
  if (maxX - minX < 1) return {left + width / 2 - 1, 1};
  return {minX, static_cast<int>(maxX - minX)};
}

const XmlNode& CatchFallingObjects::chooseBall() {
  const auto types = pItemXML->child("balls")->children("ball");
  return *types[gRandom->upTo(static_cast<int>(types.size())) - 1];
}

// Drops one ball and sets the timer for the next, so a single call keeps the balls coming until
// addPoints or stopPlay cancels that timer.
void CatchFallingObjects::createBall() {
  const XmlNode& type = chooseBall();
  Group& group = pGameGroup.add<Group>();
  group.add<Image>(pResourcesPath + type.value().value_or(""), type.size());
  const auto [minX, span] = ballRange();
  group.setPosition({minX + static_cast<float>(gRandom->upTo(span)), kBallSky});
  pBalls.push_back({group, type.integer("value", 0), type.attribute("id", "")});
  // The timer belongs to the ball's own scope and not to the game's, because its callback holds a
  // reference to the ball and must not outlive it.
  group.scope().after(kBallLife, [this, &group] { destroyBall(group, true); });
  gPhysics->addBody(
      group, {.shapes = {{.radius = std::max(type.number("radius", kLeastRadius), kLeastRadius)}},
              .density = type.number("density", 1),
              .friction = type.number("friction", 1),
              .bounce = type.number("bounce", 0.5f)});
  const int level = pLevel.value_or(1);
  // The wait shrinks with the level: 1501 to 2500 ms at level 1, 1001 to 2000 ms at level 2, 1000
  // to 1500 ms at level 3. From level 4 on the sum never exceeds 1000, so the wait is a steady
  // second.
  const Milliseconds wait = std::max(1000, 2000 - 500 * level + gRandom->upTo(1000));
  pBallCreatorTimer.cancel();
  pBallCreatorTimer = pPlayScope.after(wait, [this] { createBall(); });
  if (pBucketFront) pBucketFront->toFront();
}

// The pointer leads into pBalls and holds only until that list next changes. Null means that the
// group is no longer, or never was, a ball in play.
CatchFallingObjects::Ball* CatchFallingObjects::findBall(const Group& group) {
  const auto found =
      std::ranges::find_if(pBalls, [&](const Ball& ball) { return ball.group.get() == &group; });
  return found == pBalls.end() ? nullptr : &*found;
}

// Takes the ball off the list, along with any record whose group has already gone, and then off
// the board. The burst reads the ball's position, so the removal comes last. A Ball reference into
// the list must not be used after this call.
void CatchFallingObjects::destroyBall(Group& ball, bool explode) {
  std::erase_if(pBalls, [&](const Ball& one) { return !one.group || one.group.get() == &ball; });
  if (explode) {
    pGameGroup.add<Emitter>(Path(pRules.burst), ball.position());
    if (!pRules.burstSound.empty()) playSound(pRules.burstSound);
  }
  ball.remove();
}

void CatchFallingObjects::onBallInBucket(Ball& ball) {
  // Taken before anything else, because destroyBall erases the record that ball refers to. A ball
  // caught between levels is still removed, but earns nothing.
  Group& group = *ball.group;
  if (!pAnimating) {
    const int points = ball.points;
    playSound("gameok");
    floatAtBucket(fmt::format("+{}", points), std::nullopt, "resource/particles/stars.json");
    addPoints(points);
  }
  destroyBall(group, false);
}

void CatchFallingObjects::floatAtBucket(const std::string& text, std::optional<Color> color,
                                        const std::string& emitter) {
  const Vec2 at = bucketPlace();
  auto& burst = pGameGroup.add<Emitter>(Path(emitter), at);
  SimpleTextItem& label = floatPoints(text, at, kPointsRise);
  if (color) label.setTextColor(*color);
  // The new label would lie over the bucket's front, so the front is raised again, and the burst
  // above both.
  if (pBucketFront) pBucketFront->toFront();
  burst.toFront();
}

// The total keeps every point, while the level's score stops at the goal: with a goal of 300 and a
// score of 290, a ball worth 25 adds 25 to the total but brings the score to 300.
void CatchFallingObjects::addPoints(int points) {
  pTotalScore += points;
  pCurrentScore = std::min(pCurrentScore + points, pGoalScore);
  const bool done = pCurrentScore >= pGoalScore;
  updateScoreDisplay();
  pTotalScoreLabel->pDisplayGroup.cancelTweens();
  springFrom(pPlayScope, pTotalScoreLabel->pDisplayGroup, 0.1f, 700);
  if (!done) return;
  pBallCreatorTimer.cancel();
  // Set before the next level is announced, so that balls still falling can neither score nor
  // reach the goal a second time.
  pAnimating = true;
  onGoal();
  clearLevel();
}

// Without a bucket picture, points float up from where the bucket would start, at the bottom of
// the screen.
Vec2 CatchFallingObjects::bucketPlace() const {
  return pBucket ? pBucket->position() : Vec2{pRules.bucketStart, bottomEdge()};
}

// The stage is centred on the design area, so half of the difference in height is lost at the
// bottom. A design height of 1000 on a stage of 900 would put the edge at 950.
float CatchFallingObjects::bottomEdge() const {
  return kDesignSize.y - (kDesignSize.y - gStage->height()) / 2;
}

// The one place that moves the bucket, so that its front and its bodies cannot drift apart from
// it. Its middle is kept half a width inside the limits: a bucket 200 wide between 0 and 700 moves
// from 100 to 600.
void CatchFallingObjects::moveBucket(float x) {
  if (!pBucket) return;
  const float half = pBucket->size().x / 2;
  // std::clamp requires that the upper limit is not below the lower. A bucket wider than its range
  // therefore rests at the left limit.
  x = std::clamp(x, pRules.bucketLeft + half,
                 std::max(pRules.bucketLeft + half, pRules.bucketRight - half));
  pBucket->setPosition({x, bottomEdge() - (kBucketLift + pBucket->size().y / 2)});
  if (pBucketFront) pBucketFront->setPosition(pBucket->position());
  for (const Box& box : pBucketPhysics) {
    if (box.shape) box.shape->setPosition(pBucket->position() + box.offset);
  }
}

void CatchFallingObjects::resetBucket() {
  if (pBucket) pBucket->rotation = 0;
  moveBucket(pRules.bucketStart);
}

void CatchFallingObjects::onAccelerometer(const Acceleration& reading) {
  // The sum also grows between levels, and play does not reset it, so a child who has learned to
  // tilt is not taught again in the next match. Once it passes the limit this branch is closed,
  // and hide is called only once.
  if (pTiltSum <= kTiltLearned) {
    pTiltSum += std::abs(reading.xInstant) + std::abs(reading.yInstant);
    if (pTiltSum > kTiltLearned) pAccelerometerInstructions->hide();
  }
  const Milliseconds now = gClock->now();
  // A negative pLastReading means that no reading has come yet, so one frame step stands for the
  // gap.
  const Milliseconds gap =
      pLastReading < 0 ? kStepTime : std::clamp<Milliseconds>(now - pLastReading, 0, kLongestGap);
  // Noted even while the bucket is held still, or the pause would count as one long gap when
  // steering resumes.
  pLastReading = now;
  if (pAnimating || !pBucket) return;
  // Two ticks, for a gap of 20 ms, at a reading of 0.5 move the bucket by 10 × 2 × 0.5 = 10 units.
  // A positive reading moves it to the left.
  const float ticks = static_cast<float>(gap) / static_cast<float>(kSteeringTick);
  moveBucket(pBucket->x - kSteering * ticks * reading.yGravity);
}

// Lets the bucket be dragged in the simulator; on a real device the touch is taken and nothing
// moves.
bool CatchFallingObjects::onBucketTouch(const Touch& touch) {
  if (!gDevice->info.simulator || pGameFinished || pAnimating || !pBucket) return true;
  const Vec2 at = pGameGroup.contentToLocal(touch.position);
  if (touch.began()) {
    gInput->setFocus(*pBucket, touch);
    pDrag = touch;
    // Keeps the bucket from jumping its middle to the finger when it is gripped near a side.
    pDragOffset = at.x - pBucket->x;
  } else if (touch.moved()) {
    moveBucket(at.x - pDragOffset);
  } else {
    gInput->releaseFocus(touch);
    pDrag.reset();
  }
  return true;
}

// Ends the play but leaves the score and the balls as they are. A drag still under way must give
// its focus back here, because onBucketTouch ignores touches once pGameFinished is set.
void CatchFallingObjects::stopPlay() {
  pBallCreatorTimer.cancel();
  if (pDrag) gInput->releaseFocus(*pDrag);
  pDrag.reset();
  pGameFinished = true;
  pAnimating = true;
}

// Runs once a second. At 10 seconds or less each tick beeps and turns the label red; a bonus that
// lifts the time above 10 makes it white again at the next tick.
void CatchFallingObjects::updateTime() {
  if (pAnimating || pGameFinished) return;
  pTime = std::max(pTime - 1, 0);
  pTimeLabel->changeText(timeToString(pTime));
  if (pTime > kBeepFrom) return pTimeLabel->setTextColor(kWhite);
  Group& label = pTimeLabel->pDisplayGroup;
  label.cancelTweens();
  springFrom(pPlayScope, label, 0.1f, 1000);
  playSound("beep");
  pTimeLabel->setTextColor(kRed);
  if (pTime == 0) onClockOut();
}

// The play stops first, so that no late catch changes the total before it is reported half a
// second later.
void CatchFallingObjects::onClockOut() {
  stopPlay();
  pPlayScope.after(kReportDelay, [this] { reportCompleted(pTotalScore); });
}

void CatchFallingObjects::resetScore() {
  pCurrentScore = 0;
  // The goal rises by 100 with each level. Before the first match pLevel is empty, and the panel
  // shows the goal of level 1.
  pGoalScore = pRules.goalBase + 100 * pLevel.value_or(1);
  updateScoreDisplay();
}

void CatchFallingObjects::updateScoreDisplay() {
  pTimeLabel->changeText(timeToString(pTime));
  pTotalScoreLabel->changeText(std::to_string(pTotalScore));
  pCurrentScoreLabel->changeText(std::to_string(pCurrentScore));
  pGoalScoreLabel->changeText(std::to_string(pGoalScore));
  setProgressBar();
}

// The bar grows from its present height to the new share, even when the last tween was cut short.
// The goal must be above zero, as it divides the score.
void CatchFallingObjects::setProgressBar() {
  pProgressBar->cancelTweens();
  const float share = static_cast<float>(pCurrentScore) / static_cast<float>(pGoalScore);
  pPlayScope.tween(*pProgressBar, {.yScale = share + kUnseen, .time = 300, .easing = easeOut});
}

// Keeps the score label at the moving top of the bar and makes its number count along. With the
// bar's foot at 500, a height of 200 and a scale of 0.5, the top is at 400 and the label at 390,
// or at 410 when it belongs inside the bar.
void CatchFallingObjects::onEnterFrame() {
  const Group& bar = *pProgressBar;
  const float top = bar.y - bar.size().y * bar.yScale;
  float y = top - 10;
  // A bar below a tenth of its height has no room for the label, which then stands above it.
  if (pRules.labelInsideBar) y = bar.yScale < 0.1f ? top - 20 : top + 10;
  pCurrentScoreLabel->pDisplayGroup.y = y;
  // The number follows the tweened bar and not pCurrentScore, so it climbs to the new score over
  // 300 ms. Rounding takes away the trace that kUnseen adds: a third of 300 plus 0.03 still shows
  // 100.
  const auto shown = static_cast<int>(std::lround(static_cast<float>(pGoalScore) * bar.yScale));
  // An outlined text is drawn anew at every change.
  if (std::to_string(shown) != pCurrentScoreLabel->pTextAsString)
    pCurrentScoreLabel->changeText(std::to_string(shown));
}
