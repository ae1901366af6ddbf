/*
 * Fills one popup layout for both questions and notices, told apart by whether there is a cancel
 * text. Each button goes through answer, which runs the callback first and then closes the popup
 * if it is still the current overlay. The music pauses while the popup is up and resumes in exit.
 */
#include "scenes/genericpopup.h"

#include "core/booksystem/sceneitems/simpletextitem.h"
#include "core/booksystem/scenelayer.h"
#include "core/booksystem/soundmanager.h"
#include "core/buttons.h"
#include "core/scenenames.h"
#include "platform/scene/scenemanager.h"
#include "util/localize.h"

void GenericPopup::create(const SceneParams& params) {
  const auto popup = params.as<GenericPopupParams>();
  // Silences any line still being spoken before the popup plays its own.
  gSoundManager->stopVoiceOff();
  addBackdrop(pDisplayGroup, 0.8f);
  SceneLayer* layer = loadLayout(pDisplayGroup, "resource/popups/genericpopup.xml");
  if (!layer) return trace("[Login Scene] - Error: Login XML file doesn't exist");

  layer->onButton("yesbutton", [this] { onOkButton(); });
  layer->onButton("nobutton", [this] { onCancelButton(); });
  if (!popup.cancelbuttontext) {
    Group& yes = layer->group("yesbutton");
    Group& no = layer->group("nobutton");
    no.visible = false;
    // Moves the lone yes button halfway towards the hidden one: with yes at 100 and no at 300 it
    // lands on 200.
    yes.x += (no.x - yes.x) / 2;
  }
  if (popup.message) layer->item<SimpleTextItem>("message").changeText(*popup.message);
  pCallback = popup.callback;
  if (popup.audioHandler) gAudio->play(popup.audioHandler);
  pauseMainMusic();
}

void GenericPopup::exit() { resumeMainMusic(); }

void GenericPopup::answer(bool yes) {
  if (pCallback) pCallback(yes);
  // The callback may have put another scene or overlay in our place, which is not ours to end.
  if (gScenes->overlay() != this) return;
  gSoundManager->stopVoiceOff();
  gScenes->hideOverlay();
}

// The cancel text is what brings up the no button, so it must be given here although it is not
// displayed.
void askYesOrNo(const std::string& message, const std::string& voice,
                std::function<void(bool)> answer) {
  gScenes->showOverlay(
      scenes::kGenericPopup, kAtOnce,
      GenericPopupParams{.message = _->t(message),
                         .callback = std::move(answer),
                         .audioHandler = loadSound(SoundManager::speechFile(voice)),
                         .okbuttontext = _->t("Yes"),
                         .cancelbuttontext = _->t("No")});
}

// With neither callback nor cancel text, the one button left just closes the popup.
void showNotice(const std::string& message, const std::string& voice) {
  gScenes->showOverlay(
      scenes::kGenericPopup, kAtOnce,
      GenericPopupParams{.message = _->t(message),
                         .audioHandler = loadSound(SoundManager::speechFile(voice)),
                         .okbuttontext = _->t("Ok")});
}
