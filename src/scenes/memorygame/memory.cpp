/*
 * Runs a pair-matching card game from deal to finish. `startGame` shrinks the old cards and then
 * calls `startGame2`, which rebuilds the grid, places the cards and unlocks input once they have
 * grown. From there taps drive `pPairState`, and `flipCard` compares the two open cards and
 * schedules either the stars or the turning back in `pPending`. Timers and tweens of a deal belong
 * to `pDeal`, so cancelling that scope drops them together; the finish popup is timed on `pScope`
 * instead. `pFirstCard`, `pSecondCard` and `pStars` point into the current deal and are renewed
 * with it.
 */
#include "scenes/memorygame/memory.h"

#include <algorithm>
#include <cmath>

#include "core/booksystem/config.h"
#include "core/booksystem/scenelayer.h"
#include "core/booksystem/soundmanager.h"
#include "core/designarea.h"
#include "core/scenenames.h"
#include "platform/audio/audio.h"
#include "platform/system/trace.h"
#include "scenes/lib/optionsmenu.h"
#include "scenes/memorygame/memorylevels.h"
#include "util/easing.h"
#include "util/tablehelper.h"
#include "util/xmlparser.h"

namespace memorygame {

namespace {

const Path kFolder = "resource/memorygame/";
constexpr float kCardSide = 216;
/// A face keeps this margin of the card's front around it.
constexpr float kFaceRoom = kCardSide - 30;
constexpr float kCellOffset = 20;
constexpr float kTallestGrid = 700;
/// Next to nothing, so that a card that grows or turns never has a scale of 0.
constexpr float kFlat = 0.0001f;
constexpr Milliseconds kGrowth = 300;
constexpr Milliseconds kHalfTurn = 100;
constexpr Milliseconds kShowMismatch = 1200;
constexpr Milliseconds kStarsDelay = 200;
constexpr Milliseconds kFinishDelay = 200;
/// The options menu's distance from the corner of the screen.
constexpr float kMenuInset = 70;

/// The size at which a face fits on the card, its proportions kept.
Vec2 fitted(Vec2 size) {
  // Scales by the longer side: 372 by 200 becomes 186 by 100. A tall or square face falls to the
  // next test, where 200 by 300 becomes 124 by 186; smaller faces keep their size.
  if (size.x > size.y && size.x > kFaceRoom) return size * (kFaceRoom / size.x);
  if (size.y > kFaceRoom) return size * (kFaceRoom / size.y);
  return size;
}

// A level outside the range is pulled to the nearest one, so the index stays inside `kLevels`.
const Level& levelOf(int level) {
  return kLevels[std::clamp(level, kLowestLevel, kHighestLevel) - kLowestLevel];
}

}  // namespace

void Memory::create(const SceneParams& /*params*/) {
  useConfiguredLanguage();
  const auto layout = XmlParser::loadElement(kFolder + "memoryscreen.xml", "layer");
  if (!layout) return trace("Error: Login XML file doesn't exist");
  pLayer = &pDisplayGroup.attach<SceneLayer>();
  pLayer->build(*layout, kFolder);
  pLayer->onButton("homebutton", [] { gScenes->gotoScene(scenes::kActivities, kSceneFade); });
  for (const XmlNode* item : layout->listed("memoryitems", "item")) {
    pFaces.push_back({kFolder + item->value().value_or(""),
                      {item->number("width", kFaceRoom), item->number("height", kFaceRoom)}});
  }
  pSparkle = loadSound(kFolder + "sparkle.mp3");
  pFlip = loadSound(kFolder + "flipcard.mp3");
  playMainMusic("maintheme");
  addOptionsMenu();
  // Deals the lowest level first, so cards already lie behind the popup; the level chosen there
  // then replaces them.
  startGame(kLowestLevel);
  showLevelPopup();
}

void Memory::addOptionsMenu() {
  const std::vector<OptionsMenu::Option> options{
      {"musicon"},
      {"homebutton", [] { gScenes->gotoScene(scenes::kMainMenu, kSceneFade); }},
      {"resetbutton", [this] { showLevelPopup(); }},
  };
  auto& menu = pLayer->pDisplayGroup.attach<OptionsMenu>(options);
  // Measured from the part of the screen between the side bars, not from the screen's edge, so
  // that a wide screen does not put it under a bar.
  const Rect screen = visibleDesignArea();
  menu.pDisplayGroup.setPosition({screen.right - kMenuInset, screen.bottom - kMenuInset});
}

void Memory::showLevelPopup() {
  gScenes->showOverlay(scenes::kMemoryChooseLevel, kSceneFade,
                       LevelParams{[this](int level) { startGame(level); }});
}

void Memory::enter() { playMainMusic("maintheme"); }

void Memory::exit() {
  for (const auto& card : pCards) card->pDisplayGroup.cancelTweens();
  pPending.cancel();
}

void Memory::startGame(int level) {
  pInputLocked = true;
  // A deal asked for while the last is still being cleared replaces it.
  pDeal.cancelAll();
  if (pCards.empty()) return startGame2(level);
  // `std::exchange` gives the callback to the first card and leaves null for the rest, so one deal
  // follows however many cards shrink.
  Callback next = [this, level] { startGame2(level); };
  for (const auto& card : pCards) {
    card->pDisplayGroup.cancelTweens();
    pDeal.tween(card->pDisplayGroup, {.scale = kFlat,
                                      .time = kGrowth,
                                      .easing = easeIn,
                                      .onComplete = std::exchange(next, nullptr)});
  }
}

void Memory::startGame2(int level) {
  pCards.clear();
  if (pGrid) pGrid->remove();
  pPairState = PairState::ALLDOWN;
  pFirstCard = pSecondCard = nullptr;
  pPending.cancel();
  if (!pLayer) return;
  pGrid = &pLayer->pDisplayGroup.add<Group>();
  for (Emitter*& stars : pStars) {
    stars = &pGrid->add<Emitter>(kFolder + "stars.json");
    // The same two emitters serve every pair of the deal, so they must outlive a finished burst.
    stars->removeWhenFinished = false;
    stars->stop();
  }

  const Level& shape = levelOf(level);
  // Too few faces shorten the deal: 20 cards need 10 pairs, but 8 faces give 8 pairs, so 16 cards.
  const int pairs = std::min<int>(shape.cards / 2, static_cast<int>(pFaces.size()));
  if (pairs < shape.cards / 2) {
    traceBadResource("The cards have {} faces, and {} cards need {}", pFaces.size(), shape.cards,
                     shape.cards / 2);
  }
  if (pairs > 0) {
    const std::vector<Face> faces = TableHelper::unsortTable(pFaces);
    for (int pair = 1; pair <= pairs; ++pair) {
      // Both cards of a pair get the same id, which is what `flipCard` compares; ids start at 1,
      // hence the `- 1`.
      for (int twice = 0; twice < 2; ++twice) createCard(pair, faces[pair - 1]);
    }
  }
  placeCards(shape.columns);

  // Handed to the first card's tween alone, as in `startGame`. With no cards it does not run, and
  // input stays locked.
  Callback unlock = [this] { pInputLocked = false; };
  for (const auto& card : pCards) {
    card->pDisplayGroup.setScale(kFlat);
    pDeal.tween(card->pDisplayGroup, {.scale = 1,
                                      .time = kGrowth,
                                      .easing = easeOut,
                                      .onComplete = std::exchange(unlock, nullptr)});
  }
}

void Memory::createCard(int pairId, const Face& face) {
  Group& group = pGrid->add<Group>();
  Image& back = group.add<Image>(kFolder + "cardback.png", Vec2{kCardSide, kCardSide});
  Group& front = group.add<Group>();
  front.add<Image>(kFolder + "cardfront.png", Vec2{kCardSide, kCardSide});
  front.add<Image>(face.file, fitted(face.size));
  front.visible = false;
  // Each card has its own allocation, so the reference held by the tap handler stays valid while
  // `pCards` grows.
  Card& card = *pCards.emplace_back(std::make_unique<Card>(group, back, front, pairId));
  group.onTap(pDeal, [this, &card] { onTapCard(card); });
}

void Memory::placeCards(int columns) {
  std::vector<Card*> order;
  for (const auto& card : pCards) order.push_back(card.get());
  if (order.size() > 1) order = TableHelper::unsortTable(std::move(order));
  for (int k = 0; k < std::ssize(order); ++k) {
    order[k]->pDisplayGroup.setPosition(
        {kCardSide * static_cast<float>(k % columns) + kCellOffset,
         kCardSide * static_cast<float>(k / columns) + kCellOffset});
  }
  // Centred on its cards; the grid's box is worked out, since the cards are about to grow.
  const int rows = (static_cast<int>(order.size()) + columns - 1) / columns;
  // 20 cards in 5 columns make 4 rows, 864 high, so the scale is 700 / 864, about 0.81; 12 cards
  // in 4 columns are 648 high and keep scale 1.
  const float height = kCardSide * static_cast<float>(rows);
  const float scale = height > kTallestGrid ? kTallestGrid / height : 1;
  // Halfway between the first and the last card's position: 4 columns give 216 * 3 / 2 + 20 = 344.
  const Vec2 middle{kCardSide * static_cast<float>(columns - 1) / 2 + kCellOffset,
                    kCardSide * static_cast<float>(std::max(rows - 1, 0)) / 2 + kCellOffset};
  pGrid->setScale(scale);
  pGrid->setPosition(kDesignCenter - middle * scale);
}

void Memory::onTapCard(Card& card) {
  // A card still turning counts as up, so tapping it again does nothing.
  if (pInputLocked || card.pIsOK || card.pIsUp) return;
  switch (pPairState) {
    case PairState::ALLDOWN:
      pFirstCard = &card;
      pPairState = PairState::ONEUP;
      break;
    case PairState::ONEUP:
      pSecondCard = &card;
      pPairState = PairState::TWOUP;
      break;
    case PairState::TWOUP:
      // A third card ends the wait at once. If the open two match, `unFlipCards` leaves them up,
      // and stars not yet shown are dropped.
      pPending.cancel();
      unFlipCards(*pFirstCard, *pSecondCard);
      pFirstCard = &card;
      pSecondCard = nullptr;
      pPairState = PairState::ONEUP;
      break;
  }
  flipCard(card);
}

void Memory::flipCard(Card& card) {
  // Relies on `onTapCard` having set the state and both pointers first.
  if (pPairState == PairState::TWOUP) {
    Card& first = *pFirstCard;
    Card& second = *pSecondCard;
    if (first.pId == second.pId) {
      first.pIsOK = second.pIsOK = true;
      // A found pair leaves the state at `TWOUP`; the next tap moves on from there.
      pPending = pDeal.after(kStarsDelay, [this, &first, &second] { makeStars(first, second); });
      // Not held with the stars, so a quick tap cannot keep the game from ending; but through
      // the scene's scope, so that it ends with the scene.
      if (std::ranges::all_of(pCards, [](const auto& each) { return each->pIsOK; }))
        pScope.after(kFinishDelay, [this] { showFinish(); });
    } else {
      // Counted from the second tap, so about a second is left once the 200 ms turn is over.
      pPending = pDeal.after(kShowMismatch, [this, &first, &second] {
        unFlipCards(first, second);
        pPairState = PairState::ALLDOWN;
      });
    }
  }
  card.pIsUp = true;
  gAudio->play(pFlip);
  card.pDisplayGroup.cancelTweens();
  // A turn has two halves: the card narrows to `kFlat`, `flipCard2` swaps the sides while it is
  // too thin to see, and then it widens again.
  pDeal.tween(card.pDisplayGroup, {.xScale = kFlat, .time = kHalfTurn, .onComplete = [this, &card] {
                                     flipCard2(card);
                                   }});
}

void Memory::flipCard2(Card& card) {
  card.pBack.visible = false;
  card.pFront.visible = true;
  pDeal.tween(card.pDisplayGroup, {.xScale = 1, .time = kHalfTurn});
}

void Memory::unFlipCards(Card& first, Card& second) {
  gAudio->play(pFlip);
  for (Card* card : {&first, &second}) {
    if (!card->pIsOK) unflipCard2(*card);
  }
}

void Memory::unflipCard2(Card& card) {
  // The card may still be turning up when a third is tapped; the rest of that turn must not
  // compete with this one.
  card.pDisplayGroup.cancelTweens();
  pDeal.tween(card.pDisplayGroup, {.xScale = kFlat, .time = kHalfTurn, .onComplete = [this, &card] {
                                     unflipCard3(card);
                                   }});
}

void Memory::unflipCard3(Card& card) {
  card.pBack.visible = true;
  card.pFront.visible = false;
  // `pIsUp` is cleared after the second half, so the card takes no tap until it has fully turned
  // back.
  pDeal.tween(card.pDisplayGroup,
              {.xScale = 1, .time = kHalfTurn, .onComplete = [&card] { card.pIsUp = false; }});
}

void Memory::makeStars(const Card& first, const Card& second) {
  gAudio->play(pSparkle);
  for (int i = 0; i < 2; ++i) {
    Emitter& stars = *pStars[i];
    // Cards and emitters are children of the same grid, so the position carries over unchanged
    // whatever the grid's scale.
    stars.setPosition((i == 0 ? first : second).pDisplayGroup.position());
    stars.toFront();
    stars.start();
  }
}

void Memory::showFinish() {
  gScenes->showOverlay(scenes::kFinishMemoryPopup, kSceneFade,
                       LevelParams{[this](int level) { startGame(level); }});
}

}  // namespace memorygame
