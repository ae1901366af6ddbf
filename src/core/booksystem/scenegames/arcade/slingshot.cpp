/*
 * Runs a slingshot game in which a projectile is pulled back, let go and thrown at a construction
 * with enemies on it. play builds a fresh world group with the projectile and the bodies of the
 * scenery, and nextIteration lays out a puzzle in it. From then on pState decides what counts:
 * touches work only in Shooting, and collisions and the frame handler move a shot through Shoot,
 * Crashing or Failed to a pause and back to Shooting. The single pTimer carries the next step that
 * is due, so setting a new one must cancel the old. moveScenario ties scenery, bodies and world
 * group to one camera offset.
 */
#include "core/booksystem/scenegames/arcade/slingshot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/booksystem/soundhandlers.h"
#include "core/designarea.h"
#include "platform/audio/audio.h"
#include "platform/display/emitter.h"
#include "platform/display/imagesheet.h"
#include "platform/display/line.h"
#include "platform/display/shape.h"
#include "platform/display/sprite.h"
#include "platform/display/stage.h"
#include "platform/input/input.h"
#include "platform/system/random.h"
#include "platform/time/clock.h"
#include "util/easing.h"
#include "util/globalfunctions.h"
#include "util/tablehelper.h"

// What differs between the two games that share this code; the constructor picks one of the two
// sets below.
struct Slingshot::Settings {
  /// Turns the pull into the impulse of the shot.
  float impulse;
  /// An enemy is knocked out by a collision harder than this.
  float knockOut;
  /// How many death, laugh and fear sounds there are of each.
  int sounds;
  // Each enemy calls out a greeting within a second of being laid out.
  bool greets;
  /// Blocks and enemies stand this far right of the round's target.
  float shift;
  // The particle description, loaded once in buildGame and played where an enemy vanishes.
  const char* explosion;
  /// Its picture is one of the app's own, it is measured from the bottom, and it stays on top.
  bool commonRestart;
};

namespace {

constexpr Vec2 kGravity{0, 15};
// The camera offset at which the pictures stand at the x their data gives; moveScenario measures
// its travel from here.
constexpr float kHome = 666;
/// How far past the target a shot is given up for lost.
constexpr float kPastTarget = 666;
/// The camera stops this far right of the target.
constexpr float kCameraReach = 300;
/// The camera slides home, and a glide slows down, by so much a frame.
constexpr float kHomeSpeed = 100;
constexpr float kGlideBrake = 1;
/// A construction stands this far below its puzzle's `top`.
constexpr float kConstructionTop = 105;
/// The projectile is drawn no further than this to the left and down.
constexpr float kLeftmost = 66;
constexpr float kLowest = 773;
constexpr float kTurnPerUnit = -0.2f;
/// A pull whose two sides add up to more than this is heard.
constexpr float kLoudPull = 150;
// Three steps of force: above 10 on a dynamic body the shot counts as a crash, above 20 a crash
// prolongs the shot, and above 30 a piece's own sound is heard.
constexpr float kCrashForce = 10;
constexpr float kHardForce = 20;
constexpr float kLoudForce = 30;
// The first piece with a sound gets channel 3, the second 4, and so on.
constexpr int kFirstPieceChannel = 3;
constexpr int kGreetings = 10;
/// Characters are drawn for twelve frames a second.
constexpr Milliseconds kFrameTime = 1000.0 / 12;

constexpr Milliseconds kShown = 2000;
// restartIn takes a second off its time: voices come 4 seconds after the release, and the
// projectile is back 1.5 seconds after that.
constexpr Milliseconds kShotLasts = 5000;
constexpr Milliseconds kAfterCrash = 2000;
/// A projectile that comes to rest on the construction presses on it hard at every step, which
/// would put the shot's end off for ever.
constexpr Milliseconds kLongestCrash = 8000;
constexpr Milliseconds kAfterFailure = 2000;
constexpr Milliseconds kPause = 1500;
constexpr Milliseconds kNextRound = 5000;
constexpr Milliseconds kCompletion = 2500;
constexpr Milliseconds kGlideRest = 1000;
constexpr Milliseconds kBurstAfter = 300;
constexpr Milliseconds kVoiceAfter = 100;

}  // namespace

