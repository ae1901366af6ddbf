/*
 * Builds each round from two shuffles, one of pictures and one of spots, and pairs them by index.
 * The objects grow on their spots and then fly to their homes in the row, all on tweens started
 * together in startExposition. While these run pShowing blocks the drags; expositionComplete then
 * shows the markers and lifts the block. From there onDrop judges each object against its own
 * marker until all are solved.
 */
#include "core/booksystem/scenegames/memory/memorizepositions.h"

#include "util/easing.h"

namespace {

/// An object is grown from this, so that it is there but cannot be seen.
constexpr float kUnseenScale = 0.0001f;
constexpr Milliseconds kGrowDelay = 500;
constexpr Milliseconds kGrowTime = 700;
constexpr Milliseconds kFlightTime = 700;

}  // namespace

MemorizePositions::MemorizePositions()
    : RoundGame({.area = kFullArea,
                 .needs = {"items/item", "positions/position", "reference", "itemsorigin"},
                 .module = "memorizepositions",
                 .puzzles = PuzzleOrder::AsItemSays,
                 .waitsForPlay = true}) {}

void MemorizePositions::buildGame(const XmlNode& item) {
  pXMLItems = item.listed("items", "item");
  pPositions = readPositions(item, "positions", "left", "top");
  pReferenceXML = item.child("reference");
  const XmlNode& origin = *item.child("itemsorigin");
  pOrigin = origin.position();
  pStep = readPoint(origin, "xoffset", "yoffset");
}

void MemorizePositions::dealRound(const XmlNode& puzzle) {
  pItems.clear();
  pShowing = true;
  pExpositionTime = readTime(puzzle, "expositiontime");
  const auto most = static_cast<int>(std::min(pXMLItems.size(), pPositions.size()));
  // Every object needs its own picture and its own spot, so a numitems of 8 with 6 spots deals 6.
  const int count = readClamped(puzzle, "numitems", 1, 1, most);
  const auto pictures = th->unsortTable(pXMLItems);
  const auto spots = th->unsortTable(pPositions);
  // Sized before the loop because the handlers below keep references to the items; growing the
  // vector later would leave them dangling.
  pItems.resize(count);
  for (int k = 0; k < count; ++k) {
    Item& item = pItems[k];
    Group& reference = addImage(round(), *pReferenceXML, spots[k]);
    reference.visible = false;
    item.reference = reference;
    Piece& piece = round().attach<Piece>();
    // Home is the place in the row, though the object is first put on its spot: the flight after
    // the showing and a failed drop thus lead to the same point.
    piece.deal(pOrigin + rowPlace(k, count, pStep), {},
               [this, &item] { return playing() && !pShowing && !item.solved; });
    addImage(piece.pDisplayGroup, *pictures[k]);
    piece.pDisplayGroup.setPosition(spots[k]);
    piece.pDisplayGroup.setScale(kUnseenScale);
    piece.onDrop = [this, &item] { onDrop(item); };
    item.piece = piece;
  }
  startExposition();
}

void MemorizePositions::startExposition() {
  Scope& scope = round().scope();
  for (std::size_t k = 0; k < pItems.size(); ++k) {
    Group& object = pItems[k].piece->pDisplayGroup;
    scope.tween(object,
                {.scale = 1, .time = kGrowTime, .delay = kGrowDelay, .easing = easeOutElastic});
    const bool last = k + 1 == pItems.size();
    // With an exposition of 2000 ms the objects are full size at 1200, leave at 3200 and land at
    // 3900. All land together, so the last one alone reports the end.
    scope.tween(object,
                {.position = pItems[k].piece->home(),
                 .time = kFlightTime,
                 .delay = kGrowDelay + kGrowTime + pExpositionTime,
                 .easing = easeOut,
                 .onComplete = last ? Callback([this] { expositionComplete(); }) : Callback()});
  }
}

void MemorizePositions::expositionComplete() {
  for (Item& item : pItems) item.reference->visible = true;
  pShowing = false;
}

void MemorizePositions::onDrop(Item& item) {
  Piece& piece = *item.piece;
  const Vec2 spot = item.reference->position();
  // Only the object's own marker counts, though all look alike, and a drop at exactly
  // kSnapDistance is a miss.
  if (distance(piece.position(), spot) >= kSnapDistance) {
    playSound("wrong");
    report(GameEvent::Wrong);
    return piece.returnHome();
  }
  playSound("snap");
  piece.moveTo(spot);
  // This also closes the object to further drags, through the condition given to deal().
  item.solved = true;
  item.reference->visible = false;
  report(GameEvent::Right);
  checkResult();
}

void MemorizePositions::checkResult() {
  if (std::ranges::all_of(pItems, &Item::solved)) finishRound();
}
