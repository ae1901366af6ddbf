/*
 * Lines up characters in one row and their objects, in another order, in a second. `drawCouples`
 * picks kinds and sizes, `lineUp` turns the sizes into places, and `dealRound` gives each object a
 * place on its own character. `pPlaces` keeps that pairing, and `checkResult` passes its verdict
 * and positions to `judge`. Couples point into `pKinds`, which must therefore not grow while they
 * are in use.
 */
#include "core/booksystem/scenegames/maths/couplesandmeasures.h"

namespace {

constexpr float kSmallestScale = 0.1f;

}  // namespace

CouplesAndMeasures::CouplesAndMeasures()
    : RoundGame({.area = kFullArea,
                 .needs = {"checkbutton", "objects/object/item", "objects/objectsgapx",
                           "objects/solutionx", "objects/solutiony", "objects/statementx",
                           "objects/statementy"},
                 .puzzles = PuzzleOrder::AsItemSays}) {}

void CouplesAndMeasures::buildGame(const XmlNode& item) {
  const XmlNode& objects = *item.child("objects");
  for (const XmlNode* kind : objects.children("object")) {
    // The first `item` is the character and the last the object; an entry with a single `item`
    // uses it as both.
    const auto halves = kind->children("item");
    pKinds.push_back({halves.front(), halves.back()});
  }
  pGap = readPoint(objects, "objectsgapx", "objectsgapy");
  pCharactersFoot = readPoint(objects, "solutionx", "solutiony");
  pObjectsMiddle = readPoint(objects, "statementx", "statementy") - pGap / 2;
  addCheckButton(CheckButton::Picture, [this] { checkResult(); });
}

void CouplesAndMeasures::dealRound(const XmlNode& puzzle) {
  const auto couples = drawCouples(puzzle);
  const auto feet = lineUp(couples, &Kind::character, pCharactersFoot);
  std::vector<Vec2> dropPoints;
  for (std::size_t i = 0; i < couples.size(); ++i) {
    const auto [kind, scale] = couples[i];
    Group& character = addImage(round(), *kind->character, feet[i]);
    character.anchor.y = 1;
    character.setScale(scale);
    // Mapped after the scale is set, so the offset between the two pictures shrinks with the
    // character: 40 units become 20 at a scale of 0.5.
    dropPoints.push_back(
        character.toParent()(kind->object->position() - kind->character->position()));
  }

  const auto order = th->unsortedTable(static_cast<int>(couples.size()));
  std::vector<Couple> shuffled;
  for (const int i : order) shuffled.push_back(couples[i]);
  const auto homes = lineUp(shuffled, &Kind::object, pObjectsMiddle);
  pPlaces.clear();
  for (int i = 0; i < std::ssize(couples); ++i) {
    // `homes` follows the shuffled order. With an order of {2, 0, 1}, couple 0 is second in the
    // row and takes `homes[1]`.
    Piece& object = addPiece(homes[*th->indexOf(order, i)]);
    addImage(object.pDisplayGroup, *couples[i].kind->object).setScale(couples[i].scale);
    pPlaces.enlist(object, {.ownPlace = pPlaces.add(dropPoints[i]),
                            .onPlaced = [this] { playSound("snap"); }});
  }
}

/// The couples of one kind take the sizes in turn, so no two of them are alike.
std::vector<CouplesAndMeasures::Couple> CouplesAndMeasures::drawCouples(
    const XmlNode& puzzle) const {
  const int least = readClamped(puzzle, "minobjects", 2, 1, kMostThings);
  const int count =
      gRandom->between(least, readClamped(puzzle, "maxobjects", 5, least, kMostThings));
  std::vector<float> sizes;
  for (int i = 0; i < count; ++i) {
    const float size =
        puzzle.number("startscale", 1) - static_cast<float>(i) * puzzle.number("scalestep", 0.1f);
    sizes.push_back(std::max(size, kSmallestScale));
  }
  if (puzzle.number("randomsizevariation", 1) == 1) sizes = th->unsortTable(sizes);

  std::vector<Couple> couples;
  std::vector<int> used;
  while (std::ssize(couples) < count) {
    const bool wantsNew =
        used.empty() || gRandom->upTo(100) < puzzle.integer("objectvariation", 50);
    const auto fresh =
        wantsNew ? th->randomNotRepeated(used, static_cast<int>(pKinds.size())) : std::nullopt;
    // `fresh` is also empty once every kind is in use, and the draw then falls back on a used one.
    // Numbers in `used` count from 1, hence the subtraction.
    const Kind* kind = &pKinds[(fresh ? used.emplace_back(*fresh) : gRandom->pick(used)) - 1];
    couples.push_back({kind, sizes[std::ranges::count(couples, kind, &Couple::kind)]});
  }
  return couples;
}

/// The places of one half of each couple, side by side around `middle`. The row runs across, or
/// downwards where the item gives only a vertical gap.
std::vector<Vec2> CouplesAndMeasures::lineUp(const std::vector<Couple>& couples,
                                             XmlNode* Kind::*half, Vec2 middle) const {
  const Vec2 way = pGap.x == 0 && pGap.y != 0 ? Vec2{0, 1} : Vec2{1, 0};
  std::vector<Vec2> places;
  Vec2 end;
  for (const auto& [kind, scale] : couples) {
    const Vec2 extent = way * dot((kind->*half)->size(), way) * scale;
    places.push_back(end + extent / 2);
    end += extent + pGap;
  }
  // `end` holds one gap too many, which is taken off before halving. Extents of 100 and 60 with a
  // gap of 20 give 50 and 150, then -40 and 60 around the middle.
  for (Vec2& place : places) place += middle - (end - pGap) / 2;
  return places;
}

void CouplesAndMeasures::checkResult() {
  judge(pPlaces.check(), pPlaces.positions(), TryAgain::Soon);
}
