/*
 * Scrolls two copies of one strip past a runner who stays put and only moves up and down. Coins
 * and obstacles are children of the strips, so moving a strip carries them along, and a strip that
 * has passed is set behind the other and filled again. The frame handler drives the scrolling, the
 * jump and the contacts while pActive holds; taps merely start a jump. clearBoard empties and
 * refills the strips, and setUpLevel then supplies the speed and starts the run after a delay. A
 * hit lowers pActive until resume raises it again.
 */
#include "core/booksystem/scenegames/arcade/platformrunner.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/booksystem/scenegames/framework/dealing.h"
#include "core/booksystem/sceneitems/animationitem.h"
#include "core/booksystem/scenelayer.h"
#include "core/booksystem/soundmanager.h"
#include "core/designarea.h"
#include "platform/audio/audio.h"
#include "platform/display/stage.h"
#include "platform/system/random.h"
#include "util/globalfunctions.h"
#include "util/xmlnode.h"

namespace {

/// Things appear only beyond the right edge of the widest screen that shows the whole width.
constexpr float kAppearX = 1332;
/// A strip is moved on once it lies this far beyond the design area's left edge.
constexpr float kWrapX = -666;
/// What has scrolled this far beyond the screen's left edge is gone.
constexpr float kGoneX = -20;
// Coins come in runs of 1 to this many, all at one height.
constexpr int kLongestRun = 5;
constexpr float kCoinGap = 5;
constexpr int kCoinStep = 1000;
constexpr float kObstacleGap = 400;
// Added to the gap as 1 to 1000, so neighbouring obstacles stand 401 to 1400 units apart.
constexpr int kObstacleStep = 1000;
/// A coin that has no picture yet still takes room.
constexpr float kCoinWidth = 60;
constexpr Milliseconds kCoinSpinDelay = 300;
constexpr Milliseconds kCoinFlight = 500;
constexpr Milliseconds kSquashTime = 150;
constexpr Milliseconds kLevelStill = 3000;
constexpr Milliseconds kHitPause = 2000;
// 15 blinks of 100 ms take 1500 ms, which ends before the 2000 ms of a hit's pause and the 3000 ms
// before a level moves.
constexpr int kBlinks = 15;
constexpr Milliseconds kBlinkTime = 100;
// The vertical scale a squashed obstacle ends at: a picture 80 high is then 0.008 high.
constexpr float kFlat = 0.0001f;

// What the item may ask for, so that a strip is filled in a moment and a jump comes down.
constexpr int kShortestStrip = 200;
constexpr int kLongestStrip = 20'000;
/// Heights and sizes, in units: well beyond the board.
constexpr int kFarthest = 3000;
constexpr float kFastest = 60;
constexpr float kHighestJump = 100;
// Gravity must stay above 0 or a jump would never end. The strongest jump, 100, under this least
// gravity lasts about 2000 frames.
constexpr float kLeastGravity = 0.1f;
constexpr float kMostGravity = 20;
constexpr int kMostPoints = 1000;

/// A whole number from 1 to n, for an n that the data may leave at 0.
int draw(float n) { return gRandom->upTo(std::max(1, static_cast<int>(n))); }

/// A number attribute, or the fallback, brought within the limits.
float readNumber(const XmlNode& xml, std::string_view name, float fallback, float least,
                 float most) {
  // A NaN would pass through std::clamp unchanged, so a value that is not finite gives way to the
  // fallback first.
  const float value = xml.number(name, fallback);
  return std::isfinite(value) ? std::clamp(value, least, most) : fallback;
}

}  // namespace

PlatformRunner::PlatformRunner()
    : ArcadeGame(
          {.levelUpFirst = true,
           .levelMessageHold = 5000,
           .gameOver = {.voice = 3000, .restart = 6000}},
          {.needs = {"scenario/width", "player", "coin", "obstacles/top", "obstacles/obstacle",
                     "levels/level/speed", "levels/level/completedscore", "levels/level/jumpforce",
                     "levels/level/gravity"},
           .completion = {.hasLevels = false}}) {}

