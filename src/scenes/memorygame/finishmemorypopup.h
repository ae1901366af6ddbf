#pragma once

#include <functional>

#include "platform/scene/scene.h"

class SceneLayer;

namespace memorygame {

/// Celebrates a finished game of cards, and offers another. Opened with `LevelParams`, which its
/// restart button hands on to the card-count popup.
class FinishMemoryPopup final : public Scene {
 public:
  void create(const SceneParams& params) override;
  void enter() override;
  void exit() override;

 private:
  void onRestartButton();
  void cheer();

  std::function<void(int)> pCallback;
  SceneLayer* pLayer = nullptr;
};

}  // namespace memorygame
