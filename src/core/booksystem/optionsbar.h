#pragma once

#include "platform/display/component.h"
#include "platform/display/group.h"

class Image;

/// The buttons over a whole-scene game: back to the book's menu, and the music switch.
class OptionsBar final : public Component {
 public:
  /// Builds the buttons, and gives the group that holds them, for the scene to put on top.
  Group& init();

 private:
  void toggleMusic();
  void showMusicSwitch();

  Handle<Image> pMusicOn;
  Handle<Image> pMusicOff;
};
