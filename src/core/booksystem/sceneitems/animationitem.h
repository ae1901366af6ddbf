#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/booksystem/sceneitems/sceneitem.h"
#include "platform/display/sprite.h"

struct TriggerAction;

/// A sprite with named sequences, centred on the item's position.
class AnimationItem final : public SceneItem {
 public:
  AnimationItem() : SceneItem("animation") {}

  /// Plays a sequence from its start, and `nextSequence` when it has played all its loops.
  void startAnimation(const std::string& sequence, std::optional<std::string> nextSequence = {});
  /// Pauses where it is. A random loop goes on, and starts it again.
  void stopAnimation();
  /// Shows a frame of the present sequence, counted from 1.
  void seekToFrame(int frame);

  /// With the parameters [sequence|delay|next sequence]. Ignored while the sprite plays.
  void playAnimation(const TriggerAction& action);
  /// With the parameters [sequence|shortest period|longest period|next sequence].
  void playAnimationRandomLoop(const TriggerAction& action);

  const std::vector<std::string>& getSequencesName() const { return pSequencesName; }

  Handle<Sprite> pMainSprite;
  /// The copy that glows.
  Handle<Sprite> pEffectSprite;

 private:
  void onBuild(const XmlNode& xml) override;
  std::vector<SpriteSequence> readSequences(const XmlNode& xml) const;
  std::vector<Sprite*> sprites() const;

  std::vector<std::string> pSequencesName;
  std::optional<std::string> pNextSequence;
};
