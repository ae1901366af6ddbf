/*
 * Defines three globals with their launch values, and restores those on request.
 */
#include "scenes/shellstate.h"

float gMainMenuScroll = 0;
std::set<std::string> gSoundInstructions;
int gShareCounter = 0;

void resetShellState() {
  gMainMenuScroll = 0;
  gSoundInstructions.clear();
  gShareCounter = 0;
}