void PlatformRunner::buildScenery(const XmlNode& item) {
  // The strips reach far beyond the board, so they lie beneath it rather than in it, where they
  // would shift its middle. Their group has the board's coordinates all the same.
  Group& scenery = pDisplayGroup.add<Group>();
  scenery.toBack();
  scenery.setPosition(-kDesignCenter);
  const XmlNode& scenario = *item.child("scenario");
  for (int number = 1; number <= 2; ++number) {
    SceneLayer& layer = scenery.attach<SceneLayer>();
    layer.pId = "scenario" + std::to_string(number);
    layer.build(scenario, pResourcesPath).setPosition({});
    pScenarios.push_back({layer, static_cast<float>(readClamped(scenario, "width", kShortestStrip,
                                                                kShortestStrip, kLongestStrip))});
  }
  // Both layers come from the same data; the second begins where the first ends.
  pScenarios[1].layer->pDisplayGroup.x = pScenarios[0].layer->pDisplayGroup.x + pScenarios[0].width;

  XmlNode& player = *item.child("player");
  auto& runner = buildItem<AnimationItem>(pGameGroup, player, pResourcesPath);
  runner.pId = "player";
  runner.pDisplayGroup.setPosition(player.position());
  pPlayer = runner;
  pStandingY = player.position().y;
  // Measured once, so a later frame of her animation with another height does not change where she
  // stands on an obstacle.
  pPlayerHalfHeight = runner.pDisplayGroup.size().y / 2;
  pScope.listen(runner.pDisplayGroup.touches(),
                [this](const Touch& touch) { return onPlayerTouch(touch); });
}

void PlatformRunner::buildBoard(const XmlNode& /*item*/) {
  pScope.everyFrame([this] { onEnterFrame(); });
}

// Puts everything back for a new game, and must run after buildScenery, whose strips and runner it
// uses. The old coins and obstacles go first, since the strips are filled anew below.
void PlatformRunner::clearBoard() {
  for (std::size_t i = pObstacles.size(); i-- > 0;) destroyObstacle(i);
  for (std::size_t i = pCoins.size(); i-- > 0;) destroyCoin(i);
  pActive = false;
  pHitPause = false;
  pJumping = false;
  pInmortal = false;
  // Without a level a tap is ignored, so she cannot jump until setUpLevel has run.
  pCurrentLevelXML = nullptr;
  Group& runner = pPlayer->pDisplayGroup;
  runner.y = pStandingY;
  runner.alpha = 1;

  // On a screen wider than the design area this is negative: a design width of 1000 on a screen of
  // 1200 gives -100, the screen's left edge.
  const float left = (kDesignSize.x - gStage->contentSize().x) / 2;
  float from = 0;
  for (Strip& strip : pScenarios) {
    strip.layer->pDisplayGroup.x = left;
    createCoins(strip);
    createObstacles(strip, from);
    from = strip.obstaclesBeyond;
  }
  pScenarios[1].layer->pDisplayGroup.x = left + pScenarios[0].width;
}

bool PlatformRunner::offScreen(const Strip& strip, float x) const {
  return strip.layer->pDisplayGroup.localToContent({x, 0}).x > kAppearX;
}

// Walks along the strip and lays a run of coins at each stop that is out of sight; stops still in
// view are passed over. The width is checked between runs only, so the last run may reach past the
// strip's end.
void PlatformRunner::createCoins(Strip& strip) {
  XmlNode& coin = *pItemXML->child("coin");
  const auto least = static_cast<float>(readClamped(coin, "miny", 0, -kFarthest, kFarthest));
  const auto most = static_cast<float>(readClamped(coin, "maxy", 0, -kFarthest, kFarthest));
  for (float x = 0; x < strip.width;) {
    if (offScreen(strip, x)) {
      const int run = gRandom->upTo(kLongestRun);
      // With miny 200 and maxy 500 this gives 201 to 500. Equal or reversed limits still work:
      // draw then returns 1, and the run lies one unit below miny.
      const float y = least + static_cast<float>(draw(most - least));
      for (int k = 1; k <= run; ++k) {
        auto& item = buildItem<AnimationItem>(strip.layer->pDisplayGroup, coin, pResourcesPath);
        item.pId = "coin";
        item.pDisplayGroup.setPosition({x, y});
        auto& placed = *pCoins.emplace_back(std::make_unique<Coin>(Coin{.item = item}));
        // Coin k of a run starts to spin after k times 300 ms, so the turn passes along the row.
        // The handle is checked because the coin may be gone by then.
        placed.spin = pPlayScope.after(kCoinSpinDelay * k, [handle = Handle(item)] {
          if (handle) handle->startAnimation("idle");
        });
        const float width = item.pDisplayGroup.size().x;
        x += (width > 0 ? width : kCoinWidth) + kCoinGap;
      }
    }
    x += static_cast<float>(gRandom->upTo(kCoinStep));
  }
}