const Slingshot::Settings Slingshot::kSnow{.impulse = 2,
                                           .knockOut = 40,
                                           .sounds = 9,
                                           .greets = true,
                                           .shift = 0,
                                           .explosion = "resource/particles/snowexplosion.json",
                                           .commonRestart = false};
const Slingshot::Settings Slingshot::kPaper{.impulse = 3.5f,
                                            .knockOut = 60,
                                            .sounds = 2,
                                            .greets = false,
                                            .shift = -300,
                                            .explosion = "resource/particles/paperexplosion.json",
                                            .commonRestart = true};

namespace {

/// The limits of what a book may ask of the physics: sizes in units, and materials.
constexpr float kLargest = 4000;
constexpr float kDensest = 1000;

// The fallback is clamped too, so a width that is missing becomes 1 rather than 0. std::clamp is
// undefined when its upper limit lies below the lower, hence the std::max.
float within(const XmlNode& xml, std::string_view name, float fallback, float least, float most) {
  return std::clamp(xml.number(name, fallback), least, std::max(least, most));
}

// Anything but "dynamic", a missing attribute included, makes a body that does not move.
BodyType bodyType(const XmlNode& item) {
  return item.attribute("bodytype", "static") == "dynamic" ? BodyType::Dynamic : BodyType::Static;
}

BodyOptions material(const XmlNode& item) {
  return {.type = bodyType(item),
          .density = within(item, "density", 1, 0, kDensest),
          .friction = within(item, "friction", 1, 0, 10),
          .bounce = within(item, "bounce", 0.5f, 0, 1)};
}

}  // namespace

Slingshot::Slingshot(Twin twin)
    : Game({.start = Start::NoLevel,
            .needs = {"scenario/item", "bullet", "rubbers/backx", "rubbers/backy", "rubbers/frontx",
                      "rubbers/fronty", "puzzles/puzzle/item"},
            .completion = {.hasLevels = twin == Twin::Snow},
            .puzzles = PuzzleOrder::AsItemSays}),
      pTwin(twin == Twin::Snow ? kSnow : kPaper) {}

void Slingshot::buildGame(const XmlNode& item) {
  pExplosion = std::make_shared<EmitterDescription>(EmitterDescription::load(pTwin.explosion));
  gPhysics->start(kGravity);
  for (const XmlNode* scenario : item.listed("scenario", "item")) addScenarioItem(*scenario);
  pScope.listen(pGameGroup.touches(), [this](const Touch& touch) { return onDragScenario(touch); });
  pScope.listen(gPhysics->collisions,
                [this](Body& a, Body& b, float force) { onGlobalCollision(a, b, force); });
  if (const XmlNode* button = item.child("restartbutton")) addRestartButton(*button);
  pScope.everyFrame([this] { onEnterFrame(); });
}

void Slingshot::addScenarioItem(const XmlNode& item) {
  auto& picture = pGameGroup.add<Image>(pResourcesPath + item.value().value_or(""), item.size(),
                                        item.position());
  picture.alpha = item.number("alpha", 1);
  picture.setScale(item.number("xscale", 1), item.number("yscale", 1));
  std::optional<BodyOptions> body;
  if (item.flag("physics")) body = material(item);
  pScenarioItems.push_back(
      {&picture, picture.x, item.number("deep", 1), item.flag("frontgroup"), body, {}});
}

void Slingshot::addRestartButton(const XmlNode& button) {
  const std::string file = button.value().value_or("");
  const Path path = pTwin.commonRestart ? "resource/common/" + file : pResourcesPath + file;
  // Both are kept clear of the side bars of a wide screen.
  const Rect screen = visibleDesignArea();
  const Vec2 at{screen.right - button.number("fromdeviceright", 0),
                pTwin.commonRestart ? screen.bottom - button.number("fromdevicebottom", 0)
                                    : screen.top + button.number("fromdevicetop", 0)};
  auto& picture = pGameGroup.add<Image>(path, button.size(), at);
  pRestartButton = picture;
  picture.onTap(pScope, [this] { restartLevel(); });
}

