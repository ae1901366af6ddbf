#pragma once

#include <deque>

#include "core/booksystem/scenegames/framework/roundgame.h"

/// The child carries things into their containers until each holds as many as the list says.
class FromListToContainers final : public RoundGame {
 public:
  FromListToContainers();

 private:
  /// One line of the list, with its container and the place where its things come from.
  struct Order {
    XmlNode* kind;
    int wanted;
    Vec2 creationPoint;
    Handle<Piece> waiting;
    Group* container;
    /// Between the container's back and its front.
    Group* inside;
    SimpleTextItem* count;
    /// What fills each slot.
    std::vector<Handle<Piece>> slots;

    int filled() const;
  };

  void buildGame(const XmlNode& item) override;
  void dealRound(const XmlNode& puzzle) override;
  void fillCell(Group& cell, const Order& order) const;
  void fillContainer(Order& order) const;
  void createObject(Order& order);
  void onPickObject(Order& order, Piece& copy);
  void onDrop(Order& order, Piece& copy);
  const Order* orderAt(Vec2 position) const;
  void tidy(Order& order) const;
  void checkResult();

  std::vector<Vec2> pCreationPositions;
  std::vector<Vec2> pSlotPositions;
  /// A deque, because the copies keep references to its elements.
  std::deque<Order> pOrders;
};
