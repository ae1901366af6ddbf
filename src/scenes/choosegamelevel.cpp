/*
 * Gives each button its own copy of the callback and its level, 1 for easy to 3 for hard; a tap
 * hides the overlay before calling back.
 */
#include "scenes/choosegamelevel.h"

#include "core/booksystem/scenelayer.h"
#include "core/buttons.h"
#include "core/navigation.h"

void ChooseGameLevel::create(const SceneParams& params) {
  addBackdrop(pDisplayGroup, 0.7f);
  SceneLayer* layer = loadLayout(pDisplayGroup, "resource/popups/chooselevel.xml");
  if (!layer) return;
  int level = 0;
  for (const char* id : {"easybutton", "mediumbutton", "hardbutton"}) {
    layer->onButton(id, [callback = params.as<LevelChooserParams>().callback, chosen = ++level] {
      gScenes->hideOverlay();
      if (callback) callback(chosen);
    });
  }
}
