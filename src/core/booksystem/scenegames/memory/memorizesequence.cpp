/*
 * Deals every picture onto its final place, turns a random few into travellers and shows their
 * order by sending them out one at a time. pSolutionObjects holds the travellers in that order,
 * and pIndex is the number due next. pPlayingSequence blocks drags and the clue button from the
 * deal until expositionComplete, and again while the clue button replays the showing. A drop
 * counts only if it is both the right traveller and the right place; when all are solved the round
 * ends.
 */
#include "core/booksystem/scenegames/memory/memorizesequence.h"

#include "core/booksystem/sceneitems/imageitem.h"
#include "core/buttons.h"
#include "util/easing.h"

namespace {

constexpr Milliseconds kFadeTime = 500;
/// The board is whole once it has faded in, after a wait as long as the fade. The child is then
/// given a moment to look at it before the first thing sets off.
constexpr Milliseconds kShownAfter = 2 * kFadeTime;
constexpr Milliseconds kLookTime = 1000;
// This comes to 2000 ms: 500 of waiting, 500 of fading in and 1000 of looking.
constexpr Milliseconds kFirstDeparture = kShownAfter + kLookTime;
constexpr Milliseconds kDepartureInterval = 1500;
constexpr Milliseconds kTravelTime = 1000;
constexpr Milliseconds kGatherTime = 700;

}  // namespace

MemorizeSequence::MemorizeSequence()
    : RoundGame(
          {.area = kFullArea,
           .needs = {"objects/object", "finalpositions/position", "initialpositions/position"},
           .module = "memorizesequence",
           .puzzles = PuzzleOrder::AsItemSays,
           .waitsForPlay = true}) {}

void MemorizeSequence::buildGame(const XmlNode& item) {
  pXMLObjects = item.listed("objects", "object");
  pFinalPositions = readPositions(item, "finalpositions", "left", "top");
  pInitialPositions = readPositions(item, "initialpositions", "left", "top");
  // Every object needs a place of its own.
  if (pXMLObjects.size() > pFinalPositions.size()) pXMLObjects.resize(pFinalPositions.size());
  if (XmlNode* clue = item.child("cluebutton")) {
    Group& button = buildItem<ImageItem>(pGameGroup, *clue, "resource/common/").pDisplayGroup;
    button.setPosition(clue->position());
    addPressFeedback(pScope, button, [this] { onTouchClueButton(); });
  }
  if (XmlNode* front = item.child("frontlayer"))
    pFrontLayer = addImage(pGameGroup, *front, front->position());
}

// Fades the old objects out and then calls `done` once, from the last object's tween. With no
// objects there is no tween to call it, so it is called directly.
void MemorizeSequence::clearRound(Callback done) {
  pPlayingSequence = true;
  for (std::size_t k = 0; k < pObjects.size(); ++k) {
    const bool last = k + 1 == pObjects.size();
    round().scope().tween(*pObjects[k],
                          {.alpha = 0, .time = kFadeTime, .onComplete = last ? done : Callback()});
  }
  if (pObjects.empty()) done();
}

void MemorizeSequence::dealRound(const XmlNode& puzzle) {
  pObjects.clear();
  pSolutionObjects.clear();
  pExpositionTime = readTime(puzzle, "expositiontime");
  const auto pictures = th->unsortTable(pXMLObjects);
  const auto count = static_cast<int>(pictures.size());
  const int length = readClamped(puzzle, "numitems", 1, 1,
                                 std::min(count, static_cast<int>(pInitialPositions.size())));
  std::vector<XmlNode*> chosen;
  // Taking the first entries of a shuffle means that no picture is chosen twice.
  for (const int k : th->unsortedTable(count)) {
    if (std::ssize(chosen) < length) chosen.push_back(pictures[k]);
  }
  // In the order in which they joined, which the sequence never keeps.
  std::vector<Traveller> travellers(chosen.size());
  for (int k = 0; k < count; ++k) {
    // A picture that was not chosen gives the size of `chosen`, which equals `length`, and so goes
    // to the branch that makes a plain group with no drag.
    const auto i = std::ranges::find(chosen, pictures[k]) - chosen.begin();
    Group* object = nullptr;
    if (i < length) {
      Piece& piece = round().attach<Piece>();
      // The final place goes by the picture's index on the board, the start by its index in
      // `chosen`: the picture chosen third waits at the third start.
      travellers[i] = {.piece = piece, .place = pFinalPositions[k], .start = pInitialPositions[i]};
      object = &piece.pDisplayGroup;
    } else {
      object = &round().add<Group>();
    }
    object->setPosition(pFinalPositions[k]);
    addImage(*object, *pictures[k]);
    object->alpha = 0;
    round().scope().tween(*object,
                          {.alpha = 1, .time = kFadeTime, .delay = kShownAfter - kFadeTime});
    pObjects.emplace_back(*object);
  }
  pSolutionObjects = th->unsortTable(travellers);
  // The handlers set here keep references into pSolutionObjects, so it must not be resized or
  // reordered until the next deal.
  for (std::size_t n = 0; n < pSolutionObjects.size(); ++n) {
    Traveller& traveller = pSolutionObjects[n];
    traveller.number = static_cast<int>(n) + 1;
    traveller.piece->deal(traveller.start, {}, [this, &traveller] {
      return playing() && !pPlayingSequence && !traveller.solved;
    });
    // Picking a piece brings the round to the front; onDrop puts the front layer back on top,
    // whether the drop was right or wrong.
    traveller.piece->onPick = [this] { round().toFront(); };
    traveller.piece->onDrop = [this, &traveller] { onDrop(traveller); };
  }
  pIndex = 1;
  frontLayerToTop();
  startExposition();
}

