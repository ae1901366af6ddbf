#pragma once

#include "support/testgame.h"

// The players of the games in the slots of the bookshop and the theatre, for tests that walk
// through a whole book. Each lives beside its game's own tests.

GamePlayer cardPairsPlayer(bool music);
GamePlayer hideAndSeekPlayer();
GamePlayer memorizePositionsPlayer();
GamePlayer memorizeSequencePlayer();
GamePlayer shopListPlayer();
GamePlayer repeatSequencePlayer();
GamePlayer listenAndRecognizePlayer();
GamePlayer xylophonePlayer();
GamePlayer sortByVolumePlayer();
GamePlayer pianolaPlayer();
