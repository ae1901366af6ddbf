#include "core/navigation.h"

BackTo gBackTo;

void gotoBookMenu(const std::string& bookId, Transition transition) {
  gScenes->gotoScene(scenes::kActivities, transition, BookMenuParams{bookId});
}
