/*
 * Defines the shared navigation state and opens the menu scene of a given book.
 */
#include "core/navigation.h"

BackTo gBackTo;
std::optional<bool> gContinue;

void gotoBookMenu(const std::string& bookId, Transition transition) {
  gScenes->gotoScene(scenes::kActivities, transition, BookMenuParams{bookId});
}
