/*
 * Derives the scene id of a slot, and asks the progress manager whether the current user has
 * completed it.
 */
#include "scenes/slots.h"

#include "core/booksystem/progressmanager.h"

std::string sceneOfSlot(int slot) { return "gamescene" + std::to_string(slot); }

bool isSlotWon(const std::string& bookId, int slot) {
  return gProgressManager
      ->isGameCompleted(gProgressManager->pCurrentUser.id, bookId, sceneOfSlot(slot))
      .completed;
}

bool allGamesCompleted(const std::string& bookId) {
  // Checks slots 1 to 5 and stops at the first one not won.
  for (int slot = 1; slot < kSuperGameSlot; ++slot) {
    if (!isSlotWon(bookId, slot)) return false;
  }
  return true;
}
