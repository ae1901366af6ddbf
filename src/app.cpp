#include "app.h"

#include "core/ads/adsmanager.h"
#include "core/booksystem/bookmanager.h"
#include "core/booksystem/codeanimationsmanager.h"
#include "core/booksystem/config.h"
#include "core/booksystem/progressmanager.h"
#include "core/booksystem/soundhandlers.h"
#include "core/booksystem/soundmanager.h"
#include "core/designarea.h"
#include "core/libs/crossselling/moreapps.h"
#include "core/navigation.h"
#include "core/purchases/library.h"
#include "core/storelinks.h"
#include "games.h"
#include "platform/desktop/desktop.h"
#include "platform/display/imagesheet.h"
#include "platform/display/pictures.h"
#include "platform/display/stage.h"
#include "platform/system/device.h"
#include "platform/system/random.h"
#include "platform/system/service.h"
#include "platform/system/trace.h"
#include "scenes/lib/devicenavigationbuttonsmanager.h"
#include "scenes/lib/versionchecker.h"
#include "scenes/puzzlegame/userdata/puzzlesdata.h"
#include "scenes/shellstate.h"
#include "screens.h"
#include "util/analyticsmanager.h"
#include "util/localize.h"
#include "util/tablehelper.h"

namespace {

constexpr Color kCream = Color::hex(0xfff6e6);

constexpr std::pair<const char*, const char*> kPacks[] = {
    {"paint", "Paint and Color"},
    {"maths", "Math Games"},
    {"direction", "Direction and Space Games"},
    {"music", "Music Games"},
    {"memory", "Memory Games"},
    {"dressup", "Dress up"},
    {"games", "Arcade Games"}};

/// The scenes whose screen views are reported.
const std::vector<std::string> kTrackedScenes = {
    "mainmenu", "paint", "puzzle", "parentsarea", "bookscene", "bookactivities", "dressingroom"};

/// A build without a store, or without ads, shows none; nor does one for Amazon, whose ads we do
/// not serve.
std::unique_ptr<AdService> makeAdService(const BuildSettings& settings) {
  const std::string& platform = settings.platform;
  if (settings.disableAds || (platform != "android" && platform != "apple"))
    return std::make_unique<OemManager>();
  const AdsSettings ads{
      .crosspromotion =
          CrossPromotionSettings{settings.crossSellingUrl + "moonbrook/moreapps/moreappspopup.xml",
                                 platform, settings.bundleId},
      .adnetwork = AdNetworkKeys{settings.androidAdKey, settings.iosAdKey}};
  return std::make_unique<AdsManager>(ads, std::make_unique<HttpAdNetwork>(settings.adServer));
}

AnalyticsOptions analyticsOptions(const BuildSettings& settings) {
  const auto given = [](const std::string& id) {
    return id.empty() ? std::nullopt : std::optional(id);
  };
  return {.enabled = settings.analyticsEnabled,
          .gaTestingId = given(settings.analyticsTestingId),
          .gaProductionId = given(settings.analyticsProductionId),
          .sceneTrackingEnabled = true,
          .scenesToTrack = kTrackedScenes,
          .developing = settings.debugMode && gDevice->info.simulator,
          .playingLabel = [] {
            return gBookManager->pId + "-" + gBookManager->getCurrentSceneName().value_or("");
          }};
}

bool isThisDevice(const std::string& id) { return !id.empty() && id == gDevice->info.id; }

void prepareScreen() {
  gDevice->keepAwake = true;
  gDevice->statusBarHidden = true;
  gStage->background = kCream;
  drawSideBars();
  // Pompom stands idle on nearly every screen, and decoding her takes longer than all the rest of
  // one. Her other sheets, a town's worth of memory together, are each shown on a few screens.
  gPictures->keep(
      ImageSheet::load("resource/pompom/idle.png", "resource/pompom/idle.json")->picture);
  // The celebration follows every win, and reading its pictures would hold up the step that opens
  // it.
  for (const char* picture : {"level1", "level2", "level3"}) {
    gPictures->keep(std::string("resource/popups/") + picture + ".png");
  }
  for (int flower = 1; flower <= 5; ++flower) {
    gPictures->keep(fmt::format("resource/popups/endgame/flor{}.png", flower));
  }
}

void loadServices() {
  gFiles->removeLeftoverDrafts();
  gPuzzlesData->loadFile();
  gConfig->init();
  gLibrary->load();
  for (const auto& [id, name] : kPacks) gLibrary->add(id, name);
  gUsersManager->load();
  gProgressManager->load();
  useConfiguredLanguage();
  _->init();
  gSoundManager->init();
  gSoundManager->preload("maintheme", "resource/sound/maintheme.mp3");
  gSoundManager->preload("endgame", "resource/sound/endgamemusic.mp3");
}

/// A child who comes back to the app finds the town, not the middle of a game.
void onSystemEvent(SystemEvent event) {
  const std::string scene = gScenes->sceneName();
  trace("System event in {}", scene);
  if (event != SystemEvent::Suspend) return;
  // The app's own dialogs cover its window; a child who took a photo is still drawing.
  if (gDesktop && gDesktop->busy()) return;
  if (scene == scenes::kPuzzle) {
    gScenes->gotoScene(scenes::kChoosePuzzle);
  } else if (scene != scenes::kMainMenu && scene.find("users") == std::string::npos) {
    gScenes->gotoScene(scenes::kMainMenu);
  }
}

}  // namespace

