/*
 * Shows a random shopping list, hides it, and compares what is then dragged into the basket with
 * that list. Shelf, notebook and solution are tied together by one number, an object's index in
 * pXMLObjects, so they must agree on its order. dealRound draws the list and zeroes the counts,
 * buy raises a count for a copy that reaches the basket, and checkResult compares them when the
 * check button is tapped. A right basket finishes the round; a wrong one has it dealt again.
 */
#include "core/booksystem/scenegames/memory/shoplist.h"

#include <numeric>

#include "core/booksystem/sceneitems/simpletextitem.h"
#include "core/buttons.h"
#include "core/designarea.h"
#include "platform/display/shape.h"
#include "util/easing.h"

namespace {

/// Nearer than this to the basket's middle, a copy goes into it.
constexpr float kBasketReach = 200;
constexpr Milliseconds kIntoBasket = 500;
constexpr Milliseconds kBackToShelf = 200;
constexpr Milliseconds kFade = 300;
constexpr float kCurtainOpacity = 0.85f;

}  // namespace

ShopList::ShopList()
    : RoundGame(
          {.area = kFullArea,
           .needs = {"positions/position", "objects/object", "notebook/background",
                     "notebook/objectnumber", "notebook/listok", "notebook/listko", "checkbutton",
                     "basket", "puzzles/puzzle/numobjects", "puzzles/puzzle/maxquantity"},
           .module = "shoplist",
           .puzzles = PuzzleOrder::AsItemSays,
           .waitsForPlay = true}) {}

void ShopList::buildGame(const XmlNode& item) {
  pPositions = readPositions(item, "positions", "left", "top");
  pXMLObjects = item.listed("objects", "object");
  // Objects beyond the number of positions are dropped before anything else counts them: with 12
  // objects and 10 positions, shelf, notebook and random list all use the first 10.
  pXMLObjects.resize(std::min(pXMLObjects.size(), pPositions.size()));
  DragStyle style{.heldAlpha = 1, .easing = easeOut};
  for (std::size_t i = 0; i < pXMLObjects.size(); ++i) {
    Group& shelved = addImage(pGameGroup, *pXMLObjects[i], pPositions[i]);
    addCopySource(shelved, style, [this, i](Piece& copy) {
      addImage(copy.pDisplayGroup, *pXMLObjects[i]);
      copy.onDrop = [this, &copy, i] { buy(copy, i); };
    });
  }

  pNotebook = item.child("notebook");
  Group& notebook = addCentredGroup(pGameGroup, readPoint(*pNotebook, "left", "top"));
  addImage(notebook, *pNotebook->child("background"));
  // Every object in its own order, so that entry i of pTotalList is object i; buy and checkResult
  // rely on it.
  std::vector<std::size_t> all(pXMLObjects.size());
  std::iota(all.begin(), all.end(), 0);
  pTotalList = addEntries(notebook, all, std::vector<int>(all.size(), 0));
  pOK = &addMark(notebook, "listok");
  pKO = &addMark(notebook, "listko");

  addCheckButton(CheckButton::ElasticAtTap, [this] { checkResult(); });
  XmlNode& basket = *item.child("basket");
  pBasket = &addImage(pGameGroup, basket, basket.position());
}

// Builds both the counting notebook and the list shown at the start. Slot e shows objects[e] with
// numbers[e], so numbers must be at least as long as objects. The entries point into the display
// tree and do not own what they point to.
std::vector<ShopList::Entry> ShopList::addEntries(Group& parent,
                                                  const std::vector<std::size_t>& objects,
                                                  const std::vector<int>& numbers) const {
  XmlNode& style = *pNotebook->child("objectnumber");
  const int columns = readClamped(*pNotebook, "columns", 1, 1, kMostThings);
  const Vec2 step = readPoint(*pNotebook, "xoffset", "yoffset");
  const float scale = pNotebook->number("scale", 1);
  Group& block = addCentredGroup(parent, readPoint(*pNotebook, "itemscenterx", "itemscentery"));
  std::vector<Entry> entries;
  for (std::size_t e = 0; e < objects.size(); ++e) {
    Group& entry = block.add<Group>();
    entry.setPosition(gridPlace(static_cast<int>(e), columns, step));
    addImage(entry, *pXMLObjects[objects[e]]).setScale(scale);
    auto& number = addLabel(entry, style, std::to_string(numbers[e]), style.position());
    entries.push_back({&entry, &number, numbers[e]});
  }
  return entries;
}