void Slingshot::play() {
  pTimer.cancel();
  pDragTimer.cancel();
  pDrag = Drag::None;
  // Whatever the last game left lies in its own world group.
  pBulletGroup.remove();
  pPieces.clear();
  // Touches and collisions are ignored in this state, until nextIteration's timer sets Shooting.
  if (pState != State::Init) pState = State::GameFinished;
  pBulletGroup = pGameGroup.add<Group>();
  for (ScenarioItem& item : pScenarioItems) {
    if (!item.body) continue;
    const Image& picture = *item.picture;
    // A mirrored picture has a negative scale, and a body needs a positive size: 200 wide at an
    // xscale of -0.5 gives 100.
    const Vec2 size{std::min(std::abs(picture.width * picture.xScale), kLargest),
                    std::min(std::abs(picture.height * picture.yScale), kLargest)};
    auto& standIn = pBulletGroup->add<Rectangle>(Rect::around({}, size));
    standIn.visible = false;
    // The last game may have left the camera away from home, so its travel is added, as
    // moveScenario does.
    standIn.setPosition({picture.x + pScenarioOffset - kHome, picture.y});
    item.standIn = standIn;
    gPhysics->addBody(standIn, *item.body);
  }
  addBullet();
  resetBullet();
  updateRubbers(false);
  moveScenario(kHome);
  nextIteration();
}

void Slingshot::addBullet() {
  const XmlNode& bullet = *pItemXML->child("bullet");
  pRest = bullet.position();
  auto& picture =
      pBulletGroup->add<Image>(pResourcesPath + bullet.value().value_or(""), bullet.size(), pRest);
  pBullet = picture;
  BodyOptions options = material(bullet);
  // Static whatever the data says, or gravity would pull it out of the sling; releaseBullet makes
  // it dynamic.
  options.type = BodyType::Static;
  options.shapes = {{.radius = within(bullet, "radius", 0.5f, 1, kLargest)}};
  pBulletBody = &gPhysics->addBody(picture, options);
  pBulletDragging = false;
  // Both listeners live in the picture's own scope, since play makes a new picture for every game.
  picture.scope().listen(picture.touches(),
                         [this](const Touch& touch) { return onTouchBullet(touch); });
  picture.scope().listen(pBulletBody->collisions,
                         [this](Body& other, float force) { onBulletCollision(other, force); });
  const XmlNode& rubbers = *pItemXML->child("rubbers");
  const float width = rubbers.number("width", 2);
  const Color colour = rubbers.color("color").value_or(Color{0, 0, 0, 1});
  pBackRubber = pBulletGroup->add<Line>(std::vector<Vec2>{pRest, pRest}, width, colour);
  pFrontRubber = pBulletGroup->add<Line>(std::vector<Vec2>{pRest, pRest}, width, colour);
}

// Lays out a round. With retry the puzzle and the count of rounds stay as they are; otherwise both
// move on.
void Slingshot::nextIteration(bool retry) {
  pIsStrongCrash = false;
  if (!retry) {
    ++pIteration;
    pPuzzle = pPuzzles.next();
  }
  for (Piece& piece : pPieces) piece.picture.remove();
  pPieces.clear();
  resetBullet();
  const XmlNode& puzzle = *pPuzzle;
  pTargetPosition = puzzle.number("left", 500);
  std::vector<int> greetings;
  if (pTwin.greets) greetings = th->unsortedTable(kGreetings);
  int enemies = 0;
  for (const XmlNode* item : puzzle.children("item")) {
    addPiece(*item, pTargetPosition);
    if (!pPieces.back().enemy || !pTwin.greets) continue;
    // Every other number of the shuffled list, round again for a sixth enemy.
    const int greeting = greetings[(2 * enemies++) % kGreetings] + 1;
    pPlayScope.after(gRandom->upTo(1000),
                     [this, greeting] { playSound(fmt::format("greeting{}", greeting)); });
  }
  pLaidOut = true;
  // The construction is shown first. Once Shooting begins, the frame handler slides the camera
  // home: for a target at 1500 it goes from 1800 to 666 in 12 frames.
  moveScenario(pTargetPosition + kCameraReach);
  pTimer.cancel();
  pTimer = pPlayScope.after(kShown, [this] { pState = State::Shooting; });
  if (pTwin.commonRestart && pRestartButton) pRestartButton->toFront();
}

