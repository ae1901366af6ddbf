#pragma once

#include <vector>

#include "core/booksystem/sceneitems/imageitem.h"
#include "core/booksystem/scenes/wholescene.h"

/// Cards lie face down in a grid; the child turns two at a time, and a pair that match stay up.
class MemoryScene final : public WholeScene {
 public:
  enum class GameState { ALLDOWN, ONEUP, TWOUP, FINISH };
  enum class CardState { HIDDEN, SHOWN };

  void exit() override;

 private:
  struct Card {
    int pId = 0;
    Group* pFrontSide = nullptr;
    ImageItem* pBackSide = nullptr;
    CardState pState = CardState::HIDDEN;
    Ticket pTap;
  };

  const char* gameElement() const override { return "memory"; }
  void buildGame(XmlNode* gameXML) override { pMemoryXML = gameXML; }
  void startGame() override;
  void startGameStep2();
  void createCards();
  void createCard(int pairId, XmlNode& picture);
  void placeCards();
  void onTapCard(Card& card);
  void showFront(Card& card);
  void showBack(Card& card);
  void validatePair();
  void hideCards();
  void hideCards2();
  void endExposure();

  XmlNode* pMemoryXML = nullptr;
  /// Ends with each deal, so that nothing of the last one acts on the next.
  Scope pDeal{pScope};
  std::vector<std::unique_ptr<Card>> pCards;
  GameState pGameState = GameState::ALLDOWN;
  Card* pFirstCard = nullptr;
  Card* pSecondCard = nullptr;
  int pNumPairs = 0;
  int pPairsFound = 0;
  Ticket pTurnBack;
};