Group& ShopList::addMark(Group& parent, const char* name) const {
  XmlNode& xml = *pNotebook->child(name);
  Group& mark = addImage(parent, xml, xml.position());
  mark.visible = false;
  return mark;
}

void ShopList::dealRound(const XmlNode& puzzle) {
  pOK->visible = pKO->visible = false;
  const auto order = th->unsortedTable(static_cast<int>(pXMLObjects.size()));
  const int listed = readClamped(puzzle, "numobjects", 1, 1, std::ssize(order));
  const int most = readClamped(puzzle, "maxquantity", 1, 1, kMostThings);
  pSolution.clear();
  std::vector<std::size_t> objects;
  std::vector<int> quantities;
  for (int i = 0; i < listed; ++i) {
    // An object may stand here only once, because checkResult looks at the first pair it finds.
    // Quantities start from 1, since 0 is what an unlisted object must have.
    pSolution.emplace_back(order[i], gRandom->between(1, most));
    objects.push_back(order[i]);
    quantities.push_back(pSolution.back().second);
  }
  for (Entry& entry : pTotalList) {
    entry.count = 0;
    entry.number->changeText("0");
  }

  // Over the check button too, which stands in front of the round.
  pUserList.remove();
  Group& list = addCentredGroup(pGameGroup, kDesignCenter);
  pUserList = list;
  list.add<Rectangle>(Rect::around({}, {1332, 960}), kBlack.withAlpha(kCurtainOpacity))
      .swallowInput();
  addImage(list, *pNotebook->child("background"));
  addEntries(list, objects, quantities);
  // A negative time counts as 0. With 5000 the list stands for 5 seconds and has faded after 5.3;
  // it is then hidden, and removed by the next deal.
  const Milliseconds shown = std::max<Milliseconds>(puzzle.number("expositiontime", 0), 0);
  list.scope().tween(list, {.alpha = 0, .time = kFade, .delay = shown, .onComplete = [&list] {
                              list.visible = false;
                            }});
}

// Judges a drop by its distance from the basket: at 200 the copy still goes in, at 201 it returns
// to the shelf uncounted.
void ShopList::buy(Piece& copy, std::size_t object) {
  copy.lock();
  Group& flying = copy.pDisplayGroup;
  if (distance(copy.position(), pBasket->position()) > kBasketReach) {
    return copy.dismiss(kBackToShelf);
  }
  flying.scope().tween(flying, {.position = pBasket->position(),
                                .scale = 0.0001f,
                                .alpha = 0,
                                .time = kIntoBasket,
                                .easing = easeOut,
                                .onComplete = [&copy] { copy.destroy(); }});
  playSound("snap");
  // Counted at the drop, not when the flight ends, so a check tapped meanwhile includes it.
  Entry& entry = pTotalList[object];
  entry.number->changeText(std::to_string(++entry.count));
  entry.group->cancelTweens();
  springFrom(entry.group->scope(), *entry.group, 0.3f, 700);
}

void ShopList::checkResult() {
  // Unlisted objects are compared too. If the list asks for two of object 3 and one of object 5, a
  // single object 4 in the basket makes it wrong. The index comes from the entry's address, so the
  // lambda must take the entry by reference.
  const bool right = std::ranges::all_of(pTotalList, [this](const Entry& entry) {
    const auto index = &entry - pTotalList.data();
    const auto listed = std::ranges::find(pSolution, index, &std::pair<std::size_t, int>::first);
    return entry.count == (listed == pSolution.end() ? 0 : listed->second);
  });
  Group& mark = right ? *pOK : *pKO;
  mark.visible = true;
  mark.toFront();
  mark.cancelTweens();
  popIn(mark.scope(), mark, 1000);
  if (right) return finishRound();
  playSound("wrong");
  reject(TryAgain::Soon);
  dealAgain();
}
