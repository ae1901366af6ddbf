/*
 * Holds the stage pointer and frees the removed objects in batches.
 */
#include "platform/display/stage.h"

#include <utility>

Stage* gStage = nullptr;

// Each batch is taken out of the list first, since freeing an object may add more; the loop goes
// on until none are left.
void Stage::freeRemoved() {
  while (!pRemoved.empty()) std::exchange(pRemoved, {}).clear();
}
