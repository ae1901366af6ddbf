#pragma once

#include "platform/scene/scene.h"

class PaintCanvas;
class PaintMenu;
class ParentalGate;
class SceneLayer;

/// The paint and colour activity: the board, its tool panel, the options menu, and the one way to
/// share a picture, through the parental gate.
class Paint final : public Scene {
 public:
  void create(const SceneParams& params) override;
  void enter() override;
  void exit() override;

  /// Shows the gate; the picture is shared only once an adult has passed it.
  void onShareDrawing();

 private:
  SceneLayer* pLayer = nullptr;
  PaintCanvas* pCanvas = nullptr;
  PaintMenu* pMenu = nullptr;
  ParentalGate* pGate = nullptr;
};
