#pragma once

#include "platform/scene/scene.h"

/// The empty first scene, which leads on to the maker's splash after a moment.
class BuildInItems final : public Scene {
 public:
  void create(const SceneParams&) override;
  void enter() override;

 private:
  void buildInItems();
};