// Adds one block or enemy, placed relative to the target: left 50 with a target at 1500 gives
// 1550, or 1250 with a shift of -300.
void Slingshot::addPiece(const XmlNode& item, float target) {
  const Vec2 size{within(item, "width", 0, 1, kLargest), within(item, "height", 0, 1, kLargest)};
  const Vec2 at{item.number("left", 0) + target + pTwin.shift,
                item.number("top", 0) + kConstructionTop};
  Image& picture = addPicture(pResourcesPath + item.value().value_or(""), size, at);
  picture.rotation = item.number("rotation", 0);
  BodyOptions options = material(item);
  // Unless the data gives the box, it is a little smaller than the picture: 80 by 60 gets half
  // sizes of 38 and 29.
  const Vec2 half{within(item, "halfwidth", size.x / 2 - 2, 1, kLargest),
                  within(item, "halfheight", size.y / 2 - 1, 1, kLargest)};
  // A box far off its own middle would have no inertia to speak of.
  options.shapes = {{.halfSize = half,
                     .offset = {within(item, "boxx", 0, -half.x, half.x),
                                within(item, "boxy", 0, -half.y, half.y)}}};
  Piece piece{.picture = picture,
              .body = &gPhysics->addBody(picture, options),
              .enemy = item.flag("enemy")};
  if (const auto audio = item.attribute("audio")) {
    piece.audio = *audio;
    // Counts the pieces already laid out that have a sound, so it must be done before this one is
    // added to pPieces.
    piece.audioChannel =
        kFirstPieceChannel + static_cast<int>(std::ranges::count_if(
                                 pPieces, [](const Piece& other) { return !other.audio.empty(); }));
  }
  pPieces.push_back(std::move(piece));
}

// Makes a moving sprite if a sheet description with the same base name lies beside the picture,
// such as bird.json for bird.png, and a still image otherwise.
Image& Slingshot::addPicture(const Path& picture, Vec2 size, Vec2 position) {
  // Looked for once: a round is laid out again at every tap on the restart button.
  auto [sheet, fresh] = pSheets.try_emplace(picture.name);
  if (fresh) {
    Path frames = picture;
    frames.name = frames.name.substr(0, frames.name.rfind('.')) + ".json";
    if (fileExists(frames)) sheet->second = ImageSheet::load(picture, frames);
    // A sheet without frames is treated as none, so the sprite below has at least one. The empty
    // entry stays in the map, and the files are not looked for again.
    if (sheet->second && sheet->second->frames.empty()) sheet->second.reset();
  }
  if (!sheet->second) return pBulletGroup->add<Image>(picture, size, position);
  // 24 frames at twelve a second make a loop of 2 seconds.
  const int count = static_cast<int>(sheet->second->frames.size());
  auto& sprite = pBulletGroup->add<Sprite>(std::vector<SpriteSequence>{
      {.name = "loop", .sheet = sheet->second, .frameCount = count, .time = count * kFrameTime}});
  sprite.width = size.x;
  sprite.height = size.y;
  sprite.setPosition(position);
  // Not all in step, or a row of them would move as one.
  sprite.setFrame(gRandom->upTo(count));
  sprite.play();
  return sprite;
}

// Lays out the same puzzle again, at any time after the first round has been laid out. Cancelling
// pTimer also drops a next round or a completion that was about to come.
void Slingshot::restartLevel() {
  if (!pLaidOut) return;
  // A second quick tap would otherwise leave two tweens working on the scale.
  pRestartButton->cancelTweens();
  pRestartButton->setScale(0.7f);
  pScope.tween(*pRestartButton, {.scale = 1, .time = 500, .easing = easeOutElastic});
  gAudio->play(gSoundHandlers->tap);
  pState = State::GameFinished;
  pTimer.cancel();
  nextIteration(true);
}

void Slingshot::resetBullet() {
  if (!pBullet) return;
  pBulletBody->setType(BodyType::Static);
  // Straight back: on its way it would sweep away all that lies between.
  pBulletBody->place(pRest);
}

