/*
 * Shows one of two drag icons and pulses its group between half and full opacity, each tween
 * starting the opposite one when it ends. `pHiding` lets a run of `hide` calls start only one
 * fade, until `startAnimation` resets it.
 */
#include "core/booksystem/scenegames/instructions/draghint.h"

#include <utility>

#include "platform/display/image.h"

DragHint::DragHint(Vec2 position, Kind kind) {
  if (kind == Kind::Sideways) {
    pDisplayGroup.add<Image>("resource/common/dragonxicon.png", Vec2{180, 157});
  } else {
    pDisplayGroup.add<Image>("resource/common/dragicon.png", Vec2{190, 200});
  }
  pDisplayGroup.setPosition(position);
  pDisplayGroup.visible = false;
  pDisplayGroup.alpha = 0;
}

void DragHint::startAnimation() {
  pHiding = false;
  pDisplayGroup.cancelTweens();
  pDisplayGroup.alpha = 0;
  pDisplayGroup.visible = true;
  pulse(true);
}

void DragHint::hide() {
  // A drag asks on every move, and starting afresh each time would keep the fade from ending.
  if (std::exchange(pHiding, true)) return;
  // Ends the pulse, whose next turn would otherwise tween the same alpha as the fade.
  pDisplayGroup.cancelTweens();
  const auto vanish = [this] { pDisplayGroup.visible = false; };
  pScope.tween(pDisplayGroup, {.alpha = 0, .time = 500, .onComplete = vanish});
}

void DragHint::pulse(bool brighter) {
  const auto turn = [this, brighter] { pulse(!brighter); };
  pScope.tween(pDisplayGroup, {.alpha = brighter ? 1 : 0.5f, .time = 1000, .onComplete = turn});
}
