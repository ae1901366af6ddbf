/*
 * Keeps a list of flying things, pObjects, fed by a timer and emptied by strikes, falls and
 * flights off the screen. play resets the state and enters the first wave through nextIteration;
 * from there giveNextPieceGroup calls itself again after a drawn delay and throws a new group only
 * when the list is empty. A strike goes from onObjectTap to tapItemActions, which scores and may
 * start the next wave; a completed fall goes to targetMissed, which may take a life. A struck bomb
 * or the last lost life leads to gameOver, whose pGameFinished stops strikes and new groups.
 */
#include "core/booksystem/scenegames/arcade/tapmovingobjects.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/booksystem/scenegames/framework/dealing.h"
#include "core/booksystem/sceneitems/simpletextitem.h"
#include "core/buttons.h"
#include "core/designarea.h"
#include "platform/audio/audio.h"
#include "platform/display/emitter.h"
#include "platform/display/line.h"
#include "platform/input/input.h"
#include "platform/system/random.h"
#include "util/easing.h"

namespace {

constexpr int kLives = 5;
constexpr Vec2 kLifeIconSize{40, 40};
/// The first life from the score, and the next from the one before.
constexpr Vec2 kFirstLife{-91, 55};
constexpr float kLifeSpacing = 45;
constexpr float kPointsRise = 200;
constexpr Vec2 kLostLifeSize{85, 85};
/// Things thrown up fall back to here, below the screen.
constexpr float kFallenY = 1020;
/// A thing thrown straight that never leaves the screen is taken away after this long, so that
/// it cannot hold back the next group.
constexpr Milliseconds kLongestFlight = 20'000;
constexpr std::size_t kTrailPoints = 5;
constexpr float kTrailWidth = 15;
constexpr Color kTrailColor{0.35f, 0.64f, 0.9f, 0.85f};
/// A finger must travel this far for a swish to be heard.
constexpr float kSwishDistance = 20;
constexpr Milliseconds kSwishQuiet = 100;
/// Keeps absurd ranges within the numbers that can be drawn.
constexpr float kWidestRange = 1e6f;
/// Keeps a slow speed factor from stopping the game.
constexpr float kSlowestFactor = 0.1f;

/// The first `count` numbers of a comma-separated attribute, 0 for those missing.
std::vector<float> numbers(const XmlNode& xml, std::string_view name, std::size_t count) {
  auto result = xml.numberList(name);
  result.resize(count, 0);
  return result;
}

/// From `least`, plus a number from 1 to the difference when there is one.
float drawFrom(float least, float most) {
  // An empty or reversed range gives least itself. Otherwise least is never drawn: 100 to 300 has
  // a span of 200 and gives 101 to 300.
  if (!(least < most)) return least;
  const float span = std::min(most - least, kWidestRange);
  return least + static_cast<float>(gRandom->upTo(std::max(1, static_cast<int>(span))));
}

}  // namespace

TapMovingObjects::TapMovingObjects()
    : Game({.start = Start::NoLevel,
            .area = kFullArea,
            .needs = {"score", "objects/item/creationbox", "objects/item/speed", "floatingpoints",
                      "gameovertext"}}) {}

void TapMovingObjects::buildGame(const XmlNode& item) {
  for (const int n : {1, 2, 3})
    pSlashSounds.push_back(loadSound(pResourcesPath + fmt::format("sound/slash{}.mp3", n)));
  pXMLObjects = item.listed("objects", "item");

  if (XmlNode* bar = item.child("progressbar")) {
    pStartX = bar->number("startx", 0);
    pEndX = bar->number("endx", 0);
    pProgressBar = pGameGroup.add<Image>(pResourcesPath + bar->value().value_or(""), bar->size(),
                                         Vec2{pStartX, bar->number("starty", 0)});
  }

  XmlNode& score = *item.child("score");
  const Rect visible = visibleDesignArea();
  pScore = addLabel(pGameGroup, score, "0",
                    {visible.right - score.number("fromdeviceright", 0),
                     visible.top + score.number("fromdevicetop", 0)});
  // Outside the game group, so the mask set on that group below does not cut off the trail or the
  // closing text.
  pFront = pDisplayGroup.add<Group>();

  pScope.everyFrame([this] { onEnterFrame(); });
  pScope.listen(gInput->touches(), [this](const Touch& touch) { return drawSlashLine(touch); });

  if (const auto mask = item.childValue("mask")) {
    pGameGroup.setMask(pResourcesPath + *mask);
    if (pGameGroup.mask) pGameGroup.mask->position = kFullArea.center();
  }
}