// Handles the pull from press to release. The focus keeps the finger's touches coming here even
// when it leaves the projectile, and a move or release without a press before it is swallowed.
bool Slingshot::onTouchBullet(const Touch& touch) {
  if (pState != State::Shooting) return false;
  if (touch.began()) {
    gInput->setFocus(*pBullet, touch);
    pBulletDragging = true;
    return true;
  }
  if (!pBulletDragging) return true;
  if (touch.phase == TouchPhase::Cancelled) {
    // Nobody let go: the projectile goes back to rest without a shot.
    pBulletDragging = false;
    gInput->releaseFocus(touch);
    resetBullet();
    return true;
  }
  const Vec2 pull = pullTo(touch.position);
  if (touch.moved()) {
    updateBullet(pull);
  } else {
    gInput->releaseFocus(touch);
    releaseBullet(pull);
  }
  return true;
}

Vec2 Slingshot::pullTo(Vec2 finger) const {
  // Measured in the game group: where the camera has taken the world does not count.
  return pGameGroup.contentToLocal(finger) - pRest;
}

// Holds the projectile at the finger, within the limits, and turns it with the length of the pull:
// 100 units give -20 degrees.
void Slingshot::updateBullet(Vec2 pull) {
  pBullet->setPosition(
      {std::max(pRest.x + pull.x, kLeftmost), std::min(pRest.y + pull.y, kLowest)});
  pBullet->rotation = kTurnPerUnit * length(pull);
}

void Slingshot::releaseBullet(Vec2 pull) {
  // Must come before the impulse, which a static body would not answer.
  pBulletBody->setType(BodyType::Dynamic);
  // The pull itself, not where the projectile was held, and as long as the child likes.
  pBulletBody->applyImpulse(pull * -pTwin.impulse, pBullet->position());
  pBulletDragging = false;
  pState = State::Shoot;
  // That same pull adds up to 160 and is heard.
  if (std::abs(pull.x) + std::abs(pull.y) > kLoudPull) playSound("shoot");
  restartIn(kShotLasts);
  pLatestShotEnd = gClock->now() + kLongestCrash;
}

// Draws both bands from their fixed ends to one common point: the rest position, or the far side
// of the projectile.
void Slingshot::updateRubbers(bool atRest) {
  if (!pBullet) return;
  const XmlNode& rubbers = *pItemXML->child("rubbers");
  const Vec2 back{rubbers.number("backx", 0), rubbers.number("backy", 0)};
  const Vec2 front{rubbers.number("frontx", 0), rubbers.number("fronty", 0)};
  Vec2 end = pRest;
  if (!atRest) {
    const Vec2 centre = pBullet->position();
    // The direction from the back band's fixed end through the centre, carried on by the radius,
    // so the bands seem to go round the projectile. With that end at (320, 500), the centre at
    // (200, 500) and a width of 40, they meet at (180, 500).
    const float angle = std::atan2(centre.y - back.y, centre.x - back.x);
    const float r = pBullet->width / 2;
    end = centre + Vec2{r * std::cos(angle), r * std::sin(angle)};
  }
  pBackRubber->points = {back, end};
  pFrontRubber->points = {front, end};
  updateZIndex();
}

// Pieces are added to the world group after the projectile and would cover it. Raised in this
// order, the projectile lies above them, the front band above it and the front scenery last; the
// back band is not raised and stays behind.
void Slingshot::updateZIndex() {
  pBullet->toFront();
  pFrontRubber->toFront();
  for (const ScenarioItem& item : pScenarioItems) {
    if (item.front) item.picture->toFront();
  }
}

// Lets a finger on the scenery move the camera. While it is held the frame handler leaves the
// camera alone; on release the last step becomes the speed of the glide.
bool Slingshot::onDragScenario(const Touch& touch) {
  if (pState != State::Shooting) return false;
  if (touch.began()) {
    gInput->setFocus(pGameGroup, touch);
    pDragX = touch.position.x;
    pDrag = Drag::Held;
    pSpeed = 0;
    // A touch during the rest after a glide must stop the timer, or it would send the camera home
    // under the finger.
    pDragTimer.cancel();
    return true;
  }
  if (!gInput->hasFocus(pGameGroup, touch)) return false;
  if (touch.moved()) {
    pSpeed = touch.position.x - pDragX;
    // The camera goes against the finger: 30 units to the left raise the offset by 30.
    moveScenario(pScenarioOffset - pSpeed);
    pDragX = touch.position.x;
  } else {
    gInput->releaseFocus(touch);
    pDrag = Drag::Gliding;
  }
  return true;
}

