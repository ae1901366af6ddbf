/*
 * Shows the model, borrowed from the dressing room, on a chosen backdrop with its own music.
 * create() moves her display group into this scene, and giveModelBack() runs the lender's
 * callback, either from the previous button or after the scene has gone. Touches on the backdrop
 * drive a trail, and captureScenario() supplies the picture for both the puzzle and the mail.
 */
#include "scenes/dressupgame/scenario.h"

#include "core/booksystem/buildsettings.h"
#include "core/booksystem/config.h"
#include "core/booksystem/soundmanager.h"
#include "core/designarea.h"
#include "core/navigation.h"
#include "core/scenenames.h"
#include "core/storelinks.h"
#include "platform/desktop/desktop.h"
#include "platform/display/image.h"
#include "platform/display/stage.h"
#include "platform/input/touchtracker.h"
#include "platform/render/screen.h"
#include "scenes/genericpopup.h"
#include "scenes/lib/optionsmenu.h"
#include "scenes/lib/outside.h"
#include "scenes/lib/parentalgate.h"
#include "scenes/puzzlegame/puzzlelevels.h"
#include "scenes/shellstate.h"
#include "util/analyticsmanager.h"

namespace {

const Path kFolder = "resource/dressupgame/";
constexpr Vec2 kBackdropSize{1333, 960};
constexpr float kCornerInset = 70;
constexpr float kScenarioMusicVolume = 0.7f;

/// Where the model stands on each backdrop, from its place in the dressing room.
Vec2 shiftOn(int scenarioId) {
  switch (scenarioId) {
    case 1: return {-150, 20};
    case 2: return {-100, 50};
    case 3: return {-150, 30};
    // An id without a case of its own leaves her at her dressing room position.
    default: return {};
  }
}

}  // namespace

void Scenario::create(const SceneParams& params) {
  useConfiguredLanguage();
  // Stored before the layout is loaded, so that afterExit() can still run the callback when
  // loading fails and create() returns early.
  pParams = params.as<ScenarioParams>();
  SceneLayer* layer = loadLayout(pDisplayGroup, kFolder + "scenario/scenario.xml", kFolder);
  if (!layer) return trace("Error: Login XML file doesn't exist");
  pLayer = layer;
  layer->pId = "scenarioScene";

  auto& backdrop = layer->pDisplayGroup.add<Image>(
      kFolder + fmt::format("scenario/scenario{}.jpg", pParams.scenarioId), kBackdropSize,
      Vec2{666, 480});
  // The backdrop is added after the layout's own items and would cover them if it stayed in front.
  backdrop.toBack();
  trackTouches(pScope, backdrop,
               {.onPress = [this](const Touch& touch) { onTouchBackground(touch); },
                .onMove = [this](const Touch& touch) { onTouchBackground(touch); },
                .onRelease = [this](const Touch& touch) { onTouchBackground(touch); }});
  backdrop.swallowInput();

  pShift = shiftOn(pParams.scenarioId);
  if (pParams.model) {
    Group& model = pParams.model->pDisplayGroup;
    pDisplayGroup.insert(model);
    // The home position is in content coordinates. With a home of {600, 500}, backdrop 2 puts her
    // at {500, 550}.
    model.setPosition(pParams.home + pShift);
  }

  layer->onButton("previousbutton", [this] {
    // Done before the change of scene, so the lender has her again by the time the dressing room
    // is asked for. The call in afterExit() then finds no callback and does nothing.
    giveModelBack();
    gScenes->gotoScene(scenes::kDressingRoom);
  });

  const std::vector<OptionsMenu::Option> options{
      {"musicon"},
      {"homebutton", [] { gScenes->gotoScene(scenes::kMainMenu, kSceneFade); }},
      {"puzzlebutton", [this] { startPuzzle(); }}};
  auto& menu = layer->pDisplayGroup.attach<OptionsMenu>(options);
  // Measured from the visible area, so the menu stays 70 from the corner whatever part of the
  // design the screen shows.
  const Rect screen = visibleDesignArea();
  menu.pDisplayGroup.setPosition({screen.right - kCornerInset, screen.bottom - kCornerInset});

  pTrail = layer->getItemById<EmitterItem>("touchemitter");
  if (pTrail) {
    pTrail->stop();
    // The trail becomes a child of the scene's group, because onTouchBackground() places it in
    // that group's coordinates.
    pDisplayGroup.insert(pTrail->pDisplayGroup);
  }
  pGate = pDisplayGroup.attach<ParentalGate>();
  pGate->pDisplayGroup.setPosition(designOrigin());
}

