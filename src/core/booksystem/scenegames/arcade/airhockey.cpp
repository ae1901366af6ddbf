/*
 * Plays a match of air hockey between the child's pusher on the right and a computer's on the
 * left. buildGame makes the table once, and play starts a match on it, whose points each begin in
 * resetGame. From then on the frame handler drives the computer and watches for a lost puck, while
 * contacts with pushers and goals lead to hit and scoreGoal. pActive is true only while a point is
 * in play; it gates the computer's moves, the child's touches and the goals. Timers and tweens run
 * on pPlayScope, the listeners on pScope.
 */
#include "core/booksystem/scenegames/arcade/airhockey.h"

#include <algorithm>
#include <cmath>

#include "core/booksystem/scenegames/framework/dealing.h"
#include "core/booksystem/scenegames/instructions/draghint.h"
#include "core/booksystem/sceneitems/simpletextitem.h"
#include "core/booksystem/soundmanager.h"
#include "core/designarea.h"
#include "platform/display/shape.h"
#include "platform/input/input.h"
#include "platform/input/touchtracker.h"
#include "platform/physics/physics.h"
#include "platform/system/random.h"
#include "platform/system/trace.h"
#include "platform/time/clock.h"
#include "util/easing.h"
#include "util/xmlnode.h"

namespace {

/// The table is wider than the design area: its goal lines lie beyond the screen's sides.
constexpr Rect kTable = Rect::around({666, 480}, {1532, 960});
constexpr Rect kLeftGoal{-100, 0, -80, 960};
constexpr Rect kRightGoal{1412, 0, 1432, 960};
constexpr Rect kTopWall{-100, 156, 1333, 176};
constexpr Rect kBottomWall{-100, 788, 1333, 808};
constexpr float kPusherRadius = 70;
constexpr float kPuckBounce = 0.5f;
/// The child's pusher stays on its own half.
constexpr float kUserLeftmost = 700;
/// The computer tracks no further than this, though a lunge may carry it on.
constexpr float kComputerRightmost = 350;
/// It lunges at a puck this near that has come left of `kShootLine`.
constexpr float kShootDistance = 500;
constexpr float kShootLine = 500;
/// Units a millisecond.
constexpr float kLungeSpeed = 1.5f;
// In units a second and negative, since the computer's goal lies to the left.
constexpr float kFastToGoal = -200;
// Below this sideways speed the puck counts as lying still, and the computer serves it.
constexpr float kServeBelow = 10;
constexpr Milliseconds kHomeTime = 500;
// Puts what follows a contact off to a timer, outside the contact callback itself.
constexpr Milliseconds kHitDelay = 1;
constexpr Milliseconds kHitPause = 100;
constexpr Milliseconds kGoalPause = 2000;
constexpr Milliseconds kDefeatShown = 3000;
/// A finger speed, in units a millisecond, times this is the force of the child's hit.
constexpr float kFingerToForce = 10;
/// The forces of the hits are taken as impulses of this many newton-seconds each, on a puck of
/// one kilogram.
constexpr float kImpulsePerForce = 0.3f;
/// Only the moves of the last moments count toward the finger's speed.
constexpr Milliseconds kRecentMoves = 200;
constexpr std::size_t kTrackedPoints = 10;
/// Two points of one moment count as a move over a frame, so that no hit is unbounded.
constexpr Milliseconds kShortestMove = kStepTime;
/// Beyond these the puck has left the world, and the point starts again.
constexpr Rect kWorldLimits{-200, -100, 1500, 1060};
/// A puck that lies this still, out of the child's reach, is served again after a while, or
/// the match could wait for ever.
constexpr float kStillSpeed = 20;
constexpr Milliseconds kStillServe = 4000;
/// A lunge stays on the table.
constexpr float kLungeTop = kTopWall.bottom + kPusherRadius;
constexpr float kLungeBottom = kBottomWall.top - kPusherRadius;
constexpr float kDefeatDim = 0.8f;
/// Units a second.
constexpr float kFastestPuck = 1400;
/// Beyond these a puzzle's numbers make no game: forces, and units a frame.
constexpr int kStrongest = 1000;
constexpr float kFastestBear = 200;
constexpr float kDefeatPusherGap = 100;
/// A pusher that meets the puck squashes by this share, and springs back within this time.
constexpr float kSquash = 0.14f;
constexpr Milliseconds kSquashTime = 220;

// Never oversteps the target: from 100 to 130 by 8 gives 108, from 100 to 105 by 8 gives 105.
float towards(float from, float to, float step) {
  const float left = to - from;
  return std::abs(left) < step ? to : from + std::copysign(step, left);
}

}  // namespace

