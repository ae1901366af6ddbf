#pragma once

#include "core/booksystem/sceneitems/animationitem.h"
#include "platform/scene/scene.h"
#include "scenes/flowerfountain.h"

/// Celebrates a won whole-scene game, and asks whether to play again or go back to the book's
/// menu. It sets `gContinue` before it closes: false to play again.
class GamePopup final : public Scene {
 public:
  void create(const SceneParams& params) override;
  void enter() override;
  void exit() override;

 private:
  void playAgain();
  void leave();

  Handle<FlowerFountain> pFountain;
  Handle<AnimationItem> pPompom;
  bool pLeaves = false;
};