// Sets the camera offset, by default to the projectile's x, and keeps it between home and a little
// past the target. With forwardOnly a smaller offset is ignored, so a projectile that bounces back
// does not pull the view with it.
void Slingshot::moveScenario(std::optional<float> x, bool forwardOnly) {
  float to = x.value_or(pBullet ? pBullet->x : kHome);
  to = std::min(std::max(to, kHome), pTargetPosition + kCameraReach);
  if (forwardOnly && to < pScenarioOffset) return;
  const float travel = to - kHome;
  for (ScenarioItem& item : pScenarioItems) {
    // With a travel of 500, an item of deep 1 shifts by 500, one of 0.5 by 250, and one of 0
    // stands still.
    item.picture->x = item.originalX - travel * item.deep;
    if (item.standIn) item.standIn->x = item.picture->x + travel;
  }
  if (pBulletGroup) pBulletGroup->x = -travel;
  pScenarioOffset = to;
}

// Ends the shot one second before the given time, so the time must be at least 1000. It replaces
// an end already set, which is how a crash puts it off.
void Slingshot::restartIn(Milliseconds time) {
  pTimer.cancel();
  pTimer = pPlayScope.after(time - 1000, [this] {
    // The frame handler picks this up and begins the pause that brings the projectile back.
    pState = State::MustPause;
    for (const Piece& piece : pPieces) {
      if (!inPlay(piece)) continue;
      // Each enemy left is afraid if one of them was hit hard during this shot, and laughs
      // otherwise.
      const std::string role = pIsStrongCrash ? "fear" : "laugh";
      const int number = gRandom->upTo(pTwin.sounds);
      pPlayScope.after(kVoiceAfter,
                       [this, role, number] { playSound(fmt::format("{}{}", role, number)); });
    }
    pIsStrongCrash = false;
  });
}

// Turns a shot into a crash, once per shot, as the state then changes. Static bodies such as the
// ground do not count unless the data makes them dynamic.
void Slingshot::onBulletCollision(Body& other, float force) {
  if (pState != State::Shoot || other.type() != BodyType::Dynamic || force <= kCrashForce) return;
  pState = State::Crashing;
  playSound("snowballimpact");
}

void Slingshot::onGlobalCollision(Body& a, Body& b, float force) {
  if (pState != State::Crashing || force <= kHardForce) return;
  // Must come before the enemies are dealt with: checkGameEnd may set pTimer to the next round,
  // and restartIn would cancel that. For a shot at 0 the last crash that can prolong it comes at
  // 6000 ms, and the shot then ends at 7000.
  if (gClock->now() + kAfterCrash <= pLatestShotEnd) restartIn(kAfterCrash);
  for (Body* body : {&a, &b}) {
    Piece* piece = pieceOf(*body);
    if (!piece || !piece->enemy) continue;
    pIsStrongCrash = true;
    if (force > pTwin.knockOut && inPlay(*piece)) {
      knockOut(*piece);
      checkGameEnd();
    }
  }
  if (force <= kLoudForce) return;
  for (Body* body : {&a, &b}) {
    const Piece* piece = pieceOf(*body);
    // A piece does not start its sound again while its channel still plays, as blocks that tumble
    // collide many times over.
    if (!piece || piece->audio.empty() || gAudio->active(piece->audioChannel)) continue;
    gAudio->play(sound(piece->audio), {.channel = piece->audioChannel});
  }
}

void Slingshot::checkEnemyOutOfBounds() {
  // A design area from the screen's left edge, and on a wider screen past what it shows.
  const float edge = std::max(visibleArea().right, kDesignSize.x);
  // One enemy a frame, since checkGameEnd may end the round. Another that is also outside is found
  // in the next frame, as the state is then still Crashing.
  for (Piece& piece : pPieces) {
    if (!inPlay(piece) || piece.picture->contentPosition().x <= edge) continue;
    knockOut(piece);
    checkGameEnd();
    return;
  }
}