// Lists what the code below takes for granted: it uses these elements without testing for them.
// The bear's faces are optional and tested for, and "scoretowin" has a default, so neither is
// named here.
AirHockey::AirHockey()
    : Game({.area = kTable,
            .needs = {"computerpusher", "userpusher", "puck", "computerscore", "userscore",
                      "defeattext", "puzzles/puzzle/minReactionTime",
                      "puzzles/puzzle/maxReactionTime", "puzzles/puzzle/minforce",
                      "puzzles/puzzle/maxforce", "puzzles/puzzle/serveforce",
                      "puzzles/puzzle/speed"}}) {}

void AirHockey::buildGame(const XmlNode& item) {
  gPhysics->start({0, 0});
  const auto wall = [this](const Rect& area) -> Body& {
    auto& rectangle = pGameGroup.add<Rectangle>(area);
    rectangle.alpha = 0;
    return gPhysics->addBody(rectangle, {.type = BodyType::Static});
  };
  // Looks the puck up at the moment of the contact, because these listeners are set before the
  // puck is made further down.
  const auto isPuck = [this](const Body& other) { return &other == pPuck.body.get(); };
  pScope.listen(wall(kLeftGoal).contacts, [this, isPuck](Body& other) {
    if (isPuck(other)) scoreGoal(Scorer::User);
  });
  pScope.listen(wall(kRightGoal).contacts, [this, isPuck](Body& other) {
    if (isPuck(other)) scoreGoal(Scorer::Computer);
  });
  wall(kBottomWall);
  wall(kTopWall);

  // The pushers are static bodies: tweens, the computer's steps and the finger move them, and the
  // physics never pushes them back. The drive of a hit therefore comes from the impulse in hit, on
  // top of the puck's bounce.
  pComputerPusher = addPiece(*item.child("computerpusher"), kPusherRadius, false);
  pScope.listen(pComputerPusher.body->contacts, [this, isPuck](Body& other) {
    if (isPuck(other)) onComputerCollision();
  });
  if (const XmlNode* faces = item.child("bearfaces"))
    pBear.emplace(pGameGroup, *faces, pResourcesPath, *pComputerPusher.image, pScope);
  pUserPusher = addPiece(*item.child("userpusher"), kPusherRadius, false);
  pScope.listen(pUserPusher.body->contacts, [this, isPuck](Body& other) {
    if (isPuck(other)) onPuckCollision();
  });
  // One handler serves the whole touch and tells its phases apart itself. Its result matters at
  // the start, where false turns the touch down.
  trackTouches(pScope, *pUserPusher.image,
               {.accepts = [this](const Touch& touch) { return onPusherTouch(touch); },
                .onMove = [this](const Touch& touch) { onPusherTouch(touch); },
                .onRelease = [this](const Touch& touch) { onPusherTouch(touch); }});
  const XmlNode& puck = *item.child("puck");
  pPuck = addPiece(puck, puck.number("width", 0) / 2, true);

  pComputerScore = addScore(*pItemXML->child("computerscore"));
  pUserScore = addScore(*pItemXML->child("userscore"));

  auto& hint = pGameGroup.attach<DragHint>(pUserPusher.home + Vec2{-100, 40});
  hint.startAnimation();
  pDragInstructions = hint;

  pScope.everyFrame([this] { onEnterFrame(); });
  buildDefeatScreen(item);
}