void TapMovingObjects::play() {
  pTotalScore = 0;
  pScore->changeText("0");
  // The pictures carry tweens and touch listeners that refer to these records, so they are removed
  // before the records are freed.
  for (auto& object : pObjects) {
    if (object->image) object->image->remove();
  }
  pObjects.clear();
  if (pGameOverText) {
    pGameOverText->cancelTweens();
    pGameOverText->visible = false;
  }

  pLives.draw(pGameGroup, pResourcesPath + "snowgame/snowball.png", kLifeIconSize,
              pScore->pDisplayGroup.position() + kFirstLife, kLifeSpacing, kLives);
  pWave = 0;
  nextIteration();
}

void TapMovingObjects::nextIteration() {
  // With three puzzles the waves run 1, 2, 3, 3 and so on. Things still in the air are kept, and
  // strikes on them count toward the new wave.
  pWave = std::min(pWave + 1, pPuzzles.size());
  pGameFinished = false;
  pNumItems = 0;
  pNumItemsToComplete =
      readClamped(*pPuzzles[pWave - 1], "numitemstocomplete", 10, 1, kLargestNumber);
  if (pProgressBar) {
    pProgressBar->cancelTweens();
    pProgressBar->x = pStartX;
    pDeltaOnTap = (pEndX - pStartX) / static_cast<float>(pNumItemsToComplete);
  }
  pTimer.cancel();
  giveNextPieceGroup();
}

void TapMovingObjects::giveNextPieceGroup() {
  const XmlNode& wave = *pPuzzles[pWave - 1];
  const int shortest = readClamped(wave, "mincreationdelay", 1, 1, kLongestShowing);
  const int longest = readClamped(wave, "maxcreationdelay", 1, 1, kLongestShowing);
  // The next call is arranged before the test below, so the chain goes on while things are still
  // in the air, and a later call finds the list empty.
  pTimer = pPlayScope.after(drawFrom(static_cast<float>(shortest), static_cast<float>(longest)),
                            [this] { giveNextPieceGroup(); });
  if (pGameFinished || !pObjects.empty()) return;

  const int least = readClamped(wave, "groupminitems", 1, 1, kMostThings);
  const int most = readClamped(wave, "groupmaxitems", 1, 1, kMostThings);
  // upTo counts from 1, hence the - 1: for 2 to 4 things, upTo(3) gives 1 to 3 and count becomes 2
  // to 4.
  const int count = most > least ? least + gRandom->upTo(most - least + 1) - 1 : least;
  int bombs = 0;
  for (int i = 0; i < count; ++i) {
    const auto bomb = createPiece(bombs < 2);
    if (!bomb) break;
    if (*bomb) ++bombs;
  }
  playSound("throw");
}

std::optional<bool> TapMovingObjects::createPiece(bool bombAllowed) {
  std::vector<XmlNode*> kinds = pXMLObjects;
  // Drawing again until it is no bomb comes to the same as drawing from the others, and cannot
  // go on for ever when the list holds only bombs.
  if (!bombAllowed)
    std::erase_if(kinds, [](const XmlNode* kind) { return kind->number("value", 10) < 0; });
  if (kinds.empty()) return std::nullopt;
  const XmlNode& kind = *gRandom->pick(kinds);
  const XmlNode& wave = *pPuzzles[pWave - 1];
  const float factor = std::max(wave.number("speedfactor", 1), kSlowestFactor);

  const auto box = numbers(kind, "creationbox", 4);
  const auto speed = numbers(kind, "speed", 4);
  // creationbox is read as least x, least y, most x, most y, whereas speed below pairs its numbers
  // by axis: least x, most x, least y, most y. A speed of 2,6,-10,-4 gives 3 to 6 across and -9 to
  // -4 down, times the factor.
  Image& image = pGameGroup.add<Image>(pResourcesPath + kind.value().value_or(""), kind.size(),
                                       Vec2{drawFrom(box[0], box[2]), drawFrom(box[1], box[3])});
  // Held by pointer so that the address stays the same when pObjects grows or shrinks: the
  // callbacks below capture a reference to the record.
  auto& object = *pObjects.emplace_back(std::make_unique<Object>(
      Object{.image = image,
             .pSpeedX = drawFrom(speed[0], speed[1]) * factor,
             .pSpeedY = drawFrom(speed[2], speed[3]) * factor,
             .pPoints = readClamped(kind, "value", 10, -kLargestNumber, kLargestNumber),
             .thrownAt = gClock->now()}));

  // A thing with gravity has its height driven by tweens, hence the zero vertical speed, while
  // onEnterFrame still moves it sideways. Rise and fall take the same time: a draw of 900 at
  // factor 2 gives 450 ms up and 450 ms down, and the spin lasts all 900.
  if (kind.attribute("gravity")) {
    const auto rise = numbers(kind, "gravity", 2);
    const Milliseconds time =
        std::clamp(drawFrom(rise[0], rise[1]) / factor, 1.f, static_cast<float>(kLongestShowing));
    object.pSpeedY = 0;
    object.pGravityTime = time;
    const float turn = 360 + static_cast<float>(gRandom->upTo(1000));
    Scope& scope = image.scope();
    scope.tween(image, {.rotation = object.pSpeedX < 0 ? -turn : turn, .time = 2 * time});
    scope.tween(
        image,
        {.y = static_cast<float>(gRandom->between(300, 600)), .time = time, .easing = easeOut});
    scope.tween(image, {.y = kFallenY,
                        .time = time,
                        .delay = time,
                        .easing = easeIn,
                        .onComplete = [this, &object] { targetMissed(object); }});
  }
  image.scope().listen(image.touches(),
                       [this, &object](const Touch& touch) { return onObjectTap(touch, object); });
  return object.bomb();
}

