#pragma once

#include <set>
#include <string>

// What the shell's screens remember from one visit to the next.

/// How far the town was scrolled when it was left.
extern float gMainMenuScroll;
/// The books whose menu has spoken its instruction.
extern std::set<std::string> gSoundInstructions;
/// Numbers the pictures that the activities share by mail.
extern int gShareCounter;

/// Gives all of these the values that they have at launch.
void resetShellState();
