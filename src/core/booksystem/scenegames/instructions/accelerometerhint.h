#pragma once

#include "platform/display/image.h"
#include "platform/display/stage.h"

/// A rocking tablet that shows the child to tilt. It starts out hidden.
class AccelerometerHint final : public Component {
 public:
  explicit AccelerometerHint(Vec2 position = gStage->center());

  void startAnimation();
  /// Fades it out for good: a later `startAnimation` does not bring it back.
  void hide();

 private:
  void rock(std::size_t step);

  Image& pPicture;
};