void TapMovingObjects::onEnterFrame() {
  if (pGameFinished) return;
  std::vector<Object*> gone;
  for (auto& object : pObjects) {
    if (!object->image) continue;
    object->image->x += object->pSpeedX;
    object->image->y += object->pSpeedY;
    // Collected first, because destroyObject erases from the list this loop walks. Things with
    // gravity are left out, as the end of their fall calls targetMissed.
    if (!object->pGravityTime && pastItsEnd(*object)) gone.push_back(object.get());
  }
  for (Object* object : gone) destroyObject(*object);
}

// Only the edge a thing is heading for counts, so one created outside the opposite edge can still
// fly in. reach is half the longer side: a picture 100 by 60 moving right is gone once its centre
// is more than 50 past the right edge.
bool TapMovingObjects::pastItsEnd(const Object& object) const {
  const Image& image = *object.image;
  const Rect visible = visibleDesignArea();
  const float reach = std::max(image.width, image.height) / 2;
  return (object.pSpeedX > 0 && image.x - reach > visible.right) ||
         (object.pSpeedX < 0 && image.x + reach < visible.left) ||
         (object.pSpeedY > 0 && image.y - reach > visible.bottom) ||
         (object.pSpeedY < 0 && image.y + reach < visible.top) ||
         gClock->now() - object.thrownAt > kLongestFlight;
}

bool TapMovingObjects::onObjectTap(const Touch& /*touch*/, Object& object) {
  // Whatever the phase, so that a finger sliding onto a thing strikes it; never consumed, so the
  // things below and the trail see the touch too.
  if (!pGameFinished) tapItemActions(object);
  return false;
}

void TapMovingObjects::tapItemActions(Object& object) {
  const Vec2 at = object.image->position();
  if (object.bomb()) {
    burst("resource/particles/explosion.json", at);
    playSound("bomb");
    destroyObject(object);
    return gameOver();
  }
  floatPoints(fmt::format("+{}", object.pPoints), at, kPointsRise);
  burst("resource/particles/snowexplosion.json", at);
  ++pNumItems;
  pTotalScore += object.pPoints;
  pScore->changeText(std::to_string(pTotalScore));
  // Remembered here because nextIteration sets pNumItems back to 0 and resets the bar, which must
  // then not slide on. The struck thing is still in pObjects at that moment, so the call only
  // arranges the next group and throws none yet.
  const bool waveDone = pNumItems >= pNumItemsToComplete;
  if (waveDone) {
    pDisplayGroup.dispatch({game_events::kRoundSolved});
    nextIteration();
  } else {
    report(GameEvent::Right);
  }
  playSound("gameok");
  Group& score = pScore->pDisplayGroup;
  score.cancelTweens();
  springFrom(pScope, score, 0.1f, 700);
  if (!waveDone && pProgressBar) {
    // Toward the place of this many strikes, not one step from where it stands: strikes that
    // come faster than the slide would otherwise leave it short.
    pProgressBar->cancelTweens();
    pScope.tween(*pProgressBar, {.x = pStartX + pDeltaOnTap * static_cast<float>(pNumItems),
                                 .time = 300,
                                 .easing = easeInOut});
  }
  destroyObject(object);
}

