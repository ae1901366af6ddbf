/*
 * Runs a pairs game as a chain of timed callbacks: startGame clears the last deal, startGameStep2
 * builds and places new cards, and a tap turns a card through showFront into validatePair. That
 * either counts a pair or waits and turns both cards back through hideCards, hideCards2 and
 * endExposure. pGameState gates the taps, with ALLDOWN meaning that no unmatched card is up.
 * Tweens, timers and taps belong to pDeal, so they must be cancelled before the cards they refer
 * to are destroyed.
 */
#include "core/booksystem/scenes/memory.h"

#include "core/booksystem/soundmanager.h"
#include "platform/system/trace.h"
#include "util/tablehelper.h"

namespace {

constexpr Milliseconds kFade = 300;
constexpr Milliseconds kClearing = 500;
constexpr Milliseconds kTurn = 100;
// How long two cards that differ stay up, counted from the last front to open fully.
constexpr Milliseconds kExposure = 1000;
/// A card seen edge on.
constexpr float kEdgeOn = 0.001f;
constexpr float kFlat = 0.00001f;

}  // namespace

void MemoryScene::startGame() {
  pGameState = GameState::ALLDOWN;
  pPairsFound = 0;
  pFirstCard = pSecondCard = nullptr;
  pTurnBack.cancel();
  pDeal.cancelAll();
  // The first deal has nothing to fade out, so it builds its cards at once.
  if (pCards.empty()) return startGameStep2();
  for (const auto& card : pCards) {
    card->pTap.cancel();
    pDeal.tween(*card->pFrontSide, {.alpha = 0, .time = kFade});
    pDeal.tween(card->pBackSide->pDisplayGroup, {.alpha = 0, .time = kFade});
  }
  // kClearing outlasts kFade, so the old cards are gone from view before they are removed.
  pDeal.after(kClearing, [this] { startGameStep2(); });
}

void MemoryScene::startGameStep2() {
  for (const auto& card : pCards) {
    // Card holds plain pointers to its display groups, so the groups are removed while the cards
    // still exist to reach them.
    card->pFrontSide->remove();
    card->pBackSide->pDisplayGroup.remove();
  }
  pCards.clear();
  if (!pMemoryXML) return traceBadResource("A memory scene lacks its memory element");
  createCards();
  placeCards();
  for (const auto& card : pCards) {
    Card& each = *card;
    each.pTap = each.pBackSide->pDisplayGroup.onTap(pDeal, [this, &each] { onTapCard(each); });
    pDeal.tween(each.pBackSide->pDisplayGroup, {.alpha = 1, .time = kFade});
  }
}

void MemoryScene::createCards() {
  const int cells = pMemoryXML->integer("rows", 0) * pMemoryXML->integer("columns", 0);
  std::vector<XmlNode*> pictures = pMemoryXML->listed("carditems", "item");
  // A 3 by 4 grid with 8 pictures gives 6 pairs, and the last two pictures after the shuffle go
  // unused. A 3 by 3 grid gives 4 pairs and one empty cell; that is traced, but the game is still
  // dealt.
  pNumPairs = std::min<int>(cells / 2, static_cast<int>(pictures.size()));
  if (cells % 2 != 0 || pNumPairs < cells / 2 || pictures.size() < 2) {
    traceBadResource("A memory of {} cells cannot be dealt from {} pictures", cells,
                     pictures.size());
  }
  pictures = TableHelper::unsortTable(std::move(pictures));
  for (int pair = 1; pair <= pNumPairs; ++pair) {
    for (int twice = 0; twice < 2; ++twice) createCard(pair, *pictures[pair - 1]);
  }
}

void MemoryScene::createCard(int pairId, XmlNode& picture) {
  // The callbacks keep references to cards, which stay valid as pCards grows because each card has
  // its own allocation.
  auto& card = *pCards.emplace_back(std::make_unique<Card>());
  card.pId = pairId;
  Group& front = layerGroup().add<Group>();
  if (XmlNode* frame = pMemoryXML->child("cardfront")) {
    buildItem<ImageItem>(front, *frame, assetsFolder()).pId = fmt::format("cardfront{}", pairId);
  }
  buildItem<ImageItem>(front, picture, assetsFolder()).pId = fmt::format("cardimage{}", pairId);
  front.visible = false;
  // The front starts with almost no width, so that showFront can open it where the back has just
  // closed.
  front.xScale = kFlat;
  card.pFrontSide = &front;

  card.pBackSide =
      &buildItem<ImageItem>(layerGroup(), orEmpty(pMemoryXML->child("cardback")), assetsFolder());
  card.pBackSide->pId = fmt::format("cardback{}", pairId);
  card.pBackSide->pDisplayGroup.alpha = 0;
}

