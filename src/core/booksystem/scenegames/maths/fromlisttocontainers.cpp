/*
 * Each round deals several orders, a kind of thing with a wanted number, and gives each one a cell
 * in the list, a container and a place where copies of its kind appear. A copy dropped on its own
 * container goes into the first free slot; after any other drop it fades away. The pick, move and
 * drop callbacks meet in the shared Order, whose slots also give the count on show. The check
 * button ends the round only if each count equals its wanted number. The positions read by
 * buildGame must be there before dealRound, which indexes them.
 */
#include "core/booksystem/scenegames/maths/fromlisttocontainers.h"

#include <ranges>

#include "core/booksystem/sceneitems/simpletextitem.h"
#include "core/booksystem/soundmanager.h"
#include "core/buttons.h"
#include "util/easing.h"

namespace {

constexpr DragStyle kCarrying{.heldAlpha = 1, .easing = easeOut};
/// Once a copy has been carried this far, the next one grows.
constexpr float kRefillDistance = 200;
constexpr Milliseconds kDropTime = 500;

// Some places are optional in the item, so a missing element counts as the origin and its picture
// is not shifted.
Vec2 positionOf(const XmlNode* element) { return element ? element->position() : Vec2{}; }

}  // namespace

// A slot whose handle is empty adds nothing, so gaps between filled slots do no harm.
int FromListToContainers::Order::filled() const {
  return static_cast<int>(
      std::ranges::count_if(slots, [](const auto& copy) { return bool(copy); }));
}

FromListToContainers::FromListToContainers()
    : RoundGame({.area = kBandArea,
                 .needs = {"checkbutton", "creationpositions/position", "objects/object",
                           "statementcell/cellbg", "statementcell/text", "container/back",
                           "container/front", "container/text",
                           "container/objectpositions/position", "puzzles/puzzle/numcontainers"}}) {
}

void FromListToContainers::buildGame(const XmlNode& item) {
  // Shuffled once here and not per round, so the order at index i takes from the same place in
  // every round.
  pCreationPositions = th->unsortTable(readPositions(item, "creationpositions", "left", "top"));
  pSlotPositions = readPositions(*item.child("container"), "objectpositions", "left", "top");
  addCheckButton(CheckButton::Elastic, [this] { checkResult(); }, {200, 200});
}

void FromListToContainers::dealRound(const XmlNode& puzzle) {
  const auto kinds = th->unsortTable(pItemXML->listed("objects", "object"));
  // One index picks both the kind and the creation position, so the smaller list sets the limit: 4
  // kinds and 3 positions allow 3 containers at most.
  const int count = readClamped(puzzle, "numcontainers", 1, 1,
                                std::min<int>(kinds.size(), pCreationPositions.size()));
  // No order may want more things than a container has slots, or it could not be filled.
  const int most = readClamped(puzzle, "maxobjects", 1, 1, static_cast<int>(pSlotPositions.size()));
  const XmlNode& cellXML = *pItemXML->child("statementcell");
  const XmlNode& containerXML = *pItemXML->child("container");
  Group& list = addCentredGroup(round(), readPoint(cellXML, "left", "top", 100));
  Group& containers = addCentredGroup(round(), readPoint(containerXML, "left", "top", 100));

  pOrders.clear();
  for (int i = 0; i < count; ++i) {
    Order& order = pOrders.emplace_back(kinds[i], gRandom->upTo(most), pCreationPositions[i]);
    auto& cell = list.add<Group>();
    // Cells step away from the first one: with an offset of 50, they start at 0, 50 and 100.
    cell.setPosition(readPoint(cellXML, "xoffset", "yoffset", 50) * static_cast<float>(i));
    fillCell(cell, order);
    order.container = &containers.add<Group>();
    order.container->setPosition(readPoint(containerXML, "xoffset", "yoffset") *
                                 static_cast<float>(i));
    fillContainer(order);
    // Only the places that a round takes from show a plate, so that none stands there for nothing.
    if (XmlNode* plate = pItemXML->child("creationpositions")->child("plate"))
      addImage(round(), *plate, order.creationPoint + positionOf(plate));
    // Comes after the plate, so that the copy lies over it, and after fillContainer, whose groups
    // the drop callback uses.
    createObject(order);
  }
}

void FromListToContainers::fillCell(Group& cell, const Order& order) const {
  const XmlNode& xml = *pItemXML->child("statementcell");
  addImage(cell, *xml.child("cellbg"));
  addImage(cell, *order.kind, positionOf(xml.child("objectposition")));
  addLabel(cell, *xml.child("text"), std::to_string(order.wanted), xml.child("text")->position());
}

