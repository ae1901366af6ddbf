/*
 * Takes over a layout made for playing again, with its message replaced, and makes each of its
 * three buttons store a default level and go to the main menu.
 */
#include "scenes/users/chooseuserlevel.h"

#include "core/booksystem/progressmanager.h"
#include "core/booksystem/sceneitems/simpletextitem.h"
#include "core/booksystem/scenelayer.h"
#include "core/booksystem/soundmanager.h"
#include "core/buttons.h"
#include "core/scenenames.h"
#include "util/localize.h"

void ChooseUserLevel::create(const SceneParams&) {
  addBackdrop(pDisplayGroup, 0.8f);
  SceneLayer* layer =
      loadLayout(pDisplayGroup, "resource/popups/endgame/playagainbuttons.xml", "resource/popups/");
  // Without the layout only the backdrop is there, with no buttons and no voice.
  if (!layer) return;
  layer->item<SimpleTextItem>("message").changeText(_->t("Choose your difficulty level"));
  for (const int level : {1, 2, 3}) {
    layer->onButton(fmt::format("restartlevel{}", level), [level] {
      gProgressManager->setDefaultLevel(level);
      gScenes->gotoScene(scenes::kMainMenu, kSceneFade);
    });
  }
  gSoundManager->directPlayVoiceOff("choosedifficulty.mp3");
}
