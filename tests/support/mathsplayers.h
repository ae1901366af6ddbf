#pragma once

#include <vector>

#include "support/testgame.h"

/// The players of the maths book, in the order of its scenes.
const std::vector<GamePlayer>& mathsPlayers();
