/*
 * Runs a matching game in which shuffled objects drop onto resting places and one silhouette at a
 * time grows at a shared spot. Dealing pairs every object with a hidden silhouette under the same
 * index, and pShown tells which index is on show. A drop either sends the object back or makes the
 * match, after which the pair shrinks away and the next silhouette comes up, until the last match
 * finishes the round.
 */
#include "core/booksystem/scenegames/direction/silouettes.h"

#include "platform/display/image.h"
#include "util/easing.h"

namespace {

constexpr float kDrawnScale = 0.9f;
constexpr float kVanished = 0.0001f;
constexpr float kFallsFrom = -300;

}  // namespace

Silouettes::Silouettes()
    : RoundGame({.start = Start::Chooser,
                 .area = kFullArea,
                 .needs = {"objectspositions/position", "objects/object/original",
                           "objects/object/silouette", "silouette"},
                 .puzzles = PuzzleOrder::AsItemSays,
                 .report = RoundReport::BareExceptLast,
                 .pause = 2100}) {}

void Silouettes::buildGame(const XmlNode& item) {
  pObjectsPositions = readPositions(item, "objectspositions");
  pInitialPoint = readPoint(*item.child("silouette"), "initialx", "initialy");
  pFinalPoint = readPoint(*item.child("silouette"), "finalx", "finaly");
}

void Silouettes::dealRound(const XmlNode& puzzle) {
  const auto kinds = th->unsortTable(pItemXML->listed("objects", "object"));
  const auto places = th->unsortTable(pObjectsPositions);
  const int count =
      readClamped(puzzle, "numobjects", 3, 1, std::min<int>(kinds.size(), places.size()));
  pSilouettes.clear();
  for (int i = 0; i < count; ++i) addObject(*kinds[i], places[i]);
  pShown = 0;
  giveNextPiece();
}

void Silouettes::addObject(const XmlNode& kind, Vec2 restingPlace) {
  const XmlNode& original = *kind.child("original");
  const Vec2 size = original.size() * kDrawnScale;
  Piece& object = addPiece(restingPlace - Vec2{0, size.y / 2}, {.heldScale = 1.1f});
  // The index is taken before this object's silhouette joins pSilouettes, so it is the very place
  // the silhouette gets below: 0 for the first object, 1 for the second.
  object.onDrop = [this, &object, index = pSilouettes.size()] { onDrop(object, index); };
  Group& group = object.pDisplayGroup;
  group.add<Image>(fileOf(original), size);

  const XmlNode& shadow = *kind.child("silouette");
  auto& silhouette = round().add<Image>(fileOf(shadow), shadow.size() * kDrawnScale, pInitialPoint);
  silhouette.visible = false;
  silhouette.setScale(kVanished);
  pSilouettes.push_back(&silhouette);

  group.y = kFallsFrom;
  // The silhouette is already counted here, so later objects may wait longer: the first at most
  // 200 ms, the third at most 600 ms.
  const auto delay = static_cast<Milliseconds>(pSilouettes.size() * gRandom->upTo(200));
  group.scope().tween(
      group, {.y = object.home().y, .time = 1000, .delay = delay, .easing = easeOutBounce});
}

void Silouettes::giveNextPiece() {
  DisplayObject& silhouette = *pSilouettes[pShown];
  silhouette.visible = true;
  silhouette.scope().tween(
      silhouette,
      {.position = pFinalPoint, .scale = 1, .time = 300, .delay = 1500, .easing = easeOut});
}

void Silouettes::onDrop(Piece& object, std::size_t index) {
  if (distance(object.position(), pFinalPoint) >= kSnapDistance) return refuse(object);
  // A wrong object dropped on the spot leaves pShown as it is, so the same silhouette stays up for
  // another try.
  if (index != pShown) {
    playSound("snap");
    reject(TryAgain::Now);
    return object.returnHome();
  }
  object.lock();
  object.moveTo(pFinalPoint);
  burstStars(pFinalPoint);
  // A silhouette matched before it has grown must not grow after it has vanished.
  pSilouettes[index]->cancelTweens();
  for (DisplayObject* half :
       {pSilouettes[index], static_cast<DisplayObject*>(&object.pDisplayGroup)}) {
    // Both halves get the same target, delay and time, so they shrink as one picture.
    half->scope().tween(*half, {.position = pInitialPoint,
                                .scale = kVanished,
                                .time = 300,
                                .delay = 1000,
                                .easing = easeIn});
  }
  if (++pShown == pSilouettes.size()) return finishRound();
  praise();
  giveNextPiece();
}
