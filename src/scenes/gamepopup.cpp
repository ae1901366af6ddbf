/*
 * Celebrates in an overlay and reports the player's choice through the global gContinue, which
 * both ways out set before they hide it. The timers of enter start the flowers and then the music
 * with a spoken line; exit restores the volume and picks the music by pLeaves.
 */
#include "scenes/gamepopup.h"

#include "core/booksystem/scenelayer.h"
#include "core/booksystem/soundhandlers.h"
#include "core/booksystem/soundmanager.h"
#include "core/buttons.h"
#include "core/navigation.h"
#include "platform/display/stage.h"
#include "platform/system/random.h"
#include "platform/system/trace.h"

namespace {

const Path kPopups = "resource/popups/";

}  // namespace

void GamePopup::create(const SceneParams& /*params*/) {
  // Until the child chooses, nothing is to be played again.
  gContinue = true;
  addBackdrop(pDisplayGroup, 0.7f);
  pFountain = pDisplayGroup.attach<FlowerFountain>();
  // Without the layout there is no figure and no back button, but the play button below is still
  // added.
  if (SceneLayer* layer =
          loadLayout(pDisplayGroup, kPopups + "endgame/pompomanimation.xml", kPopups)) {
    pPompom = layer->item<AnimationItem>("pompom");
    layer->onButton("backbutton", [this] { leave(); });
  }
  Image& again = addButton(pScope, pDisplayGroup, "resource/common/playbutton_big.png",
                           gStage->center() + Vec2{150, 40}, [this] { playAgain(); }, {200, 200});
  popIn(pScope, again, 1000, 1200);
  stopMainMusic();
}

void GamePopup::enter() {
  gAudio->play(gSoundHandlers->crowd);
  pScope.after(500, [this] { pFountain->startFlowerBomb(); });
  pScope.after(1200, [] {
    gSoundManager->setMusicVolume(0.5f);
    playMainMusic("endgame");
    gSoundManager->directPlayVoiceOff(fmt::format("finishgame{}.mp3", gRandom->upTo(2)));
  });
  if (pPompom) pPompom->startAnimation("happy");
}

void GamePopup::exit() {
  gSoundManager->setMusicVolume();
  gSoundManager->stopVoiceOff();
  pLeaves ? stopMainMusic() : playMainMusic("gamemusic");
}

void GamePopup::playAgain() {
  gContinue = false;
  gScenes->hideOverlay();
}

void GamePopup::leave() {
  gContinue = true;
  // Must be set before the overlay is hidden: exit reads it to stop the music rather than return
  // to the game's.
  pLeaves = true;
  gScenes->hideOverlay();
  gotoBookMenu(gBackTo.bookId);
}
