/*
 * Turns the place of a slider's knob into a puzzle level and shows that level's number of pieces.
 * create puts the knob where the saved level belongs; sliderTouch then moves it and passes the
 * level to showLevel. The level lives in gPuzzlesData rather than in the popup, so startPuzzle
 * reads there what the last move stored.
 */
#include "scenes/puzzlegame/chooselevelpopup.h"

#include <algorithm>
#include <cmath>

#include "core/booksystem/config.h"
#include "core/booksystem/scenelayer.h"
#include "core/booksystem/soundhandlers.h"
#include "core/booksystem/soundmanager.h"
#include "core/buttons.h"
#include "core/scenenames.h"
#include "platform/audio/audio.h"
#include "platform/input/touchtracker.h"

namespace {

const Path kPopups = "resource/popups/";

std::string piecesOf(int level) {
  const PuzzleGrid grid = gridOf(level);
  return std::to_string(grid.columns * grid.rows);
}

}  // namespace

// Level 1 stands at the start of the track, a higher level n at n steps from it. With four levels
// a step would be 76.25, which puts level 2 at 857.5 and level 4 at the end, 1010.
float ChooseLevelPopup::knobPosition(int level) {
  constexpr float kStep = (kTrackEnd - kTrackStart) / static_cast<float>(kPuzzleLevels.size());
  return level <= 1 ? kTrackStart : kTrackStart + kStep * static_cast<float>(level);
}

// Undoes knobPosition: with four levels, 857.5 is half the way, half of three bands is 1.5, and
// rounding down and adding 1 gives level 2. The last level needs the very end of the track.
int ChooseLevelPopup::levelAt(float knobX) {
  const float share =
      (std::clamp(knobX, kTrackStart, kTrackEnd) - kTrackStart) / (kTrackEnd - kTrackStart);
  const auto bands = static_cast<float>(kPuzzleLevels.size() - 1);
  return static_cast<int>(std::floor(share * bands)) + 1;
}

void ChooseLevelPopup::create(const SceneParams& params) {
  pPuzzleId = params.as<PuzzleChoiceParams>().puzzleId;
  useConfiguredLanguage();
  addBackdrop(pDisplayGroup, 0.8f);
  SceneLayer* layer = loadLayout(pDisplayGroup, kPopups + "puzzlelevelpopup.xml", kPopups);
  if (!layer) return trace("[Login Scene] - Error: Login XML file doesn't exist");
  layer->onButton("closebutton", [] { gScenes->hideOverlay(); });
  layer->onButton("playbutton", [this] { startPuzzle(); });
  Group& knob = layer->group("sliderbutton");
  pKnob = knob;
  pNumPieces = layer->item<SimpleTextItem>("numpieces");
  const int level = gPuzzlesData->getLastLevel();
  knob.x = knobPosition(level);
  pNumPieces->changeText(piecesOf(level));
  trackTouches(pScope, knob,
               {.onPress = [this](const Touch& touch) { sliderTouch(touch); },
                .onMove = [this](const Touch& touch) { sliderTouch(touch); },
                .onRelease = [this](const Touch& touch) { sliderTouch(touch); }});
}

void ChooseLevelPopup::enter() {
  gAudio->play(loadSound(SoundManager::speechFile("choosepieces.mp3")));
}

void ChooseLevelPopup::sliderTouch(const Touch& touch) {
  Group& knob = *pKnob;
  const float finger = knob.parent()->contentToLocal(touch.position).x;
  if (touch.began()) {
    // Kept for the whole drag, so that the knob does not jump to the finger.
    pGrab = finger - knob.x;
    return;
  }
  if (!touch.moved()) return;
  knob.x = std::clamp(finger - pGrab, kTrackStart, kTrackEnd);
  showLevel(levelAt(knob.x));
}

void ChooseLevelPopup::showLevel(int level) {
  const std::string pieces = piecesOf(level);
  // Many moves fall within one level, so the sound waits for a new count.
  if (pieces != pNumPieces->pTextAsString) {
    gAudio->play(gSoundHandlers->snap);
    pNumPieces->changeText(pieces);
  }
  gPuzzlesData->setLastLevel(level);
}

void ChooseLevelPopup::startPuzzle() {
  const PuzzleGrid grid = gridOf(gPuzzlesData->getLastLevel());
  gScenes->gotoScene(scenes::kPuzzleCreator, kAtOnce,
                     PuzzleCutParams{pPuzzleId, grid.rows, grid.columns});
}
