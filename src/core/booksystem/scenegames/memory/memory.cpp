/*
 * Lays out shuffled pairs of cards and runs the turns as a small state machine. onTapCard moves
 * pTurn on and records the open cards in pCard1 and pCard2; the second card leads to compareCards,
 * which marks a pair as found or sets pTimer to turn both back. Every turn of a card goes through
 * flip, which swaps its sides while it is edge on. pTimer serves both the stars and the turning
 * back, so a tap that replaces the open cards must cancel it first.
 */
#include "core/booksystem/scenegames/memory/memory.h"

#include <cmath>

#include "core/booksystem/sceneitems/simpletextitem.h"
#include "core/booksystem/soundmanager.h"
#include "platform/audio/audio.h"
#include "util/easing.h"

namespace {

constexpr float kGap = 20;
/// A picture keeps this far inside the card's edges.
constexpr float kPictureMargin = 10;
constexpr int kMostColumns = 8;
constexpr int kMostRows = 6;
constexpr Milliseconds kDeal = 300;
/// Each half of a turn, edge on and back.
constexpr Milliseconds kHalfTurn = 100;
/// Not quite nothing, so that a card on its edge still has a size.
constexpr float kEdgeOn = 0.0001f;
constexpr Milliseconds kUntilStars = 200;

}  // namespace

Memory::Memory(Faces faces)
    : RoundGame({.area = kFullArea,
                 .needs = {"objects/object/item", "cardback", "cardfront", "puzzles/puzzle/columns",
                           "puzzles/puzzle/rows"},
                 .module = faces == Faces::Pictures ? "memory" : "music.memory",
                 .puzzles = PuzzleOrder::AsItemSays}),
      pFaces(faces) {}

void Memory::buildGame(const XmlNode& item) {
  const XmlNode& objects = *item.child("objects");
  pMaxSize = {objects.number("maxwidth", 500), objects.number("maxheight", 500)};
  pObjects = objects.children("object");
  // Drawn once, so every round of the visit takes its pairs from the same list.
  if (objects.flag("random")) pObjects = th->unsortTable(pObjects);
}

void Memory::onDestroy() {
  // The timer's callbacks follow pCard1 and pCard2 into pCards, so it is cancelled before the
  // cards are freed.
  pTimer.cancel();
  if (pFaces == Faces::WithSounds) gAudio->stopAll();
  pCards.clear();
  RoundGame::onDestroy();
}

void Memory::dealRound(const XmlNode& puzzle) {
  pCards.clear();
  pCard1 = pCard2 = nullptr;
  pGrid = round().add<Group>();
  Group& grid = *pGrid;

  const int columns = readClamped(puzzle, "columns", 2, 1, kMostColumns);
  const int rows = readClamped(puzzle, "rows", 2, 1, kMostRows);
  // An odd grid leaves a slot empty; too few objects leave more.
  const int pairs = std::clamp(columns * rows / 2, 1, static_cast<int>(pObjects.size()));
  // A grid of 3 by 3 gives 4 pairs, which is 8 cards and one free slot; a grid of 1 by 1 still
  // gets one pair.
  for (int pair = 1; pair <= pairs; ++pair) {
    const auto items = pObjects[pair - 1]->children("item");
    createCard(grid, pair, *items.front());
    // An object with two items or more makes a pair of its first two; an object with one shows it
    // on both cards.
    createCard(grid, pair, *items[items.size() > 1 ? 1 : 0]);
  }

  const XmlNode& back = *pItemXML->child("cardback");
  const XmlNode& front = *pItemXML->child("cardfront");
  const Vec2 card{std::max(back.number("width", 0), front.number("width", 0)),
                  std::max(back.number("height", 0), front.number("height", 0))};
  const Vec2 step = card + Vec2{kGap, kGap};
  // Only the pointers are shuffled, so pCards itself stays pair by pair.
  std::vector<Card*> order;
  for (const auto& made : pCards) order.push_back(made.get());
  order = th->unsortTable(order);
  for (std::size_t slot = 0; slot < order.size(); ++slot)
    order[slot]->group->setPosition(gridPlace(static_cast<int>(slot), columns, step));

  const auto count = static_cast<int>(order.size());
  const int usedColumns = std::min(columns, count);
  // Rounds up, so 7 or 8 cards in 3 columns take 3 rows.
  const int usedRows = (count + columns - 1) / columns;
  const Vec2 size{usedColumns * step.x - kGap, usedRows * step.y - kGap};
  // The side that is tighter for its room sets the scale. Cards of 200 by 200 in 3 columns and 3
  // rows measure 640 each way, which in a room of 500 by 500 gives about 0.78.
  float scale =
      size.x / size.y > pMaxSize.x / pMaxSize.y ? pMaxSize.x / size.x : pMaxSize.y / size.y;
  scale = std::min(scale, 1.0f);
  // A maxwidth or maxheight of 0 would give a scale of 0 and leave nothing to see; the grid then
  // keeps its full size.
  if (!std::isfinite(scale) || scale <= 0) scale = 1;
  grid.setScale(scale);
  // The grid's origin is the middle of its first card, not its corner, so half a card is added
  // back after centring.
  grid.setPosition(pOptions.area->center() - size * (scale / 2) + card * (scale / 2));

  pDealing = true;
  pTurn = Turn::AllDown;
  for (const auto& made : pCards) {
    // All cards grow for the same time, so one of them is enough to open the taps.
    const bool first = made == pCards.front();
    made->group->setScale(kEdgeOn);
    grid.scope().tween(*made->group,
                       {.scale = 1, .time = kDeal, .easing = easeOut, .onComplete = [this, first] {
                          if (first) pDealing = false;
                        }});
  }
}

