/*
 * Waits one tick after entering, then fades to the editor or to the scene named after the
 * element's type, and falls back to startReading when that scene cannot be used.
 */
#include "core/booksystem/scenes/loading.h"

#include "core/booksystem/config.h"
#include "core/scenenames.h"
#include "platform/system/trace.h"

void Loading::enter() {
  if (pParams.sceneXML) pScope.after(1, [this] { goOn(); });
}

void Loading::goOn() const {
  const bool edits =
      gConfig->pEditingMode && !pParams.forceNotEdition && gScenes->isDefined(scenes::kEditor);
  const std::string type = pParams.sceneXML->attribute("type", "");
  const std::string name = edits ? scenes::kEditor : scenes::kBookScenePrefix + type;
  // Refusing kLoading and kBrowser keeps a type from leading back here.
  if (!gScenes->isDefined(name) || name == scenes::kLoading || name == scenes::kBrowser) {
    trace("Unknown scene type: {}", type);
    return gBookManager->startReading();
  }
  gScenes->gotoScene(name, kBookFade, BookSceneParams{pParams.sceneXML});
}
