#pragma once

#include <vector>

/// Hands out its cards in order, and starts again after the last.
template <class Card>
class Deck {
 public:
  Deck() = default;
  Deck(std::vector<Card> cards) : pCards(std::move(cards)) {}

  /// The deck must not be empty.
  const Card& next() { return pCards[pDealt++ % pCards.size()]; }

  std::size_t size() const { return pCards.size(); }
  bool empty() const { return pCards.empty(); }
  const Card& operator[](std::size_t index) const { return pCards[index]; }

 private:
  std::vector<Card> pCards;
  std::size_t pDealt = 0;
};
