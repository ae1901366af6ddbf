/*
 * Builds the end panel in drawing order, the dimming before the layout that lies over it, and then
 * ties each button to the scene manager or to the caller's callback.
 */
#include "scenes/lib/finishpanel.h"

#include "core/booksystem/scenelayer.h"
#include "core/buttons.h"
#include "core/scenenames.h"
#include "platform/scene/scenemanager.h"
#include "platform/system/trace.h"

namespace {

const Path kPopups = "resource/popups/";
constexpr float kDimming = 0.8f;

}  // namespace

SceneLayer* loadFinishPanel(Group& parent, const std::string& backTo, Callback restart) {
  addBackdrop(parent, kDimming);
  SceneLayer* layer = loadLayout(parent, kPopups + "puzzlecompleted.xml", kPopups);
  if (!layer) {
    trace("Error: Scene XML file doesn't exist");
    return nullptr;
  }
  layer->onButton("closebutton", [] { gScenes->hideOverlay(); });
  layer->onButton("restartbutton", std::move(restart));
  // The scene name is captured by copy, since the button may be tapped long after the caller's
  // string has gone.
  layer->onButton("previousbutton", [backTo] { gScenes->gotoScene(backTo, kSceneFade); });
  for (const char* hidden : {"sendbutton", "savebutton", "characterok"})
    layer->group(hidden).visible = false;
  return layer;
}
