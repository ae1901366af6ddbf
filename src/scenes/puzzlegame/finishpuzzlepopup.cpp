/*
 * Shows the finish panel after a jigsaw and lets one star per level drop onto it. create lays the
 * stars out, huge and invisible, each paired with a stopped emitter; enter tweens them into place,
 * and starFinished sets off the emitter of the star that has landed. A timer changes the music and
 * the character, and exit undoes the music and stops whatever is still running.
 */
#include "scenes/puzzlegame/finishpuzzlepopup.h"

#include "core/booksystem/config.h"
#include "core/booksystem/scenelayer.h"
#include "core/booksystem/soundhandlers.h"
#include "core/booksystem/soundmanager.h"
#include "core/buttons.h"
#include "core/navigation.h"
#include "core/scenenames.h"
#include "platform/audio/audio.h"
#include "scenes/lib/finishpanel.h"
#include "util/easing.h"

namespace {

constexpr Vec2 kStarSize{96, 93};
constexpr Vec2 kFirstStar{520, 280};
constexpr float kStarPitch = 85;
constexpr float kStarGrowth = 20;
constexpr char kStarTag[] = "finishpuzzlestar";
constexpr Milliseconds kHappyDelay = 1000;
constexpr Milliseconds kStarTime = 450;
constexpr Milliseconds kStarInterval = 250;
constexpr float kEndMusicVolume = 0.7f;

}  // namespace

void FinishPuzzlePopup::create(const SceneParams& params) {
  useConfiguredLanguage();
  pSparkle = loadSound("resource/puzzlegame/sound/sparkle.mp3");
  pParams = params.as<PuzzleFinishParams>();
  SceneLayer* layer =
      loadFinishPanel(pDisplayGroup, scenes::kChoosePuzzle, [this] { onRestartButton(); });
  if (!layer) return;
  pCharacter = layer->group("character");
  pCharacterOk = layer->group("characterok");
  layOutStars(layer->pDisplayGroup);
  // The level's own stars take the place of the panel's.
  if (!pStars.empty()) layer->group("stars").visible = false;
  stopMainMusic();
  gAudio->play(gSoundHandlers->crowd);
}

void FinishPuzzlePopup::layOutStars(Group& layer) {
  // A custom puzzle leaves pStars empty, so the panel's own stars stay visible.
  if (pParams.puzzleId.isCustom()) return;
  for (int i = 0; i < pParams.level; ++i) {
    const Vec2 place = kFirstStar + Vec2{kStarPitch * static_cast<float>(i), 0};
    Emitter& stars = layer.add<Emitter>("resource/puzzlegame/puzzle/stars.json", place);
    // Kept and stopped here, for starFinished to start when its star lands.
    stars.removeWhenFinished = false;
    stars.stop();
    Image& star = layer.add<Image>("resource/puzzlegame/victorystar.png", kStarSize, place);
    // Twenty times its size until enter tweens it down to 1.
    star.setScale(kStarGrowth);
    star.alpha = 0;
    pStars.push_back({star, stars});
  }
}

void FinishPuzzlePopup::enter() {
  // The stars fall into place one after another, each sparkling as it lands.
  Milliseconds delay = 0;
  for (Star& star : pStars) {
    Image& image = *star.image;
    // The delay grows by 250 with each star: three stars set out at 250, 500 and 750 and land 450
    // later, at 700, 950 and 1200.
    pScope.tween(image, {.scale = 1,
                         .alpha = 1,
                         .time = kStarTime,
                         .delay = delay += kStarInterval,
                         .easing = easeOut,
                         .tag = kStarTag,
                         .onComplete = [this, &image] { starFinished(&image); }});
  }
  pHappy = pScope.after(kHappyDelay, [this] {
    gSoundManager->setMusicVolume(kEndMusicVolume);
    playMainMusic("endgame");
    if (pCharacter) pCharacter->visible = false;
    if (pCharacterOk) pCharacterOk->visible = true;
  });
}

void FinishPuzzlePopup::exit() {
  // Otherwise the timer could still start the end tune over the main theme that is brought back
  // below.
  pHappy.cancel();
  pSparkle.reset();
  // A star still falling must not land, and call starFinished, once the scene is left.
  gTweens->cancelTagged(kStarTag);
  gSoundManager->setMusicVolume();
  playMainMusic("maintheme");
}

void FinishPuzzlePopup::starFinished(Image* star) {
  if (!star) return;
  const auto found =
      std::ranges::find_if(pStars, [&](const Star& each) { return each.image.get() == star; });
  if (found == pStars.end() || !found->stars) return;
  gAudio->play(pSparkle);
  found->stars->toFront();
  found->stars->start();
}

void FinishPuzzlePopup::onRestartButton() {
  gScenes->showOverlay(scenes::kChooseLevelPopup, fade(200), PuzzleChoiceParams{pParams.puzzleId});
}
