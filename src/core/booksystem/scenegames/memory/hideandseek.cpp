/*
 * Runs each round as a chain of timed tweens with taps closed by pShowing, then takes a single
 * answer. dealRound fades in shuffled places and a random thing, startExposition slides the thing
 * to the first place, hides it and sends the places through the middle to new spots, and
 * expositionComplete opens the taps. Index 0 of pHidingPlaces is the right answer throughout, so
 * that vector must keep its order. Either answer closes the taps again and fades the round out
 * within the pause.
 */
#include "core/booksystem/scenegames/memory/hideandseek.h"

#include "core/buttons.h"
#include "platform/system/random.h"
#include "util/easing.h"

namespace {

constexpr Milliseconds kFade = 500;
constexpr Milliseconds kBeforeSlide = 500;
constexpr Milliseconds kSlide = 700;
constexpr Milliseconds kVanish = 300;
/// From the end of the vanishing until the places gather.
constexpr Milliseconds kBeforeGathering = 400;
constexpr Milliseconds kMove = 500;
constexpr Milliseconds kPopIn = 700;
constexpr Milliseconds kRevealDelay = 500;
constexpr Milliseconds kReveal = 300;
/// Where the hiding places gather, in the middle of the game.
constexpr Vec2 kMiddle{666, 480};

}  // namespace

HideAndSeek::HideAndSeek()
    : RoundGame({.area = kFullArea,
                 .needs = {"sound", "items/item", "hidingplaces/item", "positions/position",
                           "itemorigin", "puzzles/puzzle/numplaces"},
                 .module = "hideandseek",
                 .puzzles = PuzzleOrder::AsItemSays,
                 .waitsForPlay = true}) {}

void HideAndSeek::buildGame(const XmlNode& item) {
  pXMLItems = item.listed("items", "item");
  pXMLHidingPlaces = item.listed("hidingplaces", "item");
  pPositions = readPositions(item, "positions", "left", "top");
  pOrigin = readPoint(*item.child("itemorigin"), "left", "top");
}

void HideAndSeek::dealRound(const XmlNode& puzzle) {
  pShowing = true;
  pHidingPlaces.clear();
  const auto looks = th->unsortTable(pXMLHidingPlaces);
  const auto spots = th->unsortTable(pPositions);
  // Each place needs a look and a spot of its own, so the shorter list caps the count: with 5
  // looks and 4 spots, a numplaces of 6 is cut to 4.
  const int most = static_cast<int>(std::min(looks.size(), spots.size()));
  const int count = readClamped(puzzle, "numplaces", 2, 1, most);
  for (int i = 0; i < count; ++i) {
    Group& place = addImage(round(), *looks[i], spots[i]);
    place.alpha = 0;
    round().scope().tween(place, {.alpha = 1, .time = kFade});
    place.onTap(round().scope(), [this, i] { onTapItem(i); });
    pHidingPlaces.push_back(&place);
  }
  // The draw starts at 1, hence the step down to an index below.
  const auto drawn = static_cast<std::size_t>(gRandom->upTo(static_cast<int>(pXMLItems.size())));
  pItem = &addImage(round(), *pXMLItems[drawn - 1], pOrigin);
  pItem->alpha = 0;
  const Milliseconds exposition = readClamped(puzzle, "expositiontime", 1000, 0, 10'000);
  round().scope().tween(*pItem,
                        {.alpha = 1, .time = kFade, .onComplete = [this, exposition, spots] {
                           startExposition(exposition, spots[0]);
                         }});
}

void HideAndSeek::startExposition(Milliseconds exposition, Vec2 hidingSpot) {
  Scope& scope = round().scope();
  scope.tween(*pItem,
              {.position = hidingSpot, .time = kSlide, .delay = kBeforeSlide, .easing = easeOut});
  // With an exposition of 1000 ms the thing reaches its place at 1200, starts to vanish at 2200
  // and is gone at 2500; the places set off for the middle at 2900 and stand on their new spots at
  // 3900.
  const Milliseconds vanish = kBeforeSlide + kSlide + exposition;
  scope.tween(*pItem, {.alpha = 0, .time = kVanish, .delay = vanish});
  // A fresh shuffle, so a place may also land on the spot it left.
  const auto spread = th->unsortTable(pPositions);
  for (std::size_t i = 0; i < pHidingPlaces.size(); ++i) {
    Group& place = *pHidingPlaces[i];
    const bool last = i + 1 == pHidingPlaces.size();
    const auto goOut = [this, &place, to = spread[i], last] {
      round().scope().tween(
          place, {.position = to, .time = kMove, .easing = easeOut, .onComplete = [this, last] {
                    if (last) expositionComplete();
                  }});
    };
    scope.tween(place, {.position = kMiddle,
                        .time = kMove,
                        .delay = vanish + kVanish + kBeforeGathering,
                        .easing = easeOut,
                        .onComplete = goOut});
  }
}

void HideAndSeek::expositionComplete() {
  pShowing = false;
  // The thing is still unseen here; it moves to where its place went, so that the answer shows it
  // there.
  pItem->setPosition(pHidingPlaces.front()->position());
}

void HideAndSeek::onTapItem(std::size_t place) {
  if (pShowing || !playing()) return;
  // Closed at the first tap, so a second one during the pause cannot answer again.
  pShowing = true;
  pItem->toFront();
  if (place == 0) {
    pItem->alpha = 1;
    popIn(round().scope(), *pItem, kPopIn);
    finishRound();
  } else {
    playSound("wrong");
    reject(TryAgain::Soon);
    round().scope().tween(*pItem, {.alpha = 1, .time = kReveal, .delay = kRevealDelay});
    dealAgain();
  }
  fadeOutBeforeTheNext();
}

void HideAndSeek::fadeOutBeforeTheNext() {
  std::vector<Group*> shown = pHidingPlaces;
  shown.push_back(pItem);
  for (Group* group : shown) {
    // The fade ends just as the pause does. After a wrong tap the reveal takes until 800 ms, so
    // the thing stays in full view for a while only if the pause is longer than 1300 ms.
    round().scope().tween(*group, {.alpha = 0, .time = kFade, .delay = pOptions.pause - kFade});
  }
}