AirHockey::Piece AirHockey::addPiece(const XmlNode& element, float radius, bool dynamic) {
  auto& image = pGameGroup.add<Image>(pResourcesPath + element.value().value_or(""), element.size(),
                                      element.position());
  BodyOptions options{.type = dynamic ? BodyType::Dynamic : BodyType::Static,
                      .shapes = {{.radius = radius}}};
  if (dynamic) {
    // The impulses are scaled for the one-kilogram puck noted at kImpulsePerForce, so a change of
    // density calls for a change there.
    options.density = 0;
    options.friction = 0;
    options.bounce = kPuckBounce;
  }
  Body& body = gPhysics->addBody(image, options);
  return {.image = image, .body = body, .home = element.position()};
}

AirHockey::Score AirHockey::addScore(XmlNode& element) {
  SimpleTextItem& label = addLabel(pDisplayGroup, element, "0", {});
  Group& text = label.pDisplayGroup;
  // The top edge hangs below the screen's, wherever that lies.
  const float top = visibleDesignArea().top + element.number("fromdevicetop", 0);
  const float height = text.size().y;
  // Positions in this group count from the design's centre, hence the subtraction. Half the height
  // is added because the label is placed by its middle.
  text.setPosition(Vec2{element.number("left", 0), top + height / 2} - kDesignCenter);
  return {.text = label};
}

void AirHockey::buildDefeatScreen(const XmlNode& item) {
  Group& screen = pDisplayGroup.add<Group>();
  screen.add<Rectangle>(Rect::around({}, kTable.size()), kBlack).alpha = kDefeatDim;
  XmlNode& message = *pItemXML->child("defeattext");
  auto& text = buildItem<SimpleTextItem>(screen, message, pResourcesPath);
  text.pId = "defeattext";
  const Vec2 at = message.position() - kDesignCenter;
  text.pDisplayGroup.setPosition(at);
  const XmlNode& pusher = *item.child("computerpusher");
  // The text is built before the pusher's picture, since its width decides where that goes: for a
  // text 400 wide centred at x 0, the picture is centred at -300.
  const float width = text.pDisplayGroup.size().x;
  const Vec2 bearAt{at.x - width / 2 - kDefeatPusherGap, at.y};
  screen.add<Image>(pResourcesPath + pusher.value().value_or(""), pusher.size(), bearAt);
  if (const XmlNode* faces = item.child("bearfaces"))
    screen.add<Image>(pResourcesPath + faces->attribute("cheer", ""), pusher.size(), bearAt);
  screen.visible = false;
  pDefeatScreen = screen;
}

// Brings everything that a former match may have left behind back to its start, so it serves the
// first match and a replay alike. The opening point has no scorer, and so the puck starts from its
// own home.
void AirHockey::play() {
  pDefeatScreen->visible = false;
  chooseBrain();
  pActive = false;
  pGameFinished = false;
  // A pause that the last game's end cut short would keep a pusher from ever hitting again.
  pComputerPusher.pPaused = pUserPusher.pPaused = false;
  pComputerPusher.pSquash = pUserPusher.pSquash = 0;
  if (pBear) pBear->calm();
  releaseTouch();
  resetScore();
  nextPoint(std::nullopt);
}

void AirHockey::chooseBrain() {
  // A game is one match: the first puzzle of the level sets the bear's wits.
  const XmlNode* puzzle = pPuzzles[0];
  // Cancelled before the brain is replaced, or a reaction still pending from the last match would
  // change the new brain's status.
  pBrain.pTimer.cancel();
  const auto force = [puzzle](std::string_view name) {
    return static_cast<float>(readClamped(*puzzle, name, 0, 0, kStrongest));
  };
  pBrain = {.status = Status::Idle,
            .minReactionTime = readTime(*puzzle, "minReactionTime"),
            .maxReactionTime = readTime(*puzzle, "maxReactionTime"),
            .minforce = force("minforce"),
            .maxforce = force("maxforce"),
            .serveforce = force("serveforce"),
            .speed = std::clamp(puzzle->number("speed", 0), 0.f, kFastestBear)};
  // The first to reach this many goals wins: 5 unless the puzzle says otherwise, and at least 1.
  pScoreToWin = readClamped(*puzzle, "scoretowin", 5, 1, kLargestNumber);
}

void AirHockey::resetScore() {
  for (Score* score : {&pComputerScore, &pUserScore}) {
    score->pNumber = 0;
    score->text->changeText("0");
  }
}

