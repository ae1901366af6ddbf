#pragma once

#include <functional>

#include "platform/input/touch.h"
#include "platform/scene/scene.h"

class SceneLayer;

namespace memorygame {

/// Lets the child choose how many cards to play with, on a track with a knob, and remembers the
/// choice. Opened with `LevelParams`; Play hands the level on.
class ChooseLevelPopup final : public Scene {
 public:
  void create(const SceneParams& params) override;
  void enter() override;
  void exit() override;

  /// The level that was chosen last, or the lowest.
  static int loadFile();
  static void saveFile(int level);

 private:
  void sliderTouch(const Touch& touch);
  void showCount();
  void startMemory();

  std::function<void(int)> pCallback;
  SceneLayer* pLayer = nullptr;
  int pLevel = 1;
  /// Between the finger and the knob's middle, along the track.
  float pOffset = 0;
};

}  // namespace memorygame
