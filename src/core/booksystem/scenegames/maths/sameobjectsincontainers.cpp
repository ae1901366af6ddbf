/*
 * Each round shows a random number of things of each kind, and the child drags copies of these
 * kinds into the slots. A drop in the destination area takes the first free slot, and a pick frees
 * it again. The kinds held are compared with those shown, in any order, either by the check button
 * or, where there is none, after each drop. buildGame makes the shown places and the slots equal
 * in number, so that whatever is dealt also fits.
 */
#include "core/booksystem/scenegames/maths/sameobjectsincontainers.h"

#include <ranges>

#include "core/booksystem/scenelayer.h"
#include "core/scenenames.h"
#include "platform/display/shape.h"
#include "util/easing.h"

namespace {

/// How far around its slots the container takes a drop.
constexpr float kMargin = 50;

}  // namespace

SameObjectsInContainers::SameObjectsInContainers()
    : RoundGame({.start = Start::Chooser,
                 .area = kSmallArea,
                 .needs = {"statementpositions/position", "solutionpositions/position",
                           "puzzles/puzzle/object"},
                 .report = RoundReport::BareExceptLast}) {}

void SameObjectsInContainers::buildGame(const XmlNode& item) {
  pOriginalPositions = readPositions(item, "statementpositions");
  auto slots = readPositions(item, "solutionpositions");
  for (auto* places : {&slots, &pOriginalPositions}) {
    // Both lists get the shorter length, so 8 slots and 6 shown places become 6 of each. The cut
    // comes before the reversal and so drops the last ones listed.
    places->resize(std::min(slots.size(), pOriginalPositions.size()));
    std::ranges::reverse(*places);
  }
  pSlotsArea = Rect::enclosing(slots).grown(kMargin);
  pDestinationArea = pSlotsArea;
  for (const Vec2 slot : slots) {
    pEndPositions.push_back({slot});
    pGameGroup.add<Circle>(slot, 20, Color{0, 0.7f, 0}).visible =
        gScenes->sceneName() == scenes::kEditor;
  }
  // If this is false, onDrop checks by itself after each drop.
  pMustCheck = addCheckButton(CheckButton::Push, [this] { checkResult(); });
}

void SameObjectsInContainers::dealRound(const XmlNode& puzzle) {
  const int room = static_cast<int>(pOriginalPositions.size());
  std::vector<XmlNode*> shown;
  for (XmlNode* kind : puzzle.children("object")) {
    const int least = readClamped(*kind, "min", 1, 0, room);
    // Without a max, the number is exactly min, since least is also the default.
    shown.insert(shown.end(),
                 gRandom->between(least, readClamped(*kind, "max", least, least, room)), kind);
    addCreator(*kind);
  }
  // With a min of 0, each kind may draw none, and a round needs something to copy.
  if (shown.empty()) shown.push_back(puzzle.child("object"));
  shown = th->unsortTable(shown);
  // Cut after the shuffle, so that chance decides which things go: 9 drawn for 6 places lose 3.
  shown.resize(std::min<int>(shown.size(), room));
  for (std::size_t i = shown.size(); i-- > 0;) addImage(round(), *shown[i], pOriginalPositions[i]);
  // Taken after the cut, so that it holds just what is on show.
  pSolution.assign(shown.begin(), shown.end());
  // Built into every round, so that a copy in the hand, which comes to the round's front, passes
  // over it.
  if (const XmlNode* front = pItemXML->child("frontgroup")) {
    pFrontGroup = round().attach<SceneLayer>().build(*front, pResourcesPath);
    pFrontGroup->setPosition({});
    // A child calls a thing dropped on the container's front "in" it, down to its foot.
    pDestinationArea = pSlotsArea;
    for (std::size_t i = 0; i < pFrontGroup->numChildren(); ++i) {
      const DisplayObject& wall = pFrontGroup->child(i);
      const auto box = wall.box();
      if (!box) continue;
      const Rect bounds = wall.toParent(box)(*box);
      // Tested against the slots' area and not the growing one, so a wall that touches only
      // another wall adds nothing.
      if (bounds.overlaps(pSlotsArea)) pDestinationArea = pDestinationArea.united(bounds);
    }
  }
  restack();
}

void SameObjectsInContainers::addCreator(XmlNode& kind) {
  Group& creator = addImage(round(), kind, kind.position());
  creator.rotation = kind.number("rotation", 0);
  addCopySource(creator, {.heldScale = 1.07f, .easing = easeOut}, [this, &kind](Piece& copy) {
    addImage(copy.pDisplayGroup, kind);
    copy.onDrop = [this, &copy, &kind] { onDrop(copy, kind); };
    copy.onPick = [this, &copy] {
      // A copy fresh from its source is in no slot, and the loop then changes nothing.
      for (Slot& slot : pEndPositions) {
        if (slot.copy == copy) slot.copy = {};
      }
    };
  });
}

void SameObjectsInContainers::onDrop(Piece& copy, const XmlNode& kind) {
  // The copy's old slot was freed when it was picked, so even in a full container it can be put
  // back.
  Slot* slot = findEmptyPos();
  if (pDestinationArea.contains(copy.position()) && slot) {
    *slot = {slot->position, copy, &kind};
    copy.moveTo(slot->position);
    playSound("snap");
  } else {
    copy.flyBack();
  }
  restack();
  if (!pMustCheck) checkResult();
}

SameObjectsInContainers::Slot* SameObjectsInContainers::findEmptyPos() {
  const auto slot = std::ranges::find_if(pEndPositions, [](const Slot& one) { return !one.copy; });
  return slot == pEndPositions.end() ? nullptr : &*slot;
}

/// Earlier slots lie over later ones, and the container's front over them all.
void SameObjectsInContainers::restack() {
  for (const Slot& slot : pEndPositions | std::views::reverse) {
    if (slot.copy) slot.copy->pDisplayGroup.toFront();
  }
  if (pFrontGroup) pFrontGroup->toFront();
}

void SameObjectsInContainers::checkResult() {
  std::vector<const XmlNode*> held;
  for (const Slot& slot : pEndPositions) {
    if (slot.copy) held.push_back(slot.kind);
  }
  // Order is ignored but numbers count: two of one kind and one of another match in any slots,
  // while one of each does not.
  if (std::ranges::is_permutation(held, pSolution)) return finishRound();
  // Without a button, a mismatch may just mean that the child is not done, so it passes silently.
  if (pMustCheck) reject(TryAgain::Now);
}
