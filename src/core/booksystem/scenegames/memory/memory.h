#pragma once

#include <memory>

#include "core/booksystem/scenegames/framework/roundgame.h"

/// Cards lie face down in a grid, every picture on two of them. The child turns two at a time, and
/// a round is won when every pair has been found. In the theatre a card may also show a caption and
/// sound when it turns up, so that pairs can be found by ear.
class Memory final : public RoundGame {
 public:
  enum class Faces { Pictures, WithSounds };

  explicit Memory(Faces faces);

 private:
  struct Card {
    Group* group;
    Group* back;
    Group* front;
    /// The two cards of a pair share it.
    int pair;
    /// From the tap that turns it up until it lies face down again.
    bool up = false;
    bool found = false;
    SoundHandle sound;
  };
  enum class Turn { AllDown, OneUp, TwoUp };

  void buildGame(const XmlNode& item) override;
  void dealRound(const XmlNode& puzzle) override;
  void onDestroy() override;

  Card& createCard(Group& grid, int pair, XmlNode& item);
  void onTapCard(Card& card);
  void flipCard(Card& card);
  void compareCards();
  /// Turns back those given that are not found; the sound is played once in any case.
  void unFlipCards(Card* first, Card* second);
  void makeStars();
  /// Turns the card edge on, shows the other side and turns it back flat; then calls `done`.
  void flip(Card& card, bool faceUp, Callback done);

  Faces pFaces;
  std::vector<XmlNode*> pObjects;
  Vec2 pMaxSize{500, 500};
  /// In the order they were made, pair by pair.
  std::vector<std::unique_ptr<Card>> pCards;
  Handle<Group> pGrid;
  bool pDealing = true;
  Turn pTurn = Turn::AllDown;
  Card* pCard1 = nullptr;
  Card* pCard2 = nullptr;
  /// The stars of a found pair, or the turning back of a wrong one.
  Ticket pTimer;
};
