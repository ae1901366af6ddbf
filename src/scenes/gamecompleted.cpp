/*
 * Builds the celebration in create and plays it from enter on timers: crowd and flowers first,
 * then music, and after two seconds either the sticker or the buttons to play again. The sticker's
 * path ends at the same buttons, only later and lower. Which path is taken rests on pFirstWin,
 * which create reads before the win may be recorded. A restart hides the overlay and hands the
 * chosen level to the game's startGame.
 */
#include "scenes/gamecompleted.h"

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/progressmanager.h"
#include "core/booksystem/soundhandlers.h"
#include "core/booksystem/soundmanager.h"
#include "core/buttons.h"
#include "platform/display/stage.h"
#include "platform/system/random.h"
#include "scenes/slots.h"
#include "util/easing.h"
#include "util/xmlparser.h"

namespace {

const Path kPopups = "resource/popups/";
constexpr float kStickerScale = 0.85f;
/// How far above the middle of the screen the awards hang.
constexpr float kAwardHeight = 170;

void sayOneOf(const char* lines, int count) {
  gSoundManager->directPlayVoiceOff(fmt::format("{}{}.mp3", lines, gRandom->upTo(count)));
}

/// The last of the book's stickers that is for that scene, or null.
const XmlNode* stickerFor(const XmlNode& book, const std::string& sceneId) {
  const XmlNode* found = nullptr;
  for (const XmlNode* item : book.children("item")) {
    if (item->attribute("scene") == sceneId) found = item;
  }
  return found;
}

}  // namespace

void GameCompleted::create(const SceneParams& params) {
  pParams = params.as<CelebrationParams>();
  // The jigsaw is recognised by its scene name and takes its ids from its own book and slot, not
  // from gBookManager.
  const bool isJigsaw = gScenes->sceneName() == scenes::kPuzzle;
  pBookId = isJigsaw ? kJigsawBook : gBookManager->pId;
  pSceneId = isJigsaw ? sceneOfSlot(kJigsawSlot) : gBookManager->getCurrentSceneName().value_or("");
  // Asked now: the game may record its win while the celebration fades in.
  pFirstWin =
      !gProgressManager->isGameCompleted(gProgressManager->pCurrentUser.id, pBookId, pSceneId);

  addBackdrop(pDisplayGroup, 0.7f);
  pFountain = pDisplayGroup.attach<FlowerFountain>();
  buildCharacter();
  buildButtons();
  stopMainMusic();
}

void GameCompleted::buildCharacter() {
  SceneLayer* layer = loadLayout(pDisplayGroup, kPopups + "endgame/pompomanimation.xml", kPopups);
  if (!layer) return;
  pPompom = layer->item<AnimationItem>("pompom");
  layer->onButton("backbutton", [] { gotoBookMenu(gBackTo.bookId); });
}

void GameCompleted::buildButtons() {
  pButtons = loadLayout(pDisplayGroup, kPopups + "endgame/playagainbuttons.xml", kPopups);
  if (!pButtons) return;
  Group& layer = pButtons->pDisplayGroup;
  // Stays hidden until showRestartButtons, so that the praise or the sticker comes first.
  layer.visible = false;
  // All three buttons are wired up even when the game has no levels; they are then merely hidden,
  // and the place of the middle one is still read below.
  for (const int level : {1, 2, 3}) {
    const std::string id = fmt::format("restartlevel{}", level);
    pButtons->onButton(id, [this, level] { restartGame(level); });
    pButtons->group(id).visible = pParams.data.hasLevels;
  }
  if (pParams.data.hasLevels) return;
  // The single play button stands 20 below the hidden middle one. The position is converted
  // because the picture becomes a child of the layer, and so moves and shrinks with it later.
  const Vec2 place =
      layer.contentToLocal(pButtons->group("restartlevel2").contentPosition()) + Vec2{0, 20};
  auto& play = layer.add<Image>("resource/common/playbutton_big.png", Vec2{200, 200}, place);
  play.onTap(pScope, [this] { restartGame(std::nullopt); });
}

void GameCompleted::enter() {
  gAudio->play(gSoundHandlers->crowd);
  pScope.after(500, [this] { pFountain->startFlowerBomb(); });
  pScope.after(1500, [] {
    gSoundManager->setMusicVolume(0.5f);
    playMainMusic("endgame");
  });
  if (pPompom) {
    pPompom->startAnimation("idle");
    pompomAnimation1();
  }

  // The choice is made as the scene is entered and carried in the timer as a copy. A repeated win,
  // or a game without a sticker, goes straight to the buttons.
  pScope.after(2000, [this, awards = pFirstWin && pParams.data.hasSticker] {
    awards ? showSticker() : showRestartButtons(false);
  });
}

