/*
 * Deals one picture that holds both scenes and lays two unseen markers over it for each
 * difference. A tap on a marker goes to onTapDifference, which shows the pair for good and ends
 * the round once no difference is left; a tap that lands on the picture itself counts as wrong.
 * The hint button flashes the markers not yet found, and pShowingHint keeps out taps on markers
 * and further hints while it does.
 */
#include "core/booksystem/scenegames/memory/findthedifferences.h"

#include "core/booksystem/soundmanager.h"
#include "core/buttons.h"

namespace {

/// From a point of the right-hand scene to the same point of the left-hand one.
constexpr Vec2 kToLeftScene{-630, 0};
constexpr Milliseconds kHintFade = 200;
// Counted from the same moment as the fade in, so a hinted marker is fully visible from 200 to
// 1200 ms and gone at 1400 ms.
constexpr Milliseconds kHintTime = 1200;

}  // namespace

FindTheDifferences::FindTheDifferences()
    : RoundGame({.start = Start::NoLevel,
                 .area = kFullArea,
                 .needs = {"hint", "marker", "puzzles/puzzle/image",
                           "puzzles/puzzle/differences/position"},
                 .completion = {.hasLevels = false},
                 .puzzles = PuzzleOrder::AsItemSays}) {}

void FindTheDifferences::buildGame(const XmlNode& item) {
  const XmlNode& hint = *item.child("hint");
  auto& button = pDisplayGroup.add<Group>();
  button.setPosition(hint.position());
  pNormal = button.add<Image>("resource/common/" + hint.attribute("image", ""), hint.size());
  pSelected =
      button.add<Image>("resource/common/" + hint.attribute("selectedimage", ""), hint.size());
  button.onTap(pScope, [this] { showHint(); });
  setShowingHint(false);
}

void FindTheDifferences::dealRound(const XmlNode& puzzle) {
  XmlNode& image = *puzzle.child("image");
  addImage(round(), image, readPoint(image, "x", "y")).onTap(round().scope(), [this] {
    playSound("snap");
    report(GameEvent::Wrong);
  });

  pDifferences.clear();
  // The XML gives places in the right-hand scene only: a difference at x 900 gets its second
  // marker at x 270.
  for (const Vec2 place : readPositions(puzzle, "differences")) {
    XmlNode& xml = *pItemXML->child("marker");
    pDifferences.push_back(
        {{&addImage(round(), xml, place), &addImage(round(), xml, place + kToLeftScene)}});
    for (Group* marker : pDifferences.back().markers) {
      marker->alpha = 0;
      marker->hitWhenUnseen = true;
      // The index is captured, not the difference: later push_back calls may move the vector's
      // elements, and a reference would then dangle.
      marker->onTap(round().scope(),
                    [this, i = pDifferences.size() - 1] { onTapDifference(pDifferences[i]); });
    }
  }
  setShowingHint(false);
}

void FindTheDifferences::onTapDifference(Difference& difference) {
  // A marker found during a hint would be faded out again by the tween already waiting, so a hint
  // closes the taps.
  if (!playing() || pShowingHint || difference.found) return;
  difference.found = true;
  for (Group* marker : difference.markers) {
    marker->alpha = 1;
    // The picture grows, not what takes the taps: an eager second tap is no miss.
    marker->add<Rectangle>(*marker->box(), kTransparent);
    popIn(round().scope(), marker->child(0), 700);
    burstStars(marker->position());
  }
  if (std::ranges::all_of(pDifferences, &Difference::found)) return finishRound();
  praise();
  gSoundManager->stopVoiceOff();
}

void FindTheDifferences::showHint() {
  if (!playing() || pShowingHint) return;
  setShowingHint(true);
  Scope& scope = round().scope();
  for (const Difference& difference : pDifferences) {
    if (difference.found) continue;
    for (Group* marker : difference.markers) {
      scope.tween(*marker, {.alpha = 1, .time = kHintFade});
      scope.tween(*marker,
                  {.alpha = 0, .time = kHintFade, .delay = kHintTime, .onComplete = [this] {
                     // Every marker in the hint ends with this call at the same time; repeating it
                     // changes nothing.
                     setShowingHint(false);
                   }});
    }
  }
}

void FindTheDifferences::setShowingHint(bool showing) {
  pShowingHint = pSelected->visible = showing;
  pNormal->visible = !showing;
}
