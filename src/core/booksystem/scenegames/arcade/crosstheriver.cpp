#include "core/booksystem/scenegames/arcade/crosstheriver.h"

#include <algorithm>
#include <cmath>

#include "core/booksystem/scenegames/framework/dealing.h"
#include "core/booksystem/scenegames/instructions/draghint.h"
#include "platform/display/emitter.h"
#include "platform/display/group.h"
#include "platform/display/sprite.h"
#include "platform/input/input.h"
#include "util/xmlnode.h"

namespace {

/// The trampoline stays between these, less half its width.
constexpr float kPlatformLeft = 250;
constexpr float kPlatformRight = 1074;
/// A jumper in the water sinks this far below the ground line before it goes.
constexpr float kSinkDepth = 200;
constexpr Milliseconds kFadeTime = 150;
/// The splash is thrown wider than the drops of a puddle, for a whole child.
constexpr float kSplashScale = 1.8f;
/// The first jumper of a level waits this much longer, for the level's message.
constexpr Milliseconds kLevelPause = 2000;
/// The poses of a jumper's sheet are drawn for this pace.
constexpr double kFramesPerSecond = 12;
/// More than fit on the bank.
constexpr int kMostJumpers = 12;
constexpr int kMostPoints = 1000;
/// Beyond any speed or time that can be played.
}  // namespace

CrossTheRiver::CrossTheRiver()
    : ArcadeGame(
          {.gameOver = {.voice = 3000, .restart = 6000}},
          {.needs = {"jumpers/ground", "jumpers/creationx", "jumpers/trampoline",
                     "jumpers/leftbound", "jumpers/rightbound", "jumpers/destroyx",
                     "jumpers/jumper", "platform", "levels/level/mincreationtime",
                     "levels/level/maxcreationtime", "levels/level/maxjumpers",
                     "levels/level/minspeed", "levels/level/maxspeed", "levels/level/gravity",
                     "levels/level/jumpforce", "levels/level/jumperstocomplete"},
           .completion = {.hasLevels = false}}) {}

void CrossTheRiver::buildBoard(const XmlNode& item) {
  const XmlNode& course = *item.child("jumpers");
  pCourse = {.ground = course.number("ground", 0),
             .creationX = course.number("creationx", 0),
             .takeOff = course.number("trampoline", 0),
             .leftBound = course.number("leftbound", 0),
             .rightBound = course.number("rightbound", 0),
             .destroyX = course.number("destroyx", 0)};
  pXMLJumpers = course.children("jumper");

  const XmlNode& platform = *item.child("platform");
  pPlatformHome = platform.position();
  pPlatform = pGameGroup.add<Image>(pResourcesPath + platform.value().value_or(""), platform.size(),
                                    pPlatformHome);
  pScope.listen(pPlatform->touches(),
                [this](const Touch& touch) { return onPlatformTouch(touch); });
  // In front of the trampoline, so that they stand on it, and under the hint, score and curtain.
  pJumperLayer = pGameGroup.add<Group>();

  DragHint& hint = pGameGroup.attach<DragHint>(pPlatformHome, DragHint::Kind::Sideways);
  hint.startAnimation();
  pDragInstructions = hint;
  pScope.everyFrame([this] { onEnterFrame(); });
}

void CrossTheRiver::clearBoard() {
  releaseDrag();
  for (Jumper& jumper : pJumpers) jumper.picture.remove();
  pJumpers.clear();
  pPlatform->setPosition(pPlatformHome);
}

void CrossTheRiver::setUpLevel(const XmlNode& level) {
  pSettings = {
      .minCreationTime = readTime(level, "mincreationtime"),
      .maxCreationTime = readTime(level, "maxcreationtime"),
      .maxJumpers = static_cast<std::size_t>(readClamped(level, "maxjumpers", 1, 0, kMostJumpers)),
      .minSpeed = level.number("minspeed", 0),
      .maxSpeed = level.number("maxspeed", 0),
      .gravity = level.number("gravity", 0),
      .jumpForce = level.number("jumpforce", 0)};
  pScoreTarget = readClamped(level, "jumperstocomplete", 1, 1, kMostPoints);
  scheduleCreation(kLevelPause);
}

void CrossTheRiver::stopPlay() {
  releaseDrag();
  // The kids stay where they are until the next game, and stop walking on the spot.
  for (const Jumper& jumper : pJumpers) {
    if (auto* sprite = dynamic_cast<Sprite*>(jumper.picture.get())) sprite->pause();
  }
}

void CrossTheRiver::scheduleCreation(Milliseconds extra) {
  pCreation.cancel();
  const Milliseconds wait = drawAbove(pSettings.minCreationTime, pSettings.maxCreationTime);
  // Never at once, so that a chain of attempts cannot run away.
  pCreation = pPlayScope.after(std::max(extra + wait, 1.0), [this] { tryToCreateJumper(); });
}

void CrossTheRiver::tryToCreateJumper() {
  if (finished()) return;
  if (pJumpers.size() < pSettings.maxJumpers && !pXMLJumpers.empty()) {
    const XmlNode& xml = *pXMLJumpers[pNextJumper];
    pNextJumper = (pNextJumper + 1) % pXMLJumpers.size();
    pJumpers.push_back(
        {.picture = addJumperPicture(xml, {pCourse.creationX, pCourse.ground}),
         .speedX = pSettings.minSpeed + drawUpTo(pSettings.maxSpeed - pSettings.minSpeed)});
  }
  scheduleCreation();
}

