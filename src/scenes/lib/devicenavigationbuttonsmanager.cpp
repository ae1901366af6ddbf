#include "scenes/lib/devicenavigationbuttonsmanager.h"

#include "core/navigation.h"
#include "platform/system/device.h"

DeviceNavigationButtonsManager* gDeviceNavigationButtonsManager = nullptr;

namespace {

constexpr Milliseconds kDimmingPeriod = 4000;

void dimNavigationBar() { gDevice->navigationBarDimmed = true; }

void closeApp() { gDevice->exitRequested = true; }
void toBookMenu() { gotoBookMenu(gBackTo.bookId); }
template <const char* kScene>
void to() {
  gScenes->gotoScene(kScene, kSceneFade);
}

struct Rule {
  std::string_view namePiece;
  void (*stepBack)();
};

/// The first that fits counts, so "choosepuzzle" and the book's whole-page "onebyonepuzzle" must
/// come before the jigsaw's "puzzle".
constexpr Rule kSceneRules[] = {
    {"licensesplash", closeApp},
    {"activities", to<scenes::kMainMenu>},
    {"mainmenu", to<scenes::kSelectUser>},
    {"bookscene", toBookMenu},
    {"dressingroom", to<scenes::kMainMenu>},
    {"memory", toBookMenu},
    {"paint", to<scenes::kMainMenu>},
    {"choosepuzzle", toBookMenu},
    {"onebyonepuzzle", toBookMenu},
    {"puzzle", to<scenes::kChoosePuzzle>},
    {"selectuser", to<scenes::kTitle>},
};

/// Under these overlays no game is running, so there is nothing to go back to.
constexpr Rule kOverlayRules[] = {
    {"gamecompleted", toBookMenu},
    {"choosegamelevel", toBookMenu},
    {"finishmemorypopup", toBookMenu},
    {"finishpuzzlepopup", toBookMenu},
};

bool contains(std::string_view name, std::string_view piece) {
  return name.find(piece) != std::string_view::npos;
}

/// False when no rule fits.
bool follow(std::span<const Rule> rules, std::string_view name) {
  for (const Rule& rule : rules) {
    if (!contains(name, rule.namePiece)) continue;
    rule.stepBack();
    return true;
  }
  return false;
}

}  // namespace

DeviceNavigationButtonsManager::DeviceNavigationButtonsManager() {
  if (gDevice->info.platformName != "Android") return;
  dimNavigationBar();
  pScope.every(kDimmingPeriod, dimNavigationBar);
  pScope.listen(gInput->keys(), onKeyEvent);
}

bool DeviceNavigationButtonsManager::onKeyEvent(const KeyEvent& event) {
  if (event.key != Key::Back || event.phase != KeyPhase::Up) return false;
  navigationActions();
  return true;
}

void DeviceNavigationButtonsManager::navigationActions() {
  const std::string overlay = gScenes->overlayName();
  if (overlay.empty()) {
    follow(kSceneRules, gScenes->sceneName());
    return;
  }
  // A new player must be given a level.
  if (contains(overlay, "chooseuserlevel")) return;
  // Leaving the scene closes the overlay on the way, which tells it that its game is left.
  follow(kOverlayRules, overlay);
  if (gScenes->overlay()) gScenes->hideOverlay();
}