/// Built from the top down, and ended from the bottom up.
struct App::Services {
  const BuildSettings settings;

  Service<PuzzlesData> puzzlesData{gPuzzlesData};
  Service<TableHelper> tableHelper{th};
  Service<Config> config{gConfig, settings};
  Service<Library> library{gLibrary};
  ServicePointer<AdService> ads{gAdsManager, makeAdService(settings)};
  Service<AnalyticsManager> analytics{gAnalytics, analyticsOptions(settings),
                                      std::make_unique<HttpAnalyticsClient>(settings.analyticsUrl)};
  Service<UsersManager> users{gUsersManager};
  Service<ProgressManager> progress{gProgressManager};
  Service<Localize> localizer{_, gConfig->getTextLanguage()};
  Service<CodeAnimationManager> codeAnimations{gCodeAnimationsManager};
  Service<SoundManager> sounds{gSoundManager};
  Service<SoundHandlers> interfaceSounds{gSoundHandlers};
  Service<GameModules> games{gGameModules, allGames()};
  Service<DeviceNavigationButtonsManager> backKey{gDeviceNavigationButtonsManager};
  Service<BookManager> books{gBookManager};
  Scope scope;
};

App::App(const BuildSettings& settings) : pServices(std::make_unique<Services>(settings)) {
  if (isThisDevice(settings.debugDevice)) gConfig->pDebugMode = true;
  if (isThisDevice(settings.playerDevice)) gConfig->pEditingMode = false;
  gTracer->setPrinting(gConfig->pDebugMode);

  prepareScreen();
  // The first numbers after a seed from the clock are thrown away.
  for (int i = 0; i < 2; ++i) gRandom->fraction();
  loadServices();
  setStoreLinks(settings);
  gVersionURL = settings.versionUrl;
  gMoreAppsXML.reset();
  resetShellState();
  gBackTo = {};
  defineScenes();
  pServices->scope.listen(gDevice->systemEvents(), onSystemEvent);
}

// The scenes use the services, so they go first.
App::~App() {
  gScenes->clear();
  gStage->freeRemoved();
}

void App::start() {
  const bool skipsTitle = isThisDevice(pServices->settings.debugDevice);
  gScenes->gotoScene(skipsTitle ? scenes::kMainMenu : scenes::kBuildInItems, kSceneFade);
}
