/*
 * Runs the celebration in two steps: `create` swaps the main music for crowd noise, and a second
 * later `cheer` brings in the end music, a voice clip and the other character group. `exit` undoes
 * the change of music and volume.
 */
#include "scenes/memorygame/finishmemorypopup.h"

#include "core/booksystem/scenelayer.h"
#include "core/booksystem/soundhandlers.h"
#include "core/booksystem/soundmanager.h"
#include "core/scenenames.h"
#include "platform/audio/audio.h"
#include "scenes/lib/finishpanel.h"
#include "scenes/memorygame/memorylevels.h"

namespace memorygame {

namespace {

constexpr Milliseconds kCheerDelay = 1000;
constexpr float kCheerVolume = 0.7f;

}  // namespace

void FinishMemoryPopup::create(const SceneParams& params) {
  pCallback = params.as<LevelParams>().callback;
  pLayer = loadFinishPanel(pDisplayGroup, scenes::kMainMenu, [this] { onRestartButton(); });
  if (!pLayer) return;
  stopMainMusic();
  gAudio->play(gSoundHandlers->crowd);
}

void FinishMemoryPopup::enter() {
  pScope.after(kCheerDelay, [this] { cheer(); });
}

void FinishMemoryPopup::cheer() {
  gSoundManager->setMusicVolume(kCheerVolume);
  playMainMusic("endgame");
  if (!pLayer) return;
  gSoundManager->directPlayVoiceOff("memorygamewin.mp3");
  pLayer->group("character").visible = false;
  pLayer->group("characterok").visible = true;
}

void FinishMemoryPopup::exit() {
  gSoundManager->setMusicVolume();
  playMainMusic("maintheme");
}

// Passes on the callback this popup was opened with, so the level chosen next goes to the same
// receiver.
void FinishMemoryPopup::onRestartButton() {
  gScenes->showOverlay(scenes::kMemoryChooseLevel, kSceneFade, LevelParams{pCallback});
}

}  // namespace memorygame