void AirHockey::nextPoint(std::optional<Scorer> scorer) {
  playSound("whistle");
  resetGame(scorer);
}

void AirHockey::resetGame(std::optional<Scorer> scorer) {
  // Holds the computer, the touches and the goals off until the puck has arrived, when onComplete
  // sets it again.
  pActive = false;
  pStillFor = 0;
  for (Piece* pusher : {&pComputerPusher, &pUserPusher}) {
    pusher->image->cancelTweens();
    pPlayScope.tween(*pusher->image,
                     {.position = pusher->home, .time = kHomeTime, .easing = easeOut});
  }
  pPuck.body->stop();
  pPuck.image->cancelTweens();
  Vec2 serve = pPuck.home;
  // After the child's goal the puck is served from the mirrored spot on the other half, at a
  // random height: a home at y 480 gives roughly 280 to 680.
  if (scorer == Scorer::User)
    serve = {kDesignSize.x - pPuck.home.x, pPuck.home.y - 200 + gRandom->upTo(400)};
  pPlayScope.tween(*pPuck.image,
                   {.position = serve, .time = kHomeTime, .easing = easeOut, .onComplete = [this] {
                      // Stopped a second time, since the puck may have touched a pusher and gained
                      // speed on its way.
                      pPuck.body->stop();
                      pActive = true;
                      pPuck.image->visible = true;
                    }});
  pBrain.status = Status::MustReact;
}

// The speed cap, the squash and the bear's gaze go on between points; the computer's moves and the
// rescue of a lost puck wait for a point in play. The cap scales both components and so keeps the
// direction: (1680, 2240), a speed of 2800, becomes (840, 1120), which is 1400.
void AirHockey::onEnterFrame() {
  // A puck faster than this is more than a small child can follow, let alone meet.
  if (const Vec2 v = pPuck.body->velocity(); length(v) > kFastestPuck)
    pPuck.body->setVelocity(v * (kFastestPuck / length(v)));
  squashPushers();
  if (pBear) pBear->follow(*pComputerPusher.image, pPuck.position());
  if (pGameFinished || !pActive) return;
  const Vec2 velocity = pPuck.body->velocity();
  stepBrain(velocity);

  const Vec2 puck = pPuck.position();
  if (!kWorldLimits.contains(puck)) {
    trace("Force reset due a physics engine error");
    // No goal is counted here; the scorer merely picks the side of the serve.
    return nextPoint(Scorer::User);
  }
  // The furthest left that the child's pusher can touch the puck's centre: 700 - 70 - 50 = 580 for
  // a puck 100 wide.
  const float reach = kUserLeftmost - kPusherRadius - pPuck.image->size().x / 2;
  // One frame of faster movement, or a puck within reach, starts the count from 0 again.
  pStillFor = std::hypot(velocity.x, velocity.y) < kStillSpeed && puck.x < reach
                  ? pStillFor + kStepTime
                  : 0;
  if (pStillFor >= kStillServe) nextPoint(Scorer::User);
}

void AirHockey::squashPushers() {
  for (Piece* pusher : {&pComputerPusher, &pUserPusher}) {
    // Falls evenly from 1 to 0 within kSquashTime. Squaring it makes the end gentle: at 0.5 the
    // pusher is 3.5 percent wider and as much flatter.
    pusher->pSquash = std::max(0.f, pusher->pSquash - static_cast<float>(kStepTime / kSquashTime));
    const float give = kSquash * pusher->pSquash * pusher->pSquash;
    pusher->image->setScale(1 + give, 1 - give);
  }
}

