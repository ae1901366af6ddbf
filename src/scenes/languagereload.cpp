/*
 * Clears gSoundInstructions, then fades on to the scene in pParams.
 */
#include "scenes/languagereload.h"

#include "scenes/shellstate.h"

void LanguageReload::enter() {
  gSoundInstructions.clear();
  gScenes->gotoScene(pParams.scene, kFade);
}