// Marks the enemy at once, so that it no longer counts as in play, though its picture stays for
// another 300 ms. The caller runs checkGameEnd afterwards.
void Slingshot::knockOut(Piece& enemy) {
  enemy.knockedOut = true;
  playNumbered("death", pTwin.sounds);
  pPlayScope.after(kBurstAfter, [this, picture = enemy.picture] { destroyEnemy(picture); });
}

void Slingshot::destroyEnemy(const Handle<Image>& enemy) {
  // A restart within those 300 ms has already removed the picture, and then there is nothing to
  // burst.
  if (!enemy || !pBulletGroup) return;
  pBulletGroup->add<Emitter>(*pExplosion, enemy->position());
  playSound("enemyexplosion");
  enemy.remove();
}

// Called after each knockout. While an enemy is left it only reports the success; after the last
// one it replaces the shot's timer with the next round or, after the final round, the completion.
void Slingshot::checkGameEnd() {
  if (std::ranges::any_of(pPieces, [this](const Piece& piece) { return inPlay(piece); }))
    return report(GameEvent::Right);
  pState = State::GameFinished;
  pTimer.cancel();
  if (pIteration < pIterations) {
    pDisplayGroup.dispatch({game_events::kRoundSolved});
    pTimer = pPlayScope.after(kNextRound, [this] { nextIteration(); });
  } else {
    pTimer = pPlayScope.after(kCompletion, [this] { reportCompleted(); });
  }
}

// Moves the camera and the bands, and carries out those changes of state that are due in a frame.
// Nothing happens before the first round has been laid out.
void Slingshot::onEnterFrame() {
  if (!pLaidOut || !pBullet) return;
  if (pState == State::Shooting) {
    if (pDrag == Drag::None) {
      moveScenario(pScenarioOffset - kHomeSpeed);
      updateRubbers(false);
    } else if (pDrag == Drag::Gliding) {
      // Brakes towards 0 from either side without passing it: a speed of -30 comes to rest after
      // 30 frames. After a further second the camera slides home.
      pSpeed =
          pSpeed > 0 ? std::max(pSpeed - kGlideBrake, 0.f) : std::min(pSpeed + kGlideBrake, 0.f);
      moveScenario(pScenarioOffset - pSpeed);
      if (pSpeed == 0 && !pDragTimer.active()) {
        pDragTimer = pPlayScope.after(kGlideRest, [this] { pDrag = Drag::None; });
      }
    }
  } else {
    // The bands follow the projectile until it passes its rest position, then let go and hang
    // there.
    updateRubbers(pBullet->x >= pRest.x);
  }
  switch (pState) {
    case State::Shoot:
      moveScenario();
      if (pBullet->x > pTargetPosition + kPastTarget) pState = State::Failed;
      break;
    case State::Crashing:
      moveScenario(pBullet->x, true);
      checkEnemyOutOfBounds();
      break;
    case State::Failed:
      restartIn(kAfterFailure);
      // Leaves Failed at once. Otherwise each frame would set the timer anew, and it would never
      // run out.
      pState = State::Restarting;
      break;
    case State::MustPause:
      pState = State::Paused;
      pTimer.cancel();
      pTimer = pPlayScope.after(kPause, [this] {
        resetBullet();
        pState = State::Shooting;
      });
      break;
    default: break;
  }
}

// Finds the piece a body belongs to, or null for the projectile and the scenery. The picture is
// checked first, since a piece whose picture is gone still holds its old body pointer, which must
// not be matched with another body.
Slingshot::Piece* Slingshot::pieceOf(const Body& body) {
  const auto found = std::ranges::find_if(
      pPieces, [&](const Piece& piece) { return piece.picture && piece.body == &body; });
  return found == pPieces.end() ? nullptr : &*found;
}

bool Slingshot::inPlay(const Piece& enemy) const {
  return enemy.enemy && !enemy.knockedOut && enemy.picture;
}

// Picks one of the numbered sounds, from 1 to count: "death" with 9 gives death1 to death9.
void Slingshot::playNumbered(const std::string& role, int count) const {
  playSound(fmt::format("{}{}", role, gRandom->upTo(count)));
}
