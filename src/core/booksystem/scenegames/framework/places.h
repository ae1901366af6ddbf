#pragma once

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "core/booksystem/scenegames/framework/piece.h"

/// The index of the point nearest to `to`, the first of equals. There must be a point.
std::size_t nearestOf(std::span<const Vec2> points, Vec2 to);

/// Places that each hold one piece, right or wrong, until the board is checked. They are known by
/// their index, in the order added.
class Places {
 public:
  /// What becomes of one piece. Each may be left out.
  struct Rules {
    /// The place that `check` wants it on.
    std::optional<std::size_t> ownPlace;
    std::function<bool(std::size_t place)> fits;
    Callback onPlaced;
    /// It is taken, and has left its place if it was on one.
    Callback onPicked;
    /// It is taken from its place, or sent home from it.
    Callback onLeft;
    /// In place of returning home.
    Callback sendHome;
  };

  /// A piece dropped nearer than `reach` to the nearest place goes onto it, if it is free.
  explicit Places(float reach) : pReach(reach) {}

  void clear() { *this = Places(pReach); }
  std::size_t add(Vec2 position);
  /// Takes over the piece's `onPick` and `onDrop`.
  void enlist(Piece& piece, Rules rules);
  /// Lays a piece on a place at once.
  void put(Piece& piece, std::size_t place);

  const std::vector<Vec2>& positions() const { return pPositions; }
  /// Null for a free place.
  Piece* holder(std::size_t place) const { return pHolders[place].get(); }

  /// Frees its place, if it has one.
  void sendHome(Piece& piece);
  /// Sends home every piece that is not on its own place. True when there was none.
  bool check();
  /// Whether it lies on a place, and on which.
  std::optional<std::size_t> placeOf(const Piece& piece) const;

 private:
  struct Entry {
    Handle<Piece> piece;
    Rules rules;
  };

  const Rules& rulesOf(const Piece& piece) const;
  void pick(Piece& piece);
  void drop(Piece& piece);
  void vacate(Piece& piece);

  float pReach;
  std::vector<Vec2> pPositions;
  std::vector<Handle<Piece>> pHolders;
  std::vector<Entry> pEntries;
};