Memory::Card& Memory::createCard(Group& grid, int pair, XmlNode& item) {
  Group& group = grid.add<Group>();
  // Each card has an allocation of its own, so the reference held by its tap handler stays good as
  // pCards grows.
  Card& card = *pCards.emplace_back(std::make_unique<Card>(Card{.group = &group, .pair = pair}));
  card.back = &addImage(group, *pItemXML->child("cardback"));
  card.front = &group.add<Group>();
  card.front->visible = false;
  addImage(*card.front, *pItemXML->child("cardfront"));

  Group& picture = addImage(*card.front, item);
  const Vec2 room = card.back->size() - Vec2{kPictureMargin, kPictureMargin};
  const Vec2 drawn = picture.size();
  // Pictures are only made smaller. On a card of 200 by 200 the room is 190, so a picture of 380
  // by 190 is drawn at half size; a square one is measured by its height.
  if (drawn.x > drawn.y && drawn.x > room.x) {
    picture.setScale(room.x / drawn.x);
  } else if (drawn.y > room.y && drawn.y > 0) {
    picture.setScale(room.y / drawn.y);
  }

  if (pFaces == Faces::WithSounds) {
    XmlNode* style = pItemXML->child("textstyle");
    if (const auto text = item.attribute("text"); text && style) {
      auto& label =
          addLabel(*card.front, *style, std::string(*text), readPoint(*style, "left", "top"));
      label.pDisplayGroup.rotation = style->number("rotation", 0);
    }
    if (const auto file = item.attribute("soundfile"))
      card.sound = loadSound(pResourcesPath + *file);
  }
  group.onTap(group.scope(), [this, &card] { onTapCard(card); });
  return card;
}

void Memory::onTapCard(Card& card) {
  if (pDealing) return;
  if (pFaces == Faces::WithSounds) gSoundManager->stopVoiceOff();
  // `up` stays set until the turn back is complete, so a card that is open or still turning back
  // cannot be picked.
  if (card.found || card.up) return;
  switch (pTurn) {
    case Turn::AllDown:
      pCard1 = &card;
      pTurn = Turn::OneUp;
      break;
    case Turn::OneUp:
      pCard2 = &card;
      pTurn = Turn::TwoUp;
      break;
    case Turn::TwoUp:
      // A third tap need not wait for the timer. Left running, it would turn back the card just
      // opened, or makeStars would follow a pCard2 that is now null.
      pTimer.cancel();
      unFlipCards(pCard1, pCard2);
      pCard1 = &card;
      pCard2 = nullptr;
      pTurn = Turn::OneUp;
      break;
  }
  card.up = true;
  // The pair is judged at the tap, before the second card has turned, so the 200 ms of its turn
  // count towards the time a wrong pair is shown.
  if (pTurn == Turn::TwoUp) compareCards();
  flipCard(card);
}

void Memory::compareCards() {
  if (pCard1->pair != pCard2->pair) {
    report(GameEvent::Wrong);
    const Milliseconds shown = pFaces == Faces::WithSounds ? 2000 : 1200;
    pTimer = round().scope().after(shown, [this] {
      unFlipCards(pCard1, pCard2);
      pTurn = Turn::AllDown;
    });
    return;
  }
  // After a match pTurn stays at TwoUp. The next tap takes that branch, where unFlipCards passes
  // over the found cards.
  pCard1->found = pCard2->found = true;
  pTimer = round().scope().after(kUntilStars, [this] { makeStars(); });
  if (std::ranges::all_of(pCards, &Card::found)) return finishRound();
  report(GameEvent::Right);
}

void Memory::makeStars() {
  playSound("gameok");
  for (const Card* card : {pCard1, pCard2}) ::burstStars(*pGrid, card->group->position());
}

void Memory::flipCard(Card& card) {
  playSound("flipcard");
  if (card.sound) gAudio->play(card.sound);
  flip(card, true, [] {});
}

void Memory::unFlipCards(Card* first, Card* second) {
  playSound("flipcard");
  for (Card* card : {first, second}) {
    // `up` is cleared only by the completed turn, which is what keeps onTapCard from reopening the
    // card halfway.
    if (card && !card->found) flip(*card, false, [card] { card->up = false; });
  }
}

void Memory::flip(Card& card, bool faceUp, Callback done) {
  Group& group = *card.group;
  // A card that is still turning the other way turns from where it is.
  group.cancelTweens();
  // Runs when the card is edge on, after 100 ms, so the change of sides is not seen.
  const auto turnOver = [&card, faceUp, done = std::move(done)] {
    card.back->visible = !faceUp;
    card.front->visible = faceUp;
    card.group->scope().tween(*card.group, {.xScale = 1, .time = kHalfTurn, .onComplete = done});
  };
  group.scope().tween(group, {.xScale = kEdgeOn, .time = kHalfTurn, .onComplete = turnOver});
}
