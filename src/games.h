#pragma once

#include "core/booksystem/scenegames/gameitem.h"

/// Every game that a book can place.
GameModules allGames();
