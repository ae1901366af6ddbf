/*
 * Builds a back button and, 130 units to its left, two music buttons on one spot, of which one is
 * visible at a time. init fills both handles, so it has to run before showMusicSwitch. A press
 * flips the saved setting, then matches the music and the pictures to it.
 */
#include "core/booksystem/optionsbar.h"

#include "core/booksystem/config.h"
#include "core/booksystem/soundmanager.h"
#include "core/buttons.h"
#include "core/designarea.h"
#include "core/navigation.h"

namespace {

constexpr Vec2 kSize{112, 112};
constexpr float kFromEdge = 70;
constexpr float kStep = 130;

}  // namespace

Group& OptionsBar::init() {
  const float right = visibleArea().right - kFromEdge;
  addButton(
      pScope, pDisplayGroup, "resource/common/backbutton.png", {right, kFromEdge},
      [] { gotoBookMenu(gBackTo.bookId); }, kSize);
  const Vec2 musicPlace{right - kStep, kFromEdge};
  const auto toggle = [this] { toggleMusic(); };
  pMusicOn =
      &addButton(pScope, pDisplayGroup, "resource/common/musicon.png", musicPlace, toggle, kSize);
  pMusicOff =
      &addButton(pScope, pDisplayGroup, "resource/common/musicoff.png", musicPlace, toggle, kSize);
  showMusicSwitch();
  return pDisplayGroup;
}

void OptionsBar::toggleMusic() {
  // Comes first, since the lines below read the new value back.
  gConfig->setMusicOn(!gConfig->getMusicOn());
  gConfig->getMusicOn() ? resumeMainMusic() : pauseMainMusic();
  showMusicSwitch();
}

void OptionsBar::showMusicSwitch() {
  pMusicOn->visible = gConfig->getMusicOn();
  pMusicOff->visible = !gConfig->getMusicOn();
}
