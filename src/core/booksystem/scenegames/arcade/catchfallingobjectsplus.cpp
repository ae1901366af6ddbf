/*
 * Runs a catch game whose bucket changes kind: setUpBucket swaps in the next bucket and stores its
 * id, which chooseBall uses to favour matching balls and onBallInBucket to decide whether a catch
 * scores. Reaching the goal pauses physics and empties the field, and onLevelSetUp sets physics
 * going again. The handlers share the base class's list of balls, which can be emptied in the
 * middle of a catch.
 */
#include "core/booksystem/scenegames/arcade/catchfallingobjectsplus.h"

#include <fmt/format.h>

#include "core/booksystem/scenegames/framework/playcurtain.h"
#include "core/booksystem/soundmanager.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/system/random.h"
#include "util/globalfunctions.h"
#include "util/tablehelper.h"
#include "util/xmlnode.h"

namespace {

constexpr Milliseconds kFirstLevelDelay = 1000;
constexpr Milliseconds kGameOverHold = 5000;
/// A ball leans to the bucket's kind when a draw from 1 to 100 is below this.
constexpr int kLean = 30;
constexpr const char* kWrongStars = "resource/particles/wrongstars.json";

}  // namespace

// With L = 1 the obstacle threshold is min(10 + 5, 30) = 15, so draws of 1 to 14 fill a cell; from
// L = 4 it stays at 30.
CatchFallingObjectsPlus::CatchFallingObjectsPlus()
    : CatchFallingObjects({.leftWall = 210,
                           .leftWallWidth = 10,
                           .rightWall = 1302,
                           .bucketLeft = 250,
                           .bucketRight = 1300,
                           .bucketStart = 700,
                           .goalBase = 300,
                           .obstacleBase = 10,
                           .obstacleMost = 30,
                           .hintScale = 0.5f,
                           .hintOffset = 490,
                           .fixedBucket = false,
                           .labelInsideBar = true,
                           .burst = kWrongStars,
                           .burstSound = ""},
                          {.needs = {"buckets/item", "message", "playbutton"},
                           .completion = {.hasLevels = false, .hasSticker = false}}) {}

void CatchFallingObjectsPlus::buildGame(const XmlNode& item) {
  pXMLBuckets = th->unsortTable(item.child("buckets")->children("item"));
  pIndex = 0;
  CatchFallingObjects::buildGame(item);
  pMessage.emplace(pGameGroup, *item.child("message"), pResourcesPath);
  pCurtain = addCurtain({-6, 0});
}

void CatchFallingObjectsPlus::startPlay() {
  pCurtain->raise([this] {
    pPlayScope.after(kFirstLevelDelay, [this] {
      removeBalls();
      beginFirstLevel();
    });
  });
}

void CatchFallingObjectsPlus::setUpBucket() {
  if (pBucket) pBucket->remove();
  // Counts from 1 and wraps: with three buckets, 0 leads to 1, 2, 3 and then 1 again. The list
  // must not be empty, hence `buckets/item` among the needs.
  pIndex = pIndex % pXMLBuckets.size() + 1;
  const XmlNode& chosen = *pXMLBuckets[pIndex - 1];
  pBucket = pGameGroup.add<Image>(pResourcesPath + chosen.value().value_or(""), chosen.size());
  pBucketId = chosen.attribute("id", "");
  watchBucket();
  resetBucket();
}

const XmlNode& CatchFallingObjectsPlus::chooseBall() {
  // Draws of 1 to 29 lean to the bucket's kind; the rest, or having no bucket yet, leave the
  // choice to the base class.
  if (gRandom->upTo(100) >= kLean || !pBucket) return CatchFallingObjects::chooseBall();
  const auto types = pItemXML->child("balls")->children("ball");
  const XmlNode* walked = nullptr;
  for (const int number : th->unsortedTable(static_cast<int>(types.size()))) {
    walked = types[number];
    if (walked->attribute("id", "") == pBucketId) break;
  }
  // If no type has the bucket's id, this is the last one walked, so a ball still falls.
  return *walked;
}

void CatchFallingObjectsPlus::onBallInBucket(Ball& ball) {
  if (!pBucket) return;
  // A copy, because addPoints can reach the goal and empty the list, after which `ball` must not
  // be read.
  const Handle<Group> group = ball.group;
  // During an announcement a caught ball neither scores nor counts as wrong, but is still removed.
  if (!pAnimating) {
    const int points = ball.points;
    if (ball.id == pBucketId) {
      // The points come first: they may end the level, which clears the balls away.
      addPoints(points);
      playSound("gameok");
      floatAtBucket(fmt::format("+{}", points), std::nullopt, "resource/particles/stars.json");
    } else {
      playSound("wrong");
      floatAtBucket("Noooo!", hex2rgb("#dd0000"), kWrongStars);
    }
  }
  if (group) destroyBall(*group, false);
}

void CatchFallingObjectsPlus::onGoal() {
  gPhysics->pause();
  removeBalls();
}

void CatchFallingObjectsPlus::onLevelSetUp() { gPhysics->resume(); }

void CatchFallingObjectsPlus::onClockOut() {
  stopPlay();
  showMessage(fmt::format("Game Over\nScore: {}", pTotalScore));
  gPhysics->pause();
  gSoundManager->stopMusic();
  playSound("gameover");
  removeBalls();
  gameOver(pLevel.value_or(1), pTotalScore, {.restartsMusic = false});
}

void CatchFallingObjectsPlus::removeBalls() {
  // Ends only because destroyBall takes the ball's entry off the list; an entry whose group is
  // already gone is popped here instead.
  while (!balls().empty()) {
    const Handle<Group> group = balls().back().group;
    if (group) {
      destroyBall(*group, false);
    } else {
      balls().pop_back();
    }
  }
}

void CatchFallingObjectsPlus::showMessage(const std::string& text) {
  pMessage->show(text, kGameOverHold);
}

void CatchFallingObjectsPlus::onDestroy() {
  gAudio->stopAll();
  CatchFallingObjects::onDestroy();
}