// Moves the computer through a cycle: it waits out a reaction time, tracks the puck, lunges, goes
// home and begins again. The frame handler takes the steps that need the puck's position; timers
// and the ends of tweens take the rest, and the last four statuses merely wait for those.
void AirHockey::stepBrain(Vec2 velocity) {
  Image& pusher = *pComputerPusher.image;
  const Vec2 puck = pPuck.position();
  // Judged where the pusher stood before it moves this frame.
  const float d = distance(pusher.position(), puck);
  switch (pBrain.status) {
    case Status::MustReact:
      pBrain.status = Status::Reacting;
      pBrain.pTimer = pPlayScope.after(drawAbove(pBrain.minReactionTime, pBrain.maxReactionTime),
                                       [this] { pBrain.status = Status::FirstResponse; });
      break;
    case Status::FirstResponse:
      // It follows the puck's height only when the puck comes in fast, but advances on any
      // leftward movement, at a third of its speed: with 9, up to 9 units sideways and 3 forward a
      // frame.
      if (velocity.x < kFastToGoal) pusher.y = towards(pusher.y, puck.y, pBrain.speed);
      if (velocity.x < 0) {
        pusher.x = std::min(towards(pusher.x, puck.x, pBrain.speed / 3), kComputerRightmost);
      }
      if (d < kShootDistance && puck.x < kShootLine) pBrain.status = Status::Shoot;
      break;
    case Status::Shoot: shoot(velocity); break;
    case Status::GoBack:
      pBrain.status = Status::GoingBack;
      pusher.cancelTweens();
      pPlayScope.tween(pusher, {.position = pComputerPusher.home,
                                .time = kHomeTime,
                                .onComplete = [this] { pBrain.status = Status::MustReact; }});
      break;
    case Status::Idle:
    case Status::Reacting:
    case Status::Shooting:
    case Status::GoingBack: break;
  }
}

// Aims at where the puck will be when the pusher gets there. Over a distance of 300 the lunge
// takes 200 ms, so a puck moving at (-400, 0) is met 80 units left of where it is now.
void AirHockey::shoot(Vec2 velocity) {
  Image& pusher = *pComputerPusher.image;
  pBrain.status = Status::Shooting;
  pusher.cancelTweens();
  const Milliseconds time = distance(pusher.position(), pPuck.position()) / kLungeSpeed;
  Vec2 aim = pPuck.position() + velocity * static_cast<float>(time / 1000);
  // With the puck's future place level with the pusher or behind it, a lunge would drive towards
  // its own goal, so it goes home instead.
  if (pusher.x >= aim.x) {
    pBrain.status = Status::GoBack;
    return;
  }
  // Keeps the pusher's centre between y 246 and 718, its radius away from the walls.
  aim.y = std::clamp(aim.y, kLungeTop, kLungeBottom);
  pBrain.pTimer = pPlayScope.after(kHitDelay, [this, aim, time] {
    pPlayScope.tween(*pComputerPusher.image, {.position = aim, .time = time, .onComplete = [this] {
                                                pBrain.status = Status::GoBack;
                                              }});
  });
}

bool AirHockey::onPusherTouch(const Touch& touch) {
  const Vec2 finger = pGameGroup.contentToLocal(touch.position);
  if (touch.over()) {
    // Also in a goal's pause: a finger lifted then must not leave the pusher held.
    releaseTouch();
    return true;
  }
  if (pGameFinished || !pActive) return false;
  if (touch.began()) {
    pHeld = touch;
    // Remembers where on the pusher the finger took hold, so that it does not jump under the
    // finger. Gripped at (20, 20) from its centre, it goes to (880, 480) for a finger at (900,
    // 500); a finger at x 600 leaves it at 700, the limit.
    pGrip = finger - pUserPusher.position();
    pVelocityTracker.clear();
    addVelocityPoint(gClock->now(), finger);
    return true;
  }
  Image& pusher = *pUserPusher.image;
  const Vec2 to = finger - pGrip;
  pusher.setPosition({std::max(to.x, kUserLeftmost), to.y});
  addVelocityPoint(gClock->now(), finger);
  // The exchange lets the hint be hidden at the first move only.
  if (!std::exchange(pHintHidden, true)) pDragInstructions->hide();
  return true;
}

// Also called when a match ends or starts, as a finger may still be down then. Without a held
// touch it just forgets the tracked points, after which getVelocity gives 0.
void AirHockey::releaseTouch() {
  if (pHeld) gInput->releaseFocus(*pHeld);
  pHeld.reset();
  pVelocityTracker.clear();
}

void AirHockey::addVelocityPoint(Milliseconds time, Vec2 at) {
  if (pVelocityTracker.size() >= kTrackedPoints) pVelocityTracker.pop_front();
  pVelocityTracker.push_back({time, at});
}

