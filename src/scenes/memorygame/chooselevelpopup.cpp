/*
 * Turns the position of a dragged knob into one of four card counts and passes the chosen level to
 * whoever opened the popup. `create` reads the stored level and places the knob by it; from then
 * on a drag updates `pLevel`, the number shown and the saved file together. Play closes the
 * overlay and calls the callback with `pLevel`. `pLayer` stays null when the layout fails to load,
 * which is why `enter` tests it.
 */
#include "scenes/memorygame/chooselevelpopup.h"

#include <algorithm>
#include <cmath>

#include "core/booksystem/sceneitems/simpletextitem.h"
#include "core/booksystem/scenelayer.h"
#include "core/booksystem/soundhandlers.h"
#include "core/booksystem/soundmanager.h"
#include "core/buttons.h"
#include "core/scenenames.h"
#include "platform/audio/audio.h"
#include "platform/input/touchtracker.h"
#include "platform/system/jsontable.h"
#include "platform/system/trace.h"
#include "scenes/memorygame/memorylevels.h"

namespace memorygame {

namespace {

/// The knob's way along the track, in design units.
constexpr float kTrackStart = 502;
constexpr float kTrackEnd = 810;
constexpr float kTrackLength = kTrackEnd - kTrackStart;
/// The first three levels share the track; the last waits at its very end.
constexpr int kBands = 3;
constexpr Transition kHide = fade(300);

// Spaces the levels 77 units apart, so level 1 rests at 579 and level 4 at 810; `levelAt` maps
// these places back to the same levels.
float knobAt(int level) {
  return kTrackStart + kTrackLength / kHighestLevel * static_cast<float>(level);
}

// At 656 the share is 0.5, and floor(1.5) + 1 gives level 2. Needs x at or beyond `kTrackStart`,
// since a smaller one would give level 0 or less.
int levelAt(float x) {
  const float share = (x - kTrackStart) / kTrackLength;
  return std::min(static_cast<int>(std::floor(share * kBands)) + 1, kHighestLevel);
}

std::string countOf(int level) { return std::to_string(kLevels[level - kLowestLevel].cards); }

}  // namespace

int ChooseLevelPopup::loadFile() {
  return integerOf(loadSavedTable(kDataFile), "level", kLowestLevel, kHighestLevel, kDataFile.name)
      .value_or(kLowestLevel);
}

void ChooseLevelPopup::saveFile(int level) { saveTableLater({{"level", level}}, kDataFile); }

void ChooseLevelPopup::create(const SceneParams& params) {
  pCallback = params.as<LevelParams>().callback;
  addBackdrop(pDisplayGroup, 0.8f);
  pLayer = loadLayout(pDisplayGroup, "resource/popups/memorylevelpopup.xml", "resource/popups/");
  if (!pLayer) return trace("[Login Scene] - Error: Login XML file doesn't exist");
  pLayer->onButton("closebutton", [] { gScenes->hideOverlay(kHide); });
  pLayer->onButton("playbutton", [this] { startMemory(); });
  Group& knob = pLayer->group("sliderbutton");
  knob.touches().clear();
  knob.taps().clear();
  const auto follow = [this](const Touch& touch) { sliderTouch(touch); };
  trackTouches(pScope, knob, {.onPress = follow, .onMove = follow, .onRelease = follow});
  pLevel = loadFile();
  knob.x = knobAt(pLevel);
  // The count shown is the count that Play deals, from the first moment.
  showCount();
}

void ChooseLevelPopup::enter() {
  if (pLayer) gSoundManager->directPlayVoiceOff("memorygamecount.mp3");
}

void ChooseLevelPopup::exit() { gSoundManager->stopVoiceOff(); }

void ChooseLevelPopup::sliderTouch(const Touch& touch) {
  Group& knob = pLayer->group("sliderbutton");
  const float finger = pLayer->pDisplayGroup.contentToLocal(touch.position).x;
  if (touch.began()) {
    // Keeps the knob from jumping under the finger: pressed at 600 with the knob at 579, the
    // offset is 21, and a move to 680 puts the knob at 659, level 2.
    pOffset = finger - knob.x;
    return;
  }
  if (!touch.moved()) {
    pOffset = 0;
    return;
  }
  knob.x = std::clamp(finger - pOffset, kTrackStart, kTrackEnd);
  pLevel = levelAt(knob.x);
  // Compared before `showCount` rewrites the text, so the snap sounds on a change of count and not
  // on moves within a band.
  if (countOf(pLevel) != pLayer->item<SimpleTextItem>("numpieces").pTextAsString)
    gAudio->play(gSoundHandlers->snap);
  showCount();
  saveFile(pLevel);
}

void ChooseLevelPopup::showCount() {
  auto& count = pLayer->item<SimpleTextItem>("numpieces");
  if (count.pTextAsString != countOf(pLevel)) count.changeText(countOf(pLevel));
}

void ChooseLevelPopup::startMemory() {
  gScenes->hideOverlay(kHide);
  if (pCallback) pCallback(pLevel);
}

}  // namespace memorygame
