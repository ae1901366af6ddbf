#pragma once

#include <string>

#include "support/testgame.h"

// The players of the games in the slots of the books, for tests that walk through a whole book.
// Each lives beside its game's own tests.

// The bookshop.
GamePlayer cardPairsPlayer(bool music);
GamePlayer hideAndSeekPlayer();
GamePlayer memorizePositionsPlayer();
GamePlayer memorizeSequencePlayer();
GamePlayer shopListPlayer();
GamePlayer repeatSequencePlayer();

// The theatre.
GamePlayer listenAndRecognizePlayer();
GamePlayer xylophonePlayer();
GamePlayer sortByVolumePlayer();
GamePlayer pianolaPlayer();

// The bus ride.
GamePlayer fillTheGapsPlayer();
GamePlayer mazeWithArrowsPlayer();
GamePlayer traceShapesPlayer();
GamePlayer mazeWithExamplePlayer();
GamePlayer shortestPathPlayer();
GamePlayer molesPlayer();

// The park.
GamePlayer crossTheRiverPlayer();
GamePlayer platformRunnerPlayer();
GamePlayer airHockeyPlayer();
GamePlayer slingshotPlayer(std::string screen);
GamePlayer catchFallingObjectsPlusPlayer();
