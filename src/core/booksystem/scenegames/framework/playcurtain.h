#pragma once

#include "platform/display/component.h"
#include "platform/display/image.h"

class XmlNode;

/// A dark screen with a play button, for games that must not begin before the child is ready.
/// It is the size of the design area, centred on its position, and covers the game from the start.
class PlayCurtain final : public Component {
 public:
  /// The element names a picture of "resource/common/", and places it from the curtain's middle.
  /// Without one there is the standard button.
  explicit PlayCurtain(const XmlNode* playButton);

  /// Comes to the front and, after a moment, springs its button in. Releasing that hides the
  /// curtain, silences the voice and runs `onPlay`. Before the first raise the button does nothing.
  void raise(Callback onPlay);

 private:
  void onTouchPlayButton();

  Handle<Image> pPlayButton;
  Callback pOnPlay;
};