// Adds up the speeds of the recent moves and does not average them, so a steady swipe counts for
// more than a single jerk. Two moves of 60 units in 40 ms each, if a frame is no longer than that,
// give 1.5 + 1.5 = 3, hence a force of 30 and an impulse of 9.
float AirHockey::getVelocity() const {
  float sum = 0;
  const Milliseconds now = gClock->now();
  for (std::size_t i = 1; i < pVelocityTracker.size(); ++i) {
    const TouchPoint& p = pVelocityTracker[i - 1];
    const TouchPoint& q = pVelocityTracker[i];
    if (now - q.time >= kRecentMoves) continue;
    sum += distance(p.at, q.at) / static_cast<float>(std::max(q.time - p.time, kShortestMove));
  }
  return sum;
}

void AirHockey::onPuckCollision() {
  if (pUserPusher.pPaused) return;
  // An untouched pusher has no tracked points, so its force is 0 and the puck merely bounces off
  // it.
  hit(pUserPusher, kFingerToForce * getVelocity(), true);
}

void AirHockey::onComputerCollision() {
  if (pComputerPusher.pPaused) return;
  const bool barelyMoves = std::abs(pPuck.body->velocity().x) < kServeBelow;
  const float force = barelyMoves ? pBrain.serveforce
                                  : static_cast<float>(drawAbove(pBrain.minforce, pBrain.maxforce));
  hit(pComputerPusher, force, false);
}

// Knocks the puck away along the line from the pusher's centre to the puck's, as it was at the
// contact. pPaused makes the pusher ignore further contacts until kHitPause after the blow, so
// that one meeting does not count several times.
void AirHockey::hit(Piece& pusher, float force, bool wakesBrain) {
  const Vec2 direction = unit(pPuck.position() - pusher.position());
  pusher.pPaused = true;
  pTimer = pPlayScope.after(kHitDelay, [this, &pusher, push = direction * force, wakesBrain] {
    playSound("shoot");
    pusher.pSquash = 1;
    pPuck.body->applyImpulse(push * kImpulsePerForce, pPuck.position());
    // The child's hit makes the computer react afresh, whatever it was doing; its own hit leaves
    // it to finish the lunge and go home.
    if (wakesBrain) pBrain.status = Status::MustReact;
    pTimer = pPlayScope.after(kHitPause, [&pusher] { pusher.pPaused = false; });
  });
}

void AirHockey::scoreGoal(Scorer scorer) {
  if (pUserPusher.pPaused || pGameFinished || !pActive) return;
  // Cleared at once, so that the same puck touching the goal line again does not score twice.
  pActive = false;
  playSound("goal");
  Score& score = scorer == Scorer::User ? pUserScore : pComputerScore;
  ++score.pNumber;
  score.text->changeText(std::to_string(score.pNumber));
  Group& text = score.text->pDisplayGroup;
  text.xScale = 0.2f;
  pPlayScope.tween(text, {.xScale = 1, .time = 700, .easing = easeOutElastic});
  pPuck.image->visible = false;
  if (pBear && scorer == Scorer::Computer) pBear->cheer();
  if (pBear && scorer == Scorer::User) pBear->sulk();

  // With 5 to win, the fourth goal leads to another point and the fifth goes on below.
  if (score.pNumber < pScoreToWin) {
    pTimer = pPlayScope.after(kGoalPause, [this, scorer] { nextPoint(scorer); });
    return;
  }
  pGameFinished = true;
  releaseTouch();
  // Only the child's victory is reported as a completed game; after the computer's, the defeat
  // screen shows and a new match starts.
  if (scorer == Scorer::Computer) {
    pTimer = pPlayScope.after(kGoalPause, [this] { defeatAnimation1(); });
  } else {
    pTimer = pPlayScope.after(kGoalPause, [this] { reportCompleted(); });
  }
}

void AirHockey::defeatAnimation1() {
  pDefeatScreen->visible = true;
  pDefeatScreen->toFront();
  gSoundManager->directPlayVoiceOff("gamebetter.mp3");
  // The screen stays up until the replay reaches play, which hides it.
  pTimer = pPlayScope.after(kDefeatShown, [this] { startGame(); });
}