void MemorizeSequence::startExposition() {
  pPlayingSequence = true;
  Scope& scope = round().scope();
  const auto length = static_cast<Milliseconds>(pSolutionObjects.size());
  // With 3 travellers and an exposition of 1000 ms they leave at 2000, 3500 and 5000. The last
  // arrives at 6000, and all start back at 7000.
  const Milliseconds back =
      kFirstDeparture + kTravelTime + kDepartureInterval * (length - 1) + pExpositionTime;
  for (Traveller& traveller : pSolutionObjects) {
    Group& object = traveller.piece->pDisplayGroup;
    scope.tween(object, {.position = traveller.place,
                         .time = kTravelTime,
                         .delay = kFirstDeparture + kDepartureInterval * (traveller.number - 1),
                         .easing = easeInOut});
    // All come back together and land at the same time, so one of them is enough to open the
    // drags.
    const bool last = traveller.number == length;
    scope.tween(object,
                {.position = traveller.start,
                 .time = kTravelTime,
                 .delay = back,
                 .easing = easeInOut,
                 .onComplete = last ? Callback([this] { expositionComplete(); }) : Callback()});
  }
}

void MemorizeSequence::expositionComplete() { pPlayingSequence = false; }

void MemorizeSequence::onDrop(Traveller& traveller) {
  Piece& piece = *traveller.piece;
  // With pIndex at 2, traveller 3 dropped exactly on its place is still wrong, because its turn
  // has not come.
  if (traveller.number != pIndex || distance(piece.position(), traveller.place) > kSnapDistance) {
    playSound("wrong");
    report(GameEvent::Wrong);
    piece.returnHome();
  } else {
    playSound("snap");
    piece.moveTo(traveller.place);
    traveller.solved = true;
    report(GameEvent::Right);
    ++pIndex;
    checkResult();
  }
  frontLayerToTop();
}

void MemorizeSequence::onTouchClueButton() {
  if (!playing() || pPlayingSequence) return;
  pPlayingSequence = true;
  // The clue costs the progress made: every traveller goes back to the start, and the child begins
  // again with number 1.
  pIndex = 1;
  for (Traveller& traveller : pSolutionObjects) {
    traveller.solved = false;
    const bool last = traveller.number == std::ssize(pSolutionObjects);
    // Stops any movement still under way, which would compete with the new tween. It has to come
    // first, or it would cancel that tween as well.
    traveller.piece->pDisplayGroup.cancelTweens();
    // The showing then runs with its full opening wait, so the first traveller leaves 2700 ms
    // after the tap on the clue.
    round().scope().tween(
        traveller.piece->pDisplayGroup,
        {.position = traveller.start,
         .alpha = 1,
         .time = kGatherTime,
         .easing = easeInOut,
         .onComplete = last ? Callback([this] { startExposition(); }) : Callback()});
  }
}

void MemorizeSequence::checkResult() {
  if (!std::ranges::all_of(pSolutionObjects, &Traveller::solved)) return;
  finishRound();
  for (const Traveller& traveller : pSolutionObjects) burstStars(traveller.piece->position());
}

void MemorizeSequence::frontLayerToTop() {
  // The front layer is optional in the XML, so the handle may be empty.
  if (pFrontLayer) pFrontLayer->toFront();
}