void FromListToContainers::fillContainer(Order& order) const {
  const XmlNode& xml = *pItemXML->child("container");
  Group& container = *order.container;
  addImage(container, *xml.child("back"));
  // Children are drawn in the order they are added, so this group has to come between the two
  // pictures.
  order.inside = &container.add<Group>();
  addImage(container, *xml.child("front"), xml.child("front")->position());
  addImage(container, *order.kind, positionOf(xml.child("referenceobject")));
  order.count = &addLabel(container, *xml.child("text"), "0", xml.child("text")->position());
  // Gives one empty handle per slot position, so that an index into slots is also one into
  // pSlotPositions.
  order.slots.resize(pSlotPositions.size());
  // Things on their way in must not shift the row of containers.
  container.freezeBox();
}

// Calls may come at any time: while a copy still waits, nothing happens, so two never pile up on
// the creation point.
void FromListToContainers::createObject(Order& order) {
  if (order.waiting) return;
  Piece& copy = addPiece(order.creationPoint, kCarrying);
  order.waiting = copy;
  addImage(copy.pDisplayGroup, *order.kind);
  popIn(round().scope(), copy.pDisplayGroup, 700, gRandom->upTo(200));
  copy.onPick = [this, &order, &copy] { onPickObject(order, copy); };
  copy.onDrop = [this, &order, &copy] { onDrop(order, copy); };
  // Runs on each movement, yet makes one copy at most: at 150 from home nothing comes, at 201 a
  // new one does, and from then on that one is waiting.
  copy.onMove = [this, &order, &copy] {
    if (distance(copy.position(), copy.home()) > kRefillDistance) createObject(order);
  };
}

void FromListToContainers::onPickObject(Order& order, Piece& copy) {
  gSoundManager->stopVoiceOff();
  // Without this, createObject would take the carried copy for a waiting one and never refill the
  // place.
  if (order.waiting == copy) order.waiting = {};
  // A copy taken back out of a container frees its slot at once, but the number on show changes
  // only with the tidy after the drop.
  std::ranges::replace(order.slots, Handle(copy), Handle<Piece>());
  copy.moveInto(round());
}

void FromListToContainers::onDrop(Order& order, Piece& copy) {
  // Empty when each slot is taken, in which case the copy is dismissed even over its own
  // container.
  const auto slot = th->indexOf(order.slots, {});
  if (slot && orderAt(copy.pDisplayGroup.contentPosition()) == &order) {
    order.slots[*slot] = copy;
    // Slot positions are shared by all containers and so count from the group inside; the copy
    // must join that group before it is sent to one.
    copy.moveInto(*order.inside);
    copy.moveTo(pSlotPositions[*slot], kDropTime);
    playSound("snap");
  } else {
    copy.dismiss(kDropTime, /*alpha=*/0);
  }
  // Refills the place after a short carry that ended before kRefillDistance.
  createObject(order);
  tidy(order);
}

// A container is hit within half its width of its position, so one 300 wide takes drops less than
// 150 away. The first match wins, and null means that none is near.
const FromListToContainers::Order* FromListToContainers::orderAt(Vec2 position) const {
  const auto found = std::ranges::find_if(pOrders, [position](const Order& order) {
    return distance(position, order.container->contentPosition()) <
           order.container->contentBounds().width() / 2;
  });
  return found == pOrders.end() ? nullptr : &*found;
}

/// Shows the count, and lays the things of earlier slots over those of later ones.
void FromListToContainers::tidy(Order& order) const {
  order.count->changeText(std::to_string(order.filled()));
  // The last one raised ends on top: of three slots, 2 goes first, then 1, then 0.
  for (const auto& copy : order.slots | std::views::reverse) {
    if (copy) copy->pDisplayGroup.toFront();
  }
}

// The counts must match exactly, so 4 things where 3 are wanted are as wrong as 2. Nothing is
// taken out of the containers here after a wrong check.
void FromListToContainers::checkResult() {
  gSoundManager->stopVoiceOff();
  if (std::ranges::all_of(pOrders,
                          [](const Order& order) { return order.filled() == order.wanted; })) {
    for (const Order& order : pOrders) ::burstStars(*order.container, {});
    return finishRound();
  }
  playSound("wrong");
  reject(TryAgain::Soon);
}