void TapMovingObjects::targetMissed(Object& object) {
  // After the end the thing stays where its fall ended, until the next start.
  if (pGameFinished) return;
  // A bomb or a thing worth 0 falls without costing a life.
  if (object.pPoints > 0) {
    if (Image* icon = pLives.lose()) {
      icon->visible = false;
      burst("resource/particles/snowexplosion.json", icon->position(), 0.5f);
    }
    Image& lost =
        pGameGroup.add<Image>(pResourcesPath + "tapmovingobjects/snowballfail.png", kLostLifeSize,
                              Vec2{object.image->x, visibleDesignArea().bottom - 40});
    lost.alpha = 0;
    lost.scope().tween(lost, {.alpha = 1, .time = 300, .easing = easeOut});
    // Both tweens start now: the picture is fully shown at 300 ms, begins to fade at 1800 and is
    // removed at 2100.
    lost.scope().tween(
        lost, {.alpha = 0, .time = 300, .delay = 1800, .easing = easeOut, .onComplete = [&lost] {
                 lost.remove();
               }});
    playSound("gamewrong");
  }
  destroyObject(object);
  if (pLives.left() == 0) gameOver();
}

void TapMovingObjects::gameOver() {
  pGameFinished = true;
  pTimer.cancel();
  if (!pGameOverText) {
    pGameOverText =
        buildItem<SimpleTextItem>(*pFront, *pItemXML->child("gameovertext"), pResourcesPath)
            .pDisplayGroup;
  }
  Group& text = *pGameOverText;
  text.toFront();
  text.visible = true;
  text.alpha = 1;
  text.setScale(0.0001f);
  // In the play scope, so that a new start stops the report of the old game.
  pPlayScope.tween(text, {.scale = 1, .time = 2000, .easing = easeOut});
  // The fade waits for the growth to end; the report follows 2000 + 300 + 500 = 2800 ms after the
  // end of the game. pTimer is free for this, since the group timer was cancelled above.
  pPlayScope.tween(
      text, {.alpha = 0, .time = 300, .delay = 2000, .easing = easeOut, .onComplete = [this] {
               pTimer = pPlayScope.after(500, [this] { endGame(); });
             }});
}

void TapMovingObjects::endGame() { reportCompleted(pTotalScore); }

// Frees the record, so a reference passed in is dead on return; callers do this last or copy what
// they need beforehand.
void TapMovingObjects::destroyObject(Object& object) {
  if (object.image) object.image->remove();
  std::erase_if(pObjects, [&](const auto& held) { return held.get() == &object; });
}

// pEndPoints holds up to five points, the newest first. Each touch adds a line from every kept
// point to the new one, so up to five lines meet at the finger, and each thins and fades within
// 250 ms. Returns false so that things under the finger get the touch as well.
bool TapMovingObjects::drawSlashLine(const Touch& touch) {
  const Vec2 point = pFront->contentToLocal(touch.position);
  if (!pEndPoints.empty() && distance(point, pEndPoints.front()) > kSwishDistance &&
      pSlashSoundEnabled) {
    gAudio->play(pSlashSounds[static_cast<std::size_t>(gRandom->upTo(3) - 1)]);
    pSlashSoundEnabled = false;
    pScope.after(kSwishQuiet, [this] { pSlashSoundEnabled = true; });
  }
  pEndPoints.insert(pEndPoints.begin(), point);
  if (pEndPoints.size() > kTrailPoints) pEndPoints.pop_back();
  for (const Vec2 from : pEndPoints) {
    Line& line = pFront->add<Line>(std::vector{from, point}, kTrailWidth, kTrailColor);
    line.scope().tween(line,
                       {.alpha = 0, .also = {{&line.width, 0}}, .time = 250, .onComplete = [&line] {
                          line.remove();
                        }});
  }
  // Otherwise the next sweep would be joined to this one by a line.
  if (touch.over()) pEndPoints.clear();
  return false;
}

void TapMovingObjects::burst(const char* description, Vec2 at, float scale) {
  auto known = pBursts.find(description);
  if (known == pBursts.end())
    known = pBursts.emplace(description, EmitterDescription::load(Path(description))).first;
  // A copy, so that the scale of one burst does not alter the stored description for later ones.
  EmitterDescription thrown = known->second;
  thrown.area = thrown.area * scale;
  thrown.speed = {thrown.speed.least * scale, thrown.speed.most * scale};
  thrown.startSize = {thrown.startSize.least * scale, thrown.startSize.most * scale};
  thrown.endSize = {thrown.endSize.least * scale, thrown.endSize.most * scale};
  pGameGroup.add<Emitter>(std::move(thrown), at);
}
