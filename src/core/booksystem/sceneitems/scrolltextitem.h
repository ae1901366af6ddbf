#pragma once

#include <string>

#include "core/booksystem/sceneitems/sceneitem.h"
#include "platform/display/image.h"
#include "platform/widgets/scrollview.h"

/// A long paragraph that scrolls at an even pace while it is read aloud. Dragged away, it glides
/// back to where the voice has got to. It places itself, and no layer builds it.
class ScrollTextItem final : public SceneItem {
 public:
  ScrollTextItem() : SceneItem("scrolltext") {}

  /// Starts the reading from the top, as the tale mode says.
  void reset();
  /// Ends the reading, and leaves the text where it is.
  void stop();

  Handle<ScrollView> pScrollView;
  /// The thumb on the scroll line.
  Handle<Image> pScrollBar;
  /// The file name of the speech, which is also its sound's id.
  std::string pSpeech;

 private:
  enum class AutoScroll { Off, On, ToRecover, Recovering };

  struct Movement {
    AutoScroll autoScroll = AutoScroll::Off;
    /// How far the text scrolls in all.
    float toMove = 0;
    /// Of the speech; 0 while there is none to follow.
    Milliseconds duration = 0;
    Milliseconds initialTime = 0;
    /// Once set it stays, so that a second reading does not turn the page again.
    bool finished = false;
  };

  void onBuild(const XmlNode& xml) override;
  void createParagraph(const XmlNode& xml);
  void scrollListener(TouchPhase phase);
  void onEnterFrame();
  void followSpeech();
  void moveThumb();
  float positionOfSpeech() const;

  Movement pMovementParameters;
  Ticket pEnterFrameCallback;
};
