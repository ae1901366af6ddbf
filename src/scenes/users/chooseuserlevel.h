#pragma once

#include "platform/scene/scene.h"

/// The overlay that asks a new player for a level of difficulty, and then opens the town.
class ChooseUserLevel final : public Scene {
 public:
  void create(const SceneParams&) override;
};