// Walks from one obstacle's place to the next. A place in view gets no picture but still counts as
// a step, so the spacing does not depend on what was visible.
void PlatformRunner::createObstacles(Strip& strip, float from) {
  const XmlNode& obstacles = *pItemXML->child("obstacles");
  const auto kinds = obstacles.children("obstacle");
  const auto line = static_cast<float>(readClamped(obstacles, "top", 0, -kFarthest, kFarthest));
  float x = from;
  while (x < strip.width) {
    if (offScreen(strip, x)) {
      const XmlNode& kind = *gRandom->pick(kinds);
      auto& picture = strip.layer->pDisplayGroup.add<Image>(
          pResourcesPath + kind.value().value_or(""),
          Vec2{static_cast<float>(readClamped(kind, "width", 1, 1, kFarthest)),
               static_cast<float>(readClamped(kind, "height", 1, 1, kFarthest))});
      // Anchored at the bottom middle, so it stands on the line whatever its height, and shrinks
      // towards the ground when squashed. landOn works out its top from this.
      picture.anchor = {0.5f, 1};
      picture.setPosition({x, line});
      pObstacles.push_back({picture});
    }
    x += kObstacleGap + static_cast<float>(gRandom->upTo(kObstacleStep));
  }
  // In a strip 2000 wide, a walk that ends at x 2300 leaves 300, and the next strip's first place
  // is at 300.
  strip.obstaclesBeyond = x - strip.width;
}

void PlatformRunner::setUpLevel(const XmlNode& level) {
  pCurrentLevelXML = &level;
  pSpeed = readNumber(level, "speed", 0, 0, kFastest);
  pScoreTarget = readClamped(level, "completedscore", 1, 1, kMostPoints);
  // A level that begins during a hit's pause leaves the end of the pause to the hit.
  pPlayScope.after(kLevelStill, [this] {
    if (!pHitPause) pActive = true;
  });
  blink(pPlayer->pDisplayGroup, true);
}

void PlatformRunner::onDestroy() {
  ArcadeGame::onDestroy();
  gAudio->stopAll();
}

void PlatformRunner::stopPlay() {
  pActive = false;
  pHitPause = false;
}

bool PlatformRunner::onPlayerTouch(const Touch& touch) {
  if (!touch.began()) return true;
  // One jump at a time: a second tap in the air does nothing. Riding down a squashed obstacle
  // counts as being in the air too.
  if (finished() || !pActive || pJumping || !pCurrentLevelXML) return true;
  pJumping = true;
  // Negative because y grows downwards.
  pSpeedY = -readNumber(*pCurrentLevelXML, "jumpforce", 0, 0, kHighestJump);
  pGravity = readNumber(*pCurrentLevelXML, "gravity", 1, kLeastGravity, kMostGravity);
  playSound("jump");
  return true;
}

// The order matters: strips, wrapping and runner move first, so that coins and obstacles are
// tested where they now stand. Obstacles come last because a hit stops the run.
void PlatformRunner::onEnterFrame() {
  if (finished() || !pActive) return;
  for (Strip& strip : pScenarios) strip.layer->pDisplayGroup.x -= pSpeed;
  wrapStrips();
  moveRunner();
  collectCoins();
  meetObstacles();
}

void PlatformRunner::wrapStrips() {
  for (std::size_t i = 0; i < pScenarios.size(); ++i) {
    Strip& strip = pScenarios[i];
    const Strip& other = pScenarios[1 - i];
    Group& group = strip.layer->pDisplayGroup;
    // The strip's right end is what counts, so it moves only when all of it has passed.
    if (group.x + strip.width >= kWrapX) continue;
    group.x = other.layer->pDisplayGroup.x + other.width;
    createCoins(strip);
    // Each strip's walk of obstacles begins at 0, so one would stand at its very start, however
    // near the last of the strip ahead: too close to jump both. The walk goes on instead.
    createObstacles(strip, other.obstaclesBeyond);
    return;
  }
}

// Adds the speed to the height and then gravity to the speed. With a jumpforce of 20 and a gravity
// of 1 she rises 20, 19, 18 and so on, 210 units in all, and is back on the ground in the 41st
// frame.
void PlatformRunner::moveRunner() {
  if (!pJumping) return;
  Group& runner = pPlayer->pDisplayGroup;
  runner.y += pSpeedY;
  if (runner.y >= pStandingY) {
    runner.y = pStandingY;
    pJumping = false;
  }
  pSpeedY += pGravity;
}

void PlatformRunner::collectCoins() {
  // From the last to the first, because destroyCoin erases the entry and shifts those behind it.
  for (std::size_t i = pCoins.size(); i-- > 0;) {
    Coin& coin = *pCoins[i];
    // A coin on its way to the score goes only once it has arrived, wherever the score is.
    const bool gone =
        !coin.item || (!coin.touched && coin.item->pDisplayGroup.contentPosition().x < kGoneX);
    if (gone || coin.mustDie) {
      destroyCoin(i);
    } else if (!coin.touched &&
               objectsOverlap(&coin.item->pDisplayGroup, &pPlayer->pDisplayGroup)) {
      collect(coin);
    }
  }
}

