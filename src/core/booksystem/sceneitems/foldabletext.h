#pragma once

#include <optional>
#include <string>

#include "core/booksystem/sceneitems/sceneitem.h"
#include "platform/audio/sound.h"
#include "platform/display/image.h"
#include "platform/display/text.h"

/// An icon that unfolds a speech bubble to its left when tapped, reads it aloud, and folds it again
/// when the speech ends or on the next tap. The speech is also heard once when the item is built.
class FoldableText final : public SceneItem {
 public:
  FoldableText() : SceneItem("foldabletext") {}

  // These three do nothing while the bubble is folding or unfolding.
  void toggleText();
  void show(Milliseconds delay = 0);
  void hide();

  void changeText(const std::string& text);
  /// Builds the item again after its element was edited.
  void rebuild();

  /// The bubble.
  Handle<Group> pFoldableGroup;
  Handle<Text> pText;

 private:
  struct Icons {
    Handle<Image> folded;
    Handle<Image> unfolded;
  };

  void onBuild(const XmlNode& xml) override;
  void createParagraph(const XmlNode& xml);
  void fillBubble(const XmlNode& paragraph);
  Image& addIcon(const XmlNode& xml, std::string_view name);
  void showIcon(bool folded);
  void playAudio() const;

  Icons pButton;
  /// The speech's file name, which is also its id.
  std::optional<std::string> pSpeech;
  SoundHandle pSoundHandler;
  Ticket pAnimating;
};
