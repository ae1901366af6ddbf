/*
 * Covers the game until the play button is released, then runs the callback that the last `raise`
 * left.
 */
#include "core/booksystem/scenegames/framework/playcurtain.h"

#include <utility>

#include "core/booksystem/soundmanager.h"
#include "core/buttons.h"
#include "core/designarea.h"
#include "platform/display/group.h"
#include "util/xmlnode.h"

PlayCurtain::PlayCurtain(const XmlNode* playButton) {
  pDisplayGroup.add<Rectangle>(Rect::around({}, kDesignSize), kBlack.withAlpha(0.85f))
      .swallowInput();
  // Without a file name the element's position and size are ignored too, and the button is 200 by
  // 200 in the middle.
  const auto file = playButton ? playButton->value() : std::nullopt;
  pPlayButton = addButton(
      pScope, pDisplayGroup, "resource/common/" + file.value_or("playbutton_big.png"),
      file ? playButton->position() : Vec2{}, [this] { onTouchPlayButton(); },
      file ? playButton->size() : Vec2{200, 200});
}

void PlayCurtain::raise(Callback onPlay) {
  pOnPlay = std::move(onPlay);
  pDisplayGroup.visible = true;
  pDisplayGroup.toFront();
  pPlayButton->cancelTweens();
  popIn(pScope, *pPlayButton, 700, 1500);
}

void PlayCurtain::onTouchPlayButton() {
  // Emptied before it runs, so a second release does nothing, and a `raise` from inside `onPlay`
  // keeps its new callback.
  const Callback onPlay = std::exchange(pOnPlay, {});
  if (!onPlay) return;
  pDisplayGroup.visible = false;
  gSoundManager->stopVoiceOff();
  onPlay();
}