void Scenario::enter() {
  gAudio->play(loadSound(kFolder + "wren/sound/wren3.mp3"));
  // The handler is looked up first, so that coming back to this scene does not preload the music
  // again while it is registered.
  if (!gSoundManager->getHandlerById("scenario"))
    gSoundManager->preload("scenario", kFolder + "scenario/scenario.mp3");
  gSoundManager->setMusicVolume(kScenarioMusicVolume);
  playMainMusic("scenario");
}

void Scenario::exit() {
  gSoundManager->setMusicVolume();
  stopMainMusic();
  playMainMusic("maintheme");
}

void Scenario::afterExit() {
  // She stays on the backdrop while it fades. Then the dressing room, if it is still there, has
  // her back; one that has gone took its behaviour with it, and she goes with this scene.
  giveModelBack();
}

void Scenario::giveModelBack() {
  // The callback is emptied before it runs, so the model is handed back at most once, even if the
  // call leads back here.
  if (pParams.callback) std::exchange(pParams.callback, {})();
}

void Scenario::onTouchBackground(const Touch& touch) {
  // The trail is missing when the layout has no such emitter or did not load; touches then have no
  // effect.
  if (!pTrail) return;
  Group& trail = pTrail->pDisplayGroup;
  trail.setPosition(pDisplayGroup.contentToLocal(touch.position));
  // A cancelled touch has to stop the trail too, or it would go on running without a finger on the
  // screen.
  if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled) {
    pTrail->stop();
  } else {
    pTrail->start();
  }
}

Bitmap Scenario::captureScenario(const std::optional<std::string>& fileName, bool toPhotoLibrary) {
  // The frame follows her vertical shift but not the horizontal one: on backdrop 2 its centre
  // moves 50 down, although she stands 100 further left.
  const Rect area = Rect::around(gStage->center() + Vec2{0, pShift.y}, kPictureSize);
  Bitmap picture = gScreen->capture(area);
  // A failed write is traced and nothing more; the caller still gets the bitmap.
  if (fileName && !picture.save(inTemporary(*fileName))) {
    trace("The picture {} could not be written", *fileName);
  }
  if (toPhotoLibrary) {
    gDesktop->saveToPhotoLibrary(picture, pScope, [](const DesktopReply& reply) {
      if (!reply.done()) return;
      gScenes->showOverlay(
          scenes::kGenericPopup, kAtOnce,
          GenericPopupParams{.message = "Your outfit design has been saved in the photo roll.",
                             .okbuttontext = "Ok"});
    });
  }
  return picture;
}

void Scenario::startPuzzle() {
  // Taken before the popup is shown, so that the popup is not in the picture and the file has been
  // written by the time a level can be chosen.
  captureScenario(kCustomPicture);
  gScenes->showOverlay(scenes::kChooseLevelPopup, kAtOnce, PuzzleChoiceParams{customPuzzle()});
}

void Scenario::shareScenario() {
  if (!pGate) return;
  pGate->pDisplayGroup.toFront();
  pGate->show([this] {
    // The counter goes up after every share, so the next picture gets a new name instead of
    // overwriting this attachment: tosend3.png is followed by tosend4.png.
    const std::string file = fmt::format("tosend{}.png", gShareCounter);
    captureScenario(file);
    const BuildSettings& settings = gConfig->settings();
    const std::string& site = settings.webSite;
    const std::string body = fmt::format(
        "I have designed this outfit with <a href=\"{}\">Pompom</a>, an app by "
        "<a href=\"{}\">{}</a>.<br/>You will find more of their apps <a href=\"{}\">here</a> "
        "and on <a href=\"{}\">their web page</a>.",
        gAppLink.value_or(site), site, settings.developerName, gDeveloperLink.value_or(site), site);
    composeMail(pScope, {.subject = "My outfit from Pompom",
                         .body = body,
                         .bodyIsHtml = true,
                         .attachment = inTemporary(file)});
    ++gShareCounter;
    if (gAnalytics) gAnalytics->logEvent("share_outfit");
  });
}