/// A jumper with a `sheet` walks through its first `walk` frames and leaps through the `leap`
/// frames after them; one without is a still picture.
Handle<Image> CrossTheRiver::addJumperPicture(const XmlNode& jumper, Vec2 feet) {
  const Path file = pResourcesPath + jumper.value().value_or("");
  const Vec2 size = jumper.size();
  Handle<Image> picture;
  if (const auto sheetName = jumper.attribute("sheet")) {
    const auto sheet = ImageSheet::load(file, pResourcesPath + *sheetName + ".json");
    const int walk = std::max(1, jumper.integer("walk", 1));
    const int leap = std::max(1, jumper.integer("leap", 1));
    auto& sprite = pJumperLayer->add<Sprite>(
        std::vector<SpriteSequence>{{.name = "walk",
                                     .sheet = sheet,
                                     .frameCount = walk,
                                     .time = walk * 1000 / kFramesPerSecond},
                                    {.name = "leap",
                                     .sheet = sheet,
                                     .start = walk + 1,
                                     .frameCount = leap,
                                     .time = leap * 1000 / kFramesPerSecond,
                                     .loopCount = 1}});
    if (sprite.width > 0 && sprite.height > 0)
      sprite.setScale(size.x / sprite.width, size.y / sprite.height);
    sprite.setSequence("walk");
    sprite.play();
    picture = sprite;
  } else {
    picture = pJumperLayer->add<Image>(file, size);
  }
  picture->anchor = {0.5f, 1};
  picture->setPosition(feet);
  return picture;
}

void CrossTheRiver::onEnterFrame() {
  if (finished()) return;
  // From the newest to the oldest, as each may go.
  for (std::size_t i = pJumpers.size(); i-- > 0;) {
    if (!moveJumper(pJumpers[i])) pJumpers.erase(pJumpers.begin() + static_cast<long>(i));
    if (finished()) return;
  }
}

bool CrossTheRiver::moveJumper(Jumper& jumper) {
  Image* picture = jumper.picture.get();
  if (!picture) return false;
  picture->x += jumper.speedX;
  if (jumper.jumping) {
    picture->y += jumper.speedY;
    jumper.speedY += pSettings.gravity;
  } else if (picture->x > pCourse.takeOff && picture->x < pCourse.rightBound) {
    startJump(jumper);
  }

  if (jumper.drowning) {
    // Whoever sinks is out of play, wherever the current takes them.
    if (picture->y <= pCourse.ground + kSinkDepth) return true;
  } else if (picture->x > pCourse.destroyX) {
    playSound("gameok");
    addScore();
  } else {
    if (platformCollision(jumper)) {
      startJump(jumper);
    } else if (picture->y > pCourse.ground) {
      comeDown(jumper);
    }
    return true;
  }
  picture->remove();
  return false;
}

void CrossTheRiver::comeDown(Jumper& jumper) {
  Image& picture = *jumper.picture;
  if (picture.x > pCourse.leftBound && picture.x < pCourse.rightBound) return fallIn(jumper);
  // On a bank: back on the ground line, so that the next take-off is not lost.
  picture.y = pCourse.ground;
  jumper.jumping = false;
  jumper.speedY = 0;
  if (auto* sprite = dynamic_cast<Sprite*>(&picture)) {
    sprite->setSequence("walk");
    sprite->play();
  }
}

void CrossTheRiver::startJump(Jumper& jumper) {
  playSound("jump");
  if (jumper.drowning) return;
  const float force = pSettings.jumpForce;
  const float lift = drawUpTo(std::ceil(force / 3.5f));
  jumper.speedY = -(force + force / 7 - lift);
  jumper.jumping = true;
  if (auto* sprite = dynamic_cast<Sprite*>(jumper.picture.get())) {
    sprite->setSequence("leap");
    sprite->play();
  }
}

void CrossTheRiver::fallIn(Jumper& jumper) {
  Image& picture = *jumper.picture;
  pJumperLayer
      ->add<Emitter>(Path("resource/particles/watersplash.json"), Vec2{picture.x, pCourse.ground})
      .setScale(kSplashScale);
  jumper.drowning = true;
  playSound("fall");
  picture.scope().tween(picture, {.alpha = 0, .time = kFadeTime});
  removeLive();
}

bool CrossTheRiver::platformCollision(const Jumper& jumper) const {
  const Image& platform = *pPlatform;
  const Vec2 feet = jumper.picture->position();
  return std::abs(feet.x - platform.x) < platform.width / 2 &&
         std::abs(feet.y - platform.y) < platform.height / 2;
}

bool CrossTheRiver::onPlatformTouch(const Touch& touch) {
  if (finished()) return true;
  Image& platform = *pPlatform;
  const Vec2 finger = pGameGroup.contentToLocal(touch.position);
  if (touch.began()) {
    gInput->setFocus(platform, touch);
    pDrag = touch;
    pGrabOffset = finger.x - platform.x;
  } else if (touch.moved() && pDrag && pDrag->id == touch.id) {
    const float half = platform.width / 2;
    platform.x = std::clamp(finger.x - pGrabOffset, kPlatformLeft + half,
                            std::max(kPlatformLeft + half, kPlatformRight - half));
    if (pDragInstructions) pDragInstructions->hide();
  } else if (touch.over()) {
    releaseDrag();
  }
  return true;
}

void CrossTheRiver::releaseDrag() {
  if (pDrag && pPlatform) gInput->releaseFocus(*pDrag);
  pDrag.reset();
}
