#pragma once

#include "platform/scene/scene.h"

/// Asks the child how hard a game should be. Opened with `LevelChooserParams`.
class ChooseGameLevel final : public Scene {
 public:
  void create(const SceneParams& params) override;
};