void GameCompleted::exit() {
  gSoundManager->setMusicVolume();
  // Whoever leads out of the game, by the back button or the back key, leaves its music behind.
  gScenes->isLeavingScene() ? stopMainMusic() : playMainMusic(pParams.music);
}

/// One cycle of her hopping, which starts the next.
void GameCompleted::pompomAnimation1() {
  // Both leaps read the figure's height now, before any tween has moved it, so it must be at rest
  // when this is called. At y 400 each leap rises to 300 and lands on 400 again.
  Group& figure = pPompom->pDisplayGroup;
  const auto leap = [&](Milliseconds delay, float lean, Callback onStart, Callback onLanding) {
    pScope.tween(figure, {.y = figure.y - 100,
                          .rotation = lean,
                          .time = 300,
                          .delay = delay,
                          .easing = easeOut,
                          .onStart = std::move(onStart)});
    pScope.tween(figure, {.y = figure.y,
                          .rotation = 0,
                          .time = 300,
                          .delay = delay + 300,
                          .easing = easeIn,
                          .onComplete = std::move(onLanding)});
  };
  leap(500, -20, [this] { pPompom->startAnimation("happy"); }, {});
  // The first leap fills 500 to 1100 ms and this one 1600 to 2200 ms; its landing starts the next
  // cycle, with the figure back at rest.
  leap(1600, 20, {}, [this] { pompomAnimation1(); });
}

void GameCompleted::showSticker() {
  const auto stickers = XmlParser::loadElement(kPopups + "endgame/stickers.xml", "stickers");
  const XmlNode* book = stickers ? stickers->child(pBookId) : nullptr;
  const XmlNode* item = book ? stickerFor(*book, pSceneId) : nullptr;
  // A missing file, book or sticker entry costs only the award: the player still gets the buttons.
  if (!item) return showRestartButtons(false);

  // Asked here and not in create, so that a win recorded during the fade-in can count.
  const bool opensSuperGame = allGamesCompleted(pBookId);
  const XmlNode* superGame = opensSuperGame ? book->child("supergame") : nullptr;
  // Alone, the sticker hangs 275 right of the middle; with a super game it moves in to 130 to
  // leave room for the second award at 450.
  Image& sticker = addAward(*item, superGame ? 130 : 275);
  sticker.setScale(0.0001f);
  // Once grown, the sticker goes over to its endless pulse between 0.85 and 0.75, 700 ms each way.
  // The callbacks hold a reference, so the sticker must stay in the display group while it pulses.
  pScope.tween(sticker, {.scale = kStickerScale,
                         .time = 700,
                         .easing = easeOutElastic,
                         .onComplete = [this, &sticker] { stickerAnimation1(sticker); }});
  if (superGame) {
    popIn(pScope, addAward(*superGame, 450), 700, 1500);
    gSoundManager->directPlayVoiceOff("supergame.mp3");
  }
  if (!opensSuperGame) sayOneOf("sticker", 3);
  // A second award gets 2500 ms instead of 1000 before the buttons appear.
  pScope.after(superGame ? 2500 : 1000, [this] { showRestartButtons(true); });
}

Image& GameCompleted::addAward(const XmlNode& xml, float offsetX) {
  return pDisplayGroup.add<Image>("resource/activities/" + xml.value().value_or(""), xml.size(),
                                  gStage->center() + Vec2{offsetX, -kAwardHeight});
}

void GameCompleted::stickerAnimation1(Image& sticker) {
  pScope.tween(sticker, {.scale = 0.75f, .time = 700, .onComplete = [this, &sticker] {
                           stickerAnimation2(sticker);
                         }});
}

void GameCompleted::stickerAnimation2(Image& sticker) {
  pScope.tween(sticker, {.scale = kStickerScale, .time = 700, .onComplete = [this, &sticker] {
                           stickerAnimation1(sticker);
                         }});
}

void GameCompleted::showRestartButtons(bool afterSticker) {
  // After a sticker the praise has already been spoken by showSticker. The line comes before the
  // check for the layout, so it is heard even without buttons.
  if (!afterSticker) sayOneOf("finishgame", 2);
  if (!pButtons) return;
  Group& layer = pButtons->pDisplayGroup;
  // After a sticker the layer sits 130 lower, at 170 instead of 300 above the middle, to keep
  // clear of the award.
  layer.setPosition(gStage->center() - Vec2{200, afterSticker ? 170.f : 300.f});
  layer.setScale(0.7f);
  layer.visible = true;
  popIn(pScope, pButtons->group("buttons"), 1000);
}

// The level is empty when the call comes from the single play button of a game without levels.
void GameCompleted::restartGame(std::optional<int> level) {
  // A line of praise that went on would keep the game from saying its instruction.
  gSoundManager->stopVoiceOff();
  gScenes->hideOverlay();
  if (pParams.startGame) pParams.startGame(level);
}
