/*
 * Keeps track of which piece lies on which place. Enlisted pieces report here when they are taken
 * and dropped: `pick` frees the place, and `drop` fills the nearest one or sends the piece home.
 * `check` then compares the holders with the places that the rules ask for.
 */
#include "core/booksystem/scenegames/framework/places.h"

std::size_t nearestOf(std::span<const Vec2> points, Vec2 to) {
  return std::ranges::min_element(points, {}, [to](Vec2 point) { return distance(point, to); }) -
         points.begin();
}

std::size_t Places::add(Vec2 position) {
  pPositions.push_back(position);
  pHolders.emplace_back();
  return pPositions.size() - 1;
}

void Places::enlist(Piece& piece, Rules rules) {
  // Entries whose piece is gone are cleared out here, so the list does not grow with removed
  // copies.
  std::erase_if(pEntries, [](const Entry& entry) { return !entry.piece; });
  pEntries.push_back({piece, std::move(rules)});
  piece.onPick = [this, &piece] { pick(piece); };
  piece.onDrop = [this, &piece] { drop(piece); };
}

// The piece must be enlisted, since the result of the search is dereferenced as it is.
const Places::Rules& Places::rulesOf(const Piece& piece) const {
  return std::ranges::find(pEntries, &piece, [](const Entry& entry) { return entry.piece.get(); })
      ->rules;
}

void Places::put(Piece& piece, std::size_t place) {
  pHolders[place] = piece;
  piece.pDisplayGroup.setPosition(pPositions[place]);
  piece.pDisplayGroup.setScale(1);
}

void Places::pick(Piece& piece) {
  // Freed first, so that the piece can be dropped back onto the same place, and `onPicked` finds
  // it empty.
  vacate(piece);
  if (const Callback& onPicked = rulesOf(piece).onPicked) onPicked();
}

std::optional<std::size_t> Places::placeOf(const Piece& piece) const {
  const auto held =
      std::ranges::find(pHolders, &piece, [](const Handle<Piece>& holder) { return holder.get(); });
  if (held == pHolders.end()) return std::nullopt;
  return held - pHolders.begin();
}

void Places::drop(Piece& piece) {
  const Rules& rules = rulesOf(piece);
  // No second choice is tried. With a reach of 100, places at x = 0 and 150 and a drop at x = 80,
  // a taken place at 150 sends the piece home, though the other is only 80 away.
  const std::size_t place = nearestOf(pPositions, piece.position());
  const bool inReach = distance(pPositions[place], piece.position()) < pReach;
  if (!inReach || pHolders[place] || (rules.fits && !rules.fits(place))) return sendHome(piece);
  pHolders[place] = piece;
  piece.moveTo(pPositions[place]);
  if (rules.onPlaced) rules.onPlaced();
}

void Places::vacate(Piece& piece) {
  const auto place = placeOf(piece);
  if (!place) return;
  pHolders[*place] = {};
  if (const Callback& onLeft = rulesOf(piece).onLeft) onLeft();
}

void Places::sendHome(Piece& piece) {
  vacate(piece);
  const Callback& ownWay = rulesOf(piece).sendHome;
  ownWay ? ownWay() : piece.returnHome();
}

bool Places::check() {
  bool allRight = true;
  for (const auto& [piece, rules] : pEntries) {
    // A piece that lies on no place counts as wrong too. Two swapped pieces both go home in one
    // pass.
    if (!piece || !rules.ownPlace || pHolders[*rules.ownPlace] == piece) continue;
    allRight = false;
    sendHome(*piece);
  }
  return allRight;
}
