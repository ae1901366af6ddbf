/*
 * Deals pairs of tiles, an addition and its sum, with both sides shuffled separately. Each tile's
 * drop handler knows the one sum tile it belongs to, and the drop is measured against that one
 * alone. `pTilesLeft` falls with each pair that is taken away and ends the round at zero.
 * `onStart` has to fill the backgrounds before `dealRound` draws from them.
 */
#include "core/booksystem/scenegames/maths/additionpuzzle.h"

#include <fmt/core.h>

AdditionPuzzle::AdditionPuzzle()
    : RoundGame({.start = Start::Chooser,
                 .area = kSmallArea,
                 .needs = {"initialpositions/position", "finalpositions/position",
                           "backgrounds/item", "piecebase", "textstyle"},
                 .report = RoundReport::BareExceptLast}) {}

void AdditionPuzzle::buildGame(const XmlNode& item) {
  pInitialPositions = readPositions(item, "initialpositions");
  pFinalPositions = readPositions(item, "finalpositions");
}

void AdditionPuzzle::onStart() {
  pBackgrounds = th->unsortTable(pItemXML->listed("backgrounds", "item"));
}

void AdditionPuzzle::dealRound(const XmlNode& puzzle) {
  XmlNode& background = *pBackgrounds.next();
  addImage(round(), background, background.position());

  const int count = pTilesLeft = std::min<int>(pInitialPositions.size(), pFinalPositions.size());
  const int least = readClamped(puzzle, "min", 2, 2, kLargestNumber);
  const int most = readClamped(puzzle, "max", least, least, kLargestNumber);
  // Widens the range where it holds fewer numbers than there are tiles: from 5 to 6 with 4 tiles,
  // it becomes 5 to 10. Sums can then lie above the puzzle's `max`.
  const auto sums = shuffledNumbers(least, most - least + 1 < count ? most + count : most);
  const auto homes = th->unsortedTable(count);
  const auto targets = th->unsortedTable(count);
  for (int i = 0; i < count; ++i) {
    const int first = gRandom->upTo(sums[i] - 1);
    Piece& tile = addPiece(pInitialPositions[homes[i]]);
    fillTile(tile.pDisplayGroup, fmt::format("{}+{}", first, sums[i] - first));
    auto& sumTile = round().add<Group>();
    sumTile.setPosition(pFinalPositions[targets[i]]);
    fillTile(sumTile, std::to_string(sums[i]));
    tile.onDrop = [this, &tile, &sumTile] { onDrop(tile, sumTile); };
  }
}

void AdditionPuzzle::fillTile(Group& tile, const std::string& text) const {
  XmlNode& style = *pItemXML->child("textstyle");
  addImage(tile, *pItemXML->child("piecebase"));
  addLabel(tile, style, text, style.position());
}

void AdditionPuzzle::onDrop(Piece& tile, Group& sumTile) {
  if (distance(tile.position(), sumTile.position()) >= kSnapDistance) {
    return refuse(tile);
  }
  // Reads the position while the tile still exists.
  burstStars(tile.position());
  tile.destroy();
  sumTile.remove();
  --pTilesLeft == 0 ? finishRound() : praise();
}
