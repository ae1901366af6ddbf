/*
 * Runs a short splash on two timers that both count from enter(): the dragon's pictures are
 * swapped after 1.5 seconds, and the title screen follows after 3.5.
 */
#include "scenes/mbksplash.h"

#include "core/booksystem/config.h"
#include "core/booksystem/soundhandlers.h"
#include "core/scenenames.h"
#include "platform/audio/audio.h"

namespace {

constexpr Milliseconds kWakeTime = 1500;
constexpr Milliseconds kShowTime = 3500;

}  // namespace

void MbkSplash::create(const SceneParams&) {
  useConfiguredLanguage();
  pLayer = loadLayout(pDisplayGroup, "resource/splash/mbksplash.xml");
  if (!pLayer) return trace("Error: Login XML file doesn't exist");
  pJingle = loadSound("resource/sound/moonbrook.mp3");
}

void MbkSplash::enter() {
  // Set before the layout is checked, so the title screen comes even when there is nothing to show
  // here.
  pScope.after(kShowTime, [] { gScenes->gotoScene(scenes::kTitle, kSceneFade); });
  if (!pLayer) return;
  gAudio->play(pJingle);
  pScope.after(kWakeTime, [this] { wakeDragon(); });
}

void MbkSplash::wakeDragon() {
  pLayer->group("dragon1").visible = false;
  pLayer->group("dragon2").visible = true;
  gAudio->play(gSoundHandlers->crowd);
}
