/*
 * Builds a book's menu from its XML layout and leads from a tapped slot to its game. The group
 * that a slot shows, sticker or silhouette, is collected in pSlots during create and shrunk almost
 * to nothing; enter then pops the groups in one after another, so create has to come first. A tap
 * on the super game is refused with a spoken line until the book's games are completed; otherwise
 * gBackTo is set and the game or the puzzle chooser opens.
 */
#include "scenes/activities.h"

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/config.h"
#include "core/booksystem/scenelayer.h"
#include "core/booksystem/soundhandlers.h"
#include "core/booksystem/soundmanager.h"
#include "core/buttons.h"
#include "core/navigation.h"
#include "scenes/shellstate.h"
#include "scenes/slots.h"
#include "util/analyticsmanager.h"

namespace {

constexpr Milliseconds kPopInInterval = 100;

std::string silhouetteId(int slot) { return fmt::format("silouette{}", slot); }

}  // namespace

void Activities::create(const SceneParams& params) {
  pBookId = params.as<BookMenuParams>().bookId;
  gSoundManager->stopVoiceOff();
  useConfiguredLanguage();
  SceneLayer* layer =
      loadLayout(pDisplayGroup, "resource/activities/" + pBookId + "/activities.xml");
  if (!layer) return;
  gBookManager->loadBook(pBookId);
  layer->onButton("homebutton", [] { gScenes->gotoScene(scenes::kMainMenu, kSceneFade); });
  // A layout may hold fewer slots: the loop ends at the first number without a silhouette.
  for (int slot = 1; slot <= kSuperGameSlot && layer->getItemById(silhouetteId(slot)); ++slot)
    addSlot(*layer, slot);
  if (gAnalytics) gAnalytics->logEvent("enter_book_menu", {{"bookId", pBookId}});
}

void Activities::addSlot(SceneLayer& layer, int slot) {
  Group& silhouette = layer.group(silhouetteId(slot));
  Group& sticker = layer.group(fmt::format("sticker{}", slot));
  const bool won = isSlotWon(pBookId, slot);
  (won ? silhouette : sticker).visible = false;
  Group& shown = *pSlots.emplace_back(won ? &sticker : &silhouette);
  shown.setScale(0.0001f);
  shown.onTap(pScope, [this, slot] { playGame(slot); });
}

void Activities::playGame(int slot) const {
  if (slot == kSuperGameSlot && !allGamesCompleted(pBookId)) {
    return gSoundManager->directPlayVoiceOff("cannotplaysupergame.mp3");
  }
  gAudio->play(gSoundHandlers->tap);
  gBackTo = {pBookId};
  if (pBookId == kJigsawBook && slot == kJigsawSlot)
    return gScenes->gotoScene(scenes::kChoosePuzzle, kSceneFade);
  stopMainMusic();
  gBookManager->gotoScene(sceneOfSlot(slot));
}

void Activities::enter() {
  playMainMusic("maintheme");
  // The insertion succeeds only while the book is not yet in the shared set, so a repeated visit
  // skips the instructions.
  if (gSoundInstructions.insert(pBookId).second)
    gSoundManager->directPlayVoiceOff("submenu" + pBookId + ".mp3");
  Milliseconds delay = 0;
  for (Group* slot : pSlots) popIn(pScope, *slot, 700, delay += kPopInInterval);
}

void Activities::exit() { gSoundManager->stopVoiceOff(); }