void MemoryScene::placeCards() {
  // At least one column, because the cell number is divided by it below.
  const int columns = std::max(pMemoryXML->integer("columns", 1), 1);
  const Vec2 first{pMemoryXML->number("left", 0), pMemoryXML->number("top", 0)};
  const Vec2 step{pMemoryXML->number("cardwidth", 0), pMemoryXML->number("cardheight", 0)};
  std::vector<Card*> order;
  for (const auto& card : pCards) order.push_back(card.get());
  order = TableHelper::unsortTable(std::move(order));
  for (int cell = 0; cell < std::ssize(order); ++cell) {
    // Cells fill row by row: with 4 columns, cell 6 lies in column 2 of row 1, counting from 0.
    // The steps run from centre to centre, so any gap is part of cardwidth and cardheight.
    const Vec2 centre = first + Vec2{static_cast<float>(cell % columns) * step.x,
                                     static_cast<float>(cell / columns) * step.y};
    order[cell]->pFrontSide->setPosition(centre);
    order[cell]->pBackSide->pDisplayGroup.setPosition(centre);
  }
}

// Both states change before the turn begins, so a second tap on the same card, or a third card, is
// refused while the animation still runs. Matched cards stay SHOWN and so cannot be tapped again.
void MemoryScene::onTapCard(Card& card) {
  if (card.pState != CardState::HIDDEN || pGameState == GameState::TWOUP ||
      pGameState == GameState::FINISH) {
    return;
  }
  if (pGameState == GameState::ALLDOWN) {
    pFirstCard = &card;
    pGameState = GameState::ONEUP;
  } else {
    pSecondCard = &card;
    pGameState = GameState::TWOUP;
  }
  card.pState = CardState::SHOWN;
  gSoundManager->playFX("flip");
  pDeal.tween(card.pBackSide->pDisplayGroup,
              {.xScale = kEdgeOn, .time = kTurn, .onComplete = [this, &card] { showFront(card); }});
}

void MemoryScene::showFront(Card& card) {
  card.pBackSide->pDisplayGroup.visible = false;
  card.pFrontSide->visible = true;
  pDeal.tween(*card.pFrontSide,
              {.xScale = 1, .time = kTurn, .onComplete = [this] { validatePair(); }});
}

void MemoryScene::showBack(Card& card) {
  card.pFrontSide->visible = false;
  card.pBackSide->pDisplayGroup.visible = true;
  pDeal.tween(card.pBackSide->pDisplayGroup,
              {.xScale = 1, .time = kTurn, .onComplete = [this] { validatePair(); }});
}

// Runs as each front finishes opening. After a first card alone the state is ONEUP and nothing
// happens. When the second tap comes during the first turn, this runs twice in TWOUP: a match
// leaves that state at once and is counted once, while a mismatch restarts the wait.
void MemoryScene::validatePair() {
  if (pGameState != GameState::TWOUP || !pFirstCard || !pSecondCard) return;
  if (pFirstCard->pId == pSecondCard->pId) {
    pGameState = GameState::ALLDOWN;
    if (++pPairsFound >= pNumPairs) {
      pGameState = GameState::FINISH;
      showGamePopup();
    }
    return;
  }
  pTurnBack.cancel();
  pTurnBack = pDeal.after(kExposure, [this] { hideCards(); });
}

void MemoryScene::hideCards() {
  pDeal.tween(*pSecondCard->pFrontSide, {.xScale = kEdgeOn, .time = kTurn});
  // Only the first card carries the callback; both tweens take kTurn, and hideCards2 handles the
  // two cards together.
  pDeal.tween(*pFirstCard->pFrontSide,
              {.xScale = kEdgeOn, .time = kTurn, .onComplete = [this] { hideCards2(); }});
}

void MemoryScene::hideCards2() {
  for (Card* card : {pSecondCard, pFirstCard}) {
    card->pFrontSide->visible = false;
    card->pBackSide->pDisplayGroup.visible = true;
    card->pState = CardState::HIDDEN;
    // The cards are HIDDEN already, but the state stays TWOUP until the first card's back has
    // opened, so no tap interrupts the turn.
    pDeal.tween(card->pBackSide->pDisplayGroup,
                {.xScale = 1,
                 .time = kTurn,
                 .onComplete = card == pFirstCard ? Callback([this] { endExposure(); }) : nullptr});
  }
}

void MemoryScene::endExposure() { pGameState = GameState::ALLDOWN; }

void MemoryScene::exit() {
  for (const auto& card : pCards) card->pTap.cancel();
}
