/*
 * Gives each bar its own note and decides when the laid row is right. Bar, sound, flags and right
 * place share one index, the bar's position in pPuzzlePieces. With a check button, checkResult
 * compares the bars with their places, sends the wrong ones home, and either finishes the round or
 * lets the "wrong" sound follow; onAllPlaced finishes the round without judging. Both play the row
 * through playRow, which staggers tweens on the bars. A new deal first clears the lock and any
 * pending answer.
 */
#include "core/booksystem/scenegames/music/xylophone.h"

#include <numeric>

#include "core/booksystem/soundmanager.h"
#include "core/buttons.h"

namespace {

constexpr float kReach = 300;
constexpr Milliseconds kNoteGap = 200;
// In a row of 8 bars the last one starts at 7 * 200 = 1400 and stops springing at 1900, well
// inside the 2500 of kAfterRow.
constexpr Milliseconds kSpring = 500;
constexpr float kStruckScale = 0.7f;
/// After a failed check, until the "wrong" sound: long enough to hear a full row, or a moment.
constexpr Milliseconds kAfterRow = 2500;
constexpr Milliseconds kAfterNothing = 100;

}  // namespace

Xylophone::Xylophone()
    : PiecePlacement({.area = kFullArea,
                      .needs = {"originalpositions/position", "puzzles/puzzle/numplacedpieces",
                                "puzzles/puzzle/base"},
                      .rounds = 1},
                     CheckButton::Elastic, kReach) {}

void Xylophone::buildGame(const XmlNode& item) {
  PiecePlacement::buildGame(item);
  pIterations = 1;
  if (!pMustCheck) pOptions.completion.hasLevels = false;
}

void Xylophone::dealRound(const XmlNode& puzzle) {
  pTimer.cancel();
  pLocked = false;
  pBarSounds.clear();
  XmlNode& base = *puzzle.child("base");
  addImage(round(), base, base.position());
  const float homeScale = puzzle.number("initscale", 1);
  addPieces(puzzle, th->unsortTable(pPositions), homeScale, [this](Piece& bar, XmlNode& xml) {
    const std::size_t index = pBarSounds.size();
    pBarSounds.push_back(loadSound(pResourcesPath + xml.attribute("soundfile", "")));
    const auto onTouch = [this, index](const Touch& touch) {
      // With a check button a locked row is mute, and any phase of a touch stops the voice.
      // Without one only the start of a touch counts, and a bar already solved sounds without
      // cutting the voice.
      if (pMustCheck ? pLocked : !touch.began()) return false;
      if (pMustCheck || !pSolved[index]) gSoundManager->stopVoiceOff();
      if (touch.began()) sound(index);
      return false;
    };
    bar.pDisplayGroup.scope().listen(bar.pDisplayGroup.touches(), onTouch);
  });
  // The flags can be sized only after addPieces, and must be ready before the bars placed at the
  // start are marked in them.
  pPrePlaced.assign(pPuzzlePieces.size(), false);
  pSolved.assign(pPuzzlePieces.size(), false);
  const int placed = readClamped(puzzle, "numplacedpieces", 0, 0, kMostThings);
  for (Piece* bar : placeAtStart(placed)) {
    const auto index = std::ranges::find(pPuzzlePieces, bar) - pPuzzlePieces.begin();
    pPrePlaced[index] = pSolved[index] = true;
    bar->pinned = pMustCheck;
  }
}

void Xylophone::sound(std::size_t bar) const {
  if (pBarSounds[bar]) gAudio->play(pBarSounds[bar]);
}

void Xylophone::onRightDrop(Piece& bar) {
  pSolved[std::ranges::find(pPuzzlePieces, &bar) - pPuzzlePieces.begin()] = true;
}

bool Xylophone::isOnOwnPlace(std::size_t bar) const {
  return pPlaces.placeOf(*pPuzzlePieces[bar]) == bar;
}

void Xylophone::onAllPlaced() {
  std::vector<std::size_t> backwards(pPuzzlePieces.size());
  for (std::size_t i = 0; i < backwards.size(); ++i) {
    // Four bars give the order 3, 2, 1, 0. Each bar is set exactly on its place, because playRow
    // cancels any glide still under way.
    backwards[i] = backwards.size() - 1 - i;
    pPuzzlePieces[i]->pDisplayGroup.setPosition(pPlaces.positions()[i]);
  }
  playRow(backwards);
  finishRound();
}

void Xylophone::checkResult() {
  if (pLocked) return;
  pTimer.cancel();
  pTryAgain.cancel();
  std::vector<bool> wrong(pPuzzlePieces.size());
  bool complete = true;
  // All bars are judged before any is sent home. With bars 1 and 2 of four swapped, both are wrong
  // but the row is complete, so it is played; with bar 3 on no place, that bar is wrong and the
  // row stays silent.
  for (std::size_t i = 0; i < wrong.size(); ++i) {
    wrong[i] = !isOnOwnPlace(i) && !pPrePlaced[i];
    complete = complete && pPlaces.placeOf(*pPuzzlePieces[i]);
  }
  for (std::size_t i = 0; i < wrong.size(); ++i) {
    if (wrong[i]) pPlaces.sendHome(*pPuzzlePieces[i]);
  }
  // Once nothing is wrong, the bars' touch sounds and further checks are ignored until the next
  // deal.
  pLocked = std::ranges::none_of(wrong, std::identity());
  if (complete) {
    std::vector<std::size_t> leftToRight(pPuzzlePieces.size());
    std::iota(leftToRight.begin(), leftToRight.end(), 0);
    std::ranges::stable_sort(
        leftToRight, {}, [this](std::size_t bar) { return pPuzzlePieces[bar]->pDisplayGroup.x; });
    playRow(leftToRight, wrong);
  }
  if (pLocked) return finishRound();
  report(GameEvent::Wrong);
  gSoundManager->stopVoiceOff();
  pTimer = pPlayScope.after(complete ? kAfterRow : kAfterNothing, [this] {
    playSound("wrong");
    tryAgain(TryAgain::Soon);
  });
}

void Xylophone::playRow(const std::vector<std::size_t>& order, const std::vector<bool>& wrong) {
  Milliseconds turn = 0;
  for (const std::size_t index : order) {
    Piece& bar = *pPuzzlePieces[index];
    Group& group = bar.pDisplayGroup;
    group.cancelTweens();
    // A fade cut short by the cancelling would leave the bar half seen.
    group.alpha = 1;
    const bool goesHome = !wrong.empty() && wrong[index];
    // Each step is a tween of the bar's own, so that a finger that takes it ends them all.
    bar.pDisplayGroup.scope().tween(
        group, {.time = 0, .delay = turn, .onComplete = [this, index, &bar, goesHome] {
                  sound(index);
                  springFrom(bar.pDisplayGroup.scope(), bar.pDisplayGroup, kStruckScale, kSpring, 0,
                             [&bar, goesHome] {
                               if (goesHome) bar.returnHome();
                             });
                }});
    turn += kNoteGap;
  }
}
