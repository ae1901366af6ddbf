#include "games.h"

GameModules allGames() { return {}; }
