/*
 * Chains two scope timers of 100 ms, so the fade starts about 200 ms after entering.
 */
#include "scenes/buildinitems.h"

#include "core/booksystem/config.h"
#include "core/scenenames.h"

void BuildInItems::create(const SceneParams&) { useConfiguredLanguage(); }

void BuildInItems::enter() {
  pScope.after(100, [this] { buildInItems(); });
}

void BuildInItems::buildInItems() {
  pScope.after(100, [] { gScenes->gotoScene(scenes::kMakerSplash, kSceneFade); });
}
