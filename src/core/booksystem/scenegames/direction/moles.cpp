/*
 * Runs an arcade board on which moles go round a cycle driven by timers and by the ends of their
 * animations. A mole drops onto a free hole, waits idle, comes out, and then is either hit, which
 * scores and starts a new wait, or takes an egg, which costs a life and sends it to a newly drawn
 * hole. Levels set the waits, the number of moles and the score to reach. Timers and listeners
 * refer to the Mole objects, so stopping and clearing cancel the timers first.
 */
#include "core/booksystem/scenegames/direction/moles.h"

#include <algorithm>

#include "core/booksystem/scenegames/framework/dealing.h"
#include "core/booksystem/sceneitems/animationitem.h"
#include "core/booksystem/soundmanager.h"
#include "platform/display/sprite.h"
#include "platform/system/random.h"
#include "util/easing.h"
#include "util/tablehelper.h"
#include "util/xmlnode.h"

namespace {

/// A mole stands this far left of its hole's point, so that the hole's point is its hand.
constexpr float kHoleOffset = 70;
/// Moles fall from above the board.
constexpr float kSkyY = -200;
constexpr Milliseconds kDropTime = 1000;
constexpr int kMostPoints = 1000;

}  // namespace

Moles::Moles()
    : ArcadeGame({.levelUpFirst = false,
                  .gameOverDelay = 2000,
                  .gameOver = {.voice = 4000, .restart = 7000}},
                 {.needs = {"positions/position", "mole", "levels/level/minattacktime",
                            "levels/level/maxattacktime", "levels/level/minexposedtime",
                            "levels/level/maxexposedtime", "levels/level/maxmoles",
                            "levels/level/molestocomplete"},
                  .completion = {.hasLevels = false, .hasSticker = false},
                  .module = "moles"}) {}

void Moles::buildBoard(const XmlNode& item) {
  for (const XmlNode* position : item.child("positions")->children("position"))
    pPositions.push_back({position->position()});
  // Unseen, it holds the moles' sheets between games, which would otherwise be read and decoded
  // again at every new game.
  buildItem<AnimationItem>(pGameGroup, *item.child("mole"), pResourcesPath).pDisplayGroup.visible =
      false;
}

void Moles::clearBoard() {
  // Timers are cancelled before the moles are destroyed, since their callbacks hold references to
  // them. The holes themselves stay for the next game and are just marked free.
  for (auto& mole : pMoles) {
    mole->timer.cancel();
    if (mole->item) mole->item->pDisplayGroup.remove();
  }
  pMoles.clear();
  for (Hole& hole : pPositions) hole.free = true;
}

void Moles::setUpLevel(const XmlNode& level) {
  pAttack = {readTime(level, "minattacktime"), readTime(level, "maxattacktime")};
  pExposed = {readTime(level, "minexposedtime"), readTime(level, "maxexposedtime")};
  // The number of moles is capped at the number of holes. A mole books one hole at a time, so
  // while the loop below runs a hole is free; without the cap addMole() could add nothing and the
  // loop would not end.
  pMaxMoles = readClamped(level, "maxmoles", 1, 0, static_cast<int>(pPositions.size()));
  // Targets add up, because the score runs on: after a target of 5, a level that asks for 8 moles
  // raises it to 13.
  pScoreTarget += readClamped(level, "molestocomplete", 1, 1, kMostPoints);
  while (pMoles.size() < pMaxMoles) addMole();
}

void Moles::addMole() {
  Hole* hole = giveFreePosition();
  if (!hole) return;
  XmlNode& description = *pItemXML->child("mole");
  auto& item = buildItem<AnimationItem>(pGameGroup, description, pResourcesPath);
  item.pId = "mole";
  // Moles are held by pointer so that the references caught by the callbacks stay valid when the
  // vector grows.
  auto& mole = *pMoles.emplace_back(std::make_unique<Mole>(Mole{.item = item}));
  pPlayScope.listen(item.pDisplayGroup.touches(),
                    [this, &mole](const Touch& touch) { return onMoleTouch(touch, mole); });
  if (item.pMainSprite) {
    pPlayScope.listen(item.pMainSprite->ended(),
                      [this, &mole](const std::string& name) { spriteEvent(mole, name); });
  }
  // The random delay keeps moles added together from falling in step. Here the wait for coming out
  // runs alongside the fall, while a mole changing holes starts it on landing.
  dropOnto(mole, *hole, gRandom->upTo(1000));
  item.startAnimation("idle");
  activateMole(mole);
}

void Moles::dropOnto(Mole& mole, Hole& hole, Milliseconds delay, Callback onLanded) {
  // The hole is booked before the fall begins, so no other mole is given it meanwhile.
  hole.free = false;
  mole.hole = &hole;
  Group& group = mole.item->pDisplayGroup;
  group.setPosition({hole.place.x - kHoleOffset, kSkyY});
  pPlayScope.tween(group, {.y = hole.place.y,
                           .time = kDropTime,
                           .delay = delay,
                           .easing = easeOutBounce,
                           .onComplete = std::move(onLanded)});
}

void Moles::activateMole(Mole& mole) {
  if (finished()) return;
  mole.timer.cancel();
  mole.timer = pPlayScope.after(drawAbove(pAttack.least, pAttack.most), [&mole] {
    if (mole.item) mole.item->startAnimation("coming");
  });
}

void Moles::spriteEvent(Mole& mole, const std::string& sequence) {
  if (finished() || !mole.item) return;
  if (sequence == "coming") {
    mole.exposed = true;
    // This timer is the child's time to react, and a tap cancels it. When it runs out, exposed
    // falls first, so a late tap no longer scores.
    mole.timer = pPlayScope.after(drawAbove(pExposed.least, pExposed.most), [this, &mole] {
      mole.exposed = false;
      mole.item->startAnimation("takeegg");
      playSound("takeegg");
      removeLive();
      report(GameEvent::Wrong);
    });
  } else if (sequence == "takeegg") {
    mole.item->startAnimation("idle");
    // The old hole is freed before a new one is drawn, so the mole may get the same one again and
    // finds a place even when the others are taken.
    mole.hole->free = true;
    Hole* hole = giveFreePosition();
    if (!hole) return;
    dropOnto(mole, *hole, 2000 + gRandom->upTo(3000), [this, &mole] { activateMole(mole); });
  } else if (sequence == "hit") {
    mole.item->startAnimation("idle");
    activateMole(mole);
  }
}

bool Moles::onMoleTouch(const Touch& touch, Mole& mole) {
  if (finished()) return true;
  gSoundManager->stopVoiceOff();
  // Clearing exposed below makes one appearance worth one point at most, however often it is
  // tapped.
  if (!touch.began() || !mole.exposed) return true;
  mole.timer.cancel();
  mole.exposed = false;
  mole.item->startAnimation("hit");
  playSound("hit");
  addScore();
  return true;
}

Moles::Hole* Moles::giveFreePosition() {
  if (pPositions.empty()) return nullptr;
  // Walks the holes in random order and takes the first free one, so the choice varies without
  // drawing again on a taken hole.
  for (const int i : th->unsortedTable(static_cast<int>(pPositions.size()))) {
    if (pPositions[i].free) return &pPositions[i];
  }
  return nullptr;
}

void Moles::stopPlay() {
  for (auto& mole : pMoles) {
    mole->timer.cancel();
    if (mole->item) mole->item->pDisplayGroup.cancelTweens();
  }
}
