#pragma once

#include "core/booksystem/scenelayer.h"
#include "platform/audio/sound.h"
#include "platform/scene/scene.h"

/// Moonbrook's dragon wakes to the jingle, and the title screen follows by itself.
class MbkSplash final : public Scene {
 public:
  void create(const SceneParams&) override;
  void enter() override;

 private:
  void wakeDragon();

  Handle<SceneLayer> pLayer;
  SoundHandle pJingle;
};