// Takes the coin out of its strip, which would otherwise drag it along with the scrolling, and
// sends it to the score. The tween's end keeps a reference to the coin, which holds because pCoins
// stores pointers: the vector may grow or shrink without moving the coin itself.
void PlatformRunner::collect(Coin& coin) {
  coin.touched = true;
  playSound("coin");
  Group& group = coin.item->pDisplayGroup;
  // Read before the coin changes its parent, so that it can be put back at the same place on the
  // screen.
  const Vec2 onScreen = group.contentPosition();
  pGameGroup.insert(group);
  group.setPosition(pGameGroup.contentToLocal(onScreen));
  coin.spin.cancel();
  coin.item->startAnimation("paused");
  pPlayScope.tween(
      group,
      {.position = scoreGroup().position(), .time = kCoinFlight, .onComplete = [this, &coin] {
         addScore();
         // Only marked here; collectCoins removes it in the next frame that is played.
         coin.mustDie = true;
       }});
}

void PlatformRunner::meetObstacles() {
  for (std::size_t i = pObstacles.size(); i-- > 0;) {
    Obstacle& obstacle = pObstacles[i];
    if (!obstacle.picture || obstacle.picture->contentPosition().x < kGoneX) {
      destroyObstacle(i);
      continue;
    }
    if (obstacle.hit) continue;
    const Overlap overlap = objectsOverlap(&pPlayer->pDisplayGroup, obstacle.picture.get());
    // Contact along Y is a landing and is handled even for an obstacle already squashed or a
    // runner who is immune, so that it goes on carrying her. Other contact hurts only if neither
    // is the case.
    if (overlap && overlap.axis == Overlap::Axis::Y) {
      landOn(obstacle);
    } else if (!obstacle.touched && !pInmortal && overlap) {
      runInto(obstacle);
    }
  }
}

void PlatformRunner::landOn(Obstacle& obstacle) {
  Image& picture = *obstacle.picture;
  if (!obstacle.touched) {
    playSound("squash");
    pPlayScope.tween(picture, {.yScale = kFlat, .time = kSquashTime});
  }
  obstacle.touched = true;
  // The top sinks as the tween shrinks the picture. Standing on y 600, with a height of 80 at
  // scale 0.5, it is at 560; with a half height of 50 she is set to y 510, and never lower than
  // her standing height.
  const float top = picture.y - picture.size().y * picture.yScale;
  Group& runner = pPlayer->pDisplayGroup;
  runner.y = std::min(top - pPlayerHalfHeight, pStandingY);
  // She rides it down, and falls on from where she is if it goes from under her first.
  if (runner.y < pStandingY) {
    pJumping = true;
    pSpeedY = 0;
  }
}

// The hit flag keeps meetObstacles from testing this obstacle again while it blinks. Once the
// blinking has removed the picture, the empty handle makes meetObstacles drop the entry.
void PlatformRunner::runInto(Obstacle& obstacle) {
  pActive = false;
  obstacle.hit = true;
  if (!removeLive()) return;
  blink(pPlayer->pDisplayGroup, false);
  blink(*obstacle.picture, false, [picture = obstacle.picture] {
    if (picture) picture->remove();
  });
  gSoundManager->stopMusic();
  playSound("impact");
  // After the last life no resume is scheduled, so pActive stays false and the park stands still.
  if (finished()) {
    if (level() == 1) report(GameEvent::Wrong);
    return;
  }
  pHitPause = true;
  pPlayScope.after(kHitPause, [this] { resume(); });
}

void PlatformRunner::resume() {
  pHitPause = false;
  pActive = true;
  blink(pPlayer->pDisplayGroup, true);
  gSoundManager->playMusic("gamemusic");
}

void PlatformRunner::blink(DisplayObject& object, bool immune, Callback onEnd) {
  // An earlier blink would go on changing alpha alongside this one, and its fading could leave the
  // object half transparent, hence the reset to 1 as well.
  object.cancelTweens();
  object.alpha = 1;
  if (immune) pInmortal = true;
  pPlayScope.tween(object, {.alpha = 0,
                            .time = kBlinkTime,
                            .iterations = kBlinks,
                            .onComplete = [this, &object, immune, onEnd = std::move(onEnd)] {
                              object.alpha = 1;
                              if (immune) pInmortal = false;
                              if (onEnd) onEnd();
                            }});
}

// Erasing shifts the later entries, so a caller that removes several must go from the highest
// index down.
void PlatformRunner::destroyCoin(std::size_t number) {
  Coin& coin = *pCoins[number];
  coin.spin.cancel();
  if (coin.item) coin.item->pDisplayGroup.remove();
  pCoins.erase(pCoins.begin() + static_cast<std::ptrdiff_t>(number));
}

void PlatformRunner::destroyObstacle(std::size_t number) {
  if (Image* picture = pObstacles[number].picture.get()) picture->remove();
  pObstacles.erase(pObstacles.begin() + static_cast<std::ptrdiff_t>(number));
}
