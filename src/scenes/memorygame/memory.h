#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/audio/sound.h"
#include "platform/display/emitter.h"
#include "platform/display/image.h"
#include "platform/scene/scene.h"

class SceneLayer;

namespace memorygame {

/// Cards lie face down in a grid; the child turns two at a time. A pair stays face up with a burst
/// of stars, two different cards turn back, and once every pair is found `FinishMemoryPopup`
/// celebrates. The count of cards is chosen on `ChooseLevelPopup`.
class Memory final : public Scene {
 public:
  enum class PairState { ALLDOWN, ONEUP, TWOUP };

  void create(const SceneParams& params) override;
  void enter() override;
  void exit() override;

  /// Clears the table, and deals that level's cards.
  void startGame(int level);

 private:
  struct Face {
    Path file;
    Vec2 size;
  };

  struct Card {
    Group& pDisplayGroup;
    Image& pBack;
    Group& pFront;
    int pId;
    /// Face up, or turning.
    bool pIsUp = false;
    /// One of a pair that was found.
    bool pIsOK = false;
  };

  void startGame2(int level);
  void createCard(int pairId, const Face& face);
  void placeCards(int columns);
  void onTapCard(Card& card);
  void flipCard(Card& card);
  void flipCard2(Card& card);
  void unFlipCards(Card& first, Card& second);
  void unflipCard2(Card& card);
  void unflipCard3(Card& card);
  void makeStars(const Card& first, const Card& second);
  void showFinish();
  void showLevelPopup();
  void addOptionsMenu();

  SceneLayer* pLayer = nullptr;
  std::vector<Face> pFaces;
  SoundHandle pSparkle;
  SoundHandle pFlip;

  /// Ends with every deal, so that nothing of one acts on the next.
  Scope pDeal{pScope};
  Group* pGrid = nullptr;
  std::vector<std::unique_ptr<Card>> pCards;
  std::array<Emitter*, 2> pStars{};
  PairState pPairState = PairState::ALLDOWN;
  Card* pFirstCard = nullptr;
  Card* pSecondCard = nullptr;
  /// The turn-back of two different cards, or the stars of a pair.
  Ticket pPending;
  bool pInputLocked = true;
};

}  // namespace memorygame
