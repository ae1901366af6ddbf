/*
 * Lays three scenario buttons over the dressing room. The parameters received by create are kept,
 * and a tap sends on a copy with the chosen number filled in, so the model, its home and the
 * callback travel through unchanged.
 */
#include "scenes/dressupgame/choosescenario.h"

#include "core/booksystem/config.h"
#include "core/booksystem/soundmanager.h"
#include "core/scenenames.h"

void ChooseScenario::create(const SceneParams& params) {
  useConfiguredLanguage();
  pParams = params.as<ScenarioParams>();
  SceneLayer* layer =
      loadLayout(pDisplayGroup, "resource/dressupgame/choosescenario/choosescenario.xml",
                 Path("resource/dressupgame/"));
  if (!layer) return trace("Error: Login XML file doesn't exist");
  layer->pId = "dressRoomScene";
  // Touches on the backdrop stop here and do not reach the dressing room underneath.
  layer->group("background").swallowInput();
  for (int scenario = 1; scenario <= 3; ++scenario) {
    layer->onButton(fmt::format("scenariobutton{}", scenario),
                    [this, scenario] { chooseScenario(scenario); });
  }
  layer->onButton("previousbutton", [] { gScenes->hideOverlay(kSceneFade); });
}

void ChooseScenario::enter() { playMainMusic("maintheme"); }

void ChooseScenario::chooseScenario(int scenarioId) {
  pauseMainMusic();
  ScenarioParams params = pParams;
  params.scenarioId = scenarioId;
  // The dressing room is kept, so that its model can come home to it.
  gScenes->visitScene(scenes::kScenario, kSceneFade, params);
}
