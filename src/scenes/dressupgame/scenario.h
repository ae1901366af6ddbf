#pragma once

#include <optional>
#include <string>

#include "core/booksystem/sceneitems/emitteritem.h"
#include "core/booksystem/scenelayer.h"
#include "platform/display/bitmap.h"
#include "platform/input/touch.h"
#include "platform/scene/scene.h"

class ParentalGate;

/// For `scenes::kChooseScenario` and `scenes::kScenario`.
struct ScenarioParams {
  /// The backdrop, from 1.
  int scenarioId = 1;
  /// The dressing room's model, lent until `callback` gives it back.
  Handle<SceneLayer> model;
  Vec2 home;
  Callback callback;
};

/// The dressed model on a backdrop, with a sparkle trail under the finger, that can become a
/// jigsaw or be sent by mail. The model is the dressing room's, and goes back to it however the
/// scene is left.
class Scenario final : public Scene {
 public:
  /// The picture's size, which is the size at which jigsaws are cut.
  static constexpr Vec2 kPictureSize{960, 679};

  void create(const SceneParams& params) override;
  void enter() override;
  void exit() override;
  void afterExit() override;

  /// Shares the picture by mail, once an adult has passed the gate.
  void shareScenario();

 private:
  void onTouchBackground(const Touch& touch);
  void startPuzzle();
  /// The model on its backdrop; also written to the temporary directory when a name is given.
  Bitmap captureScenario(const std::optional<std::string>& fileName = {},
                         bool toPhotoLibrary = false);
  void giveModelBack();

  ScenarioParams pParams;
  Handle<SceneLayer> pLayer;
  Handle<EmitterItem> pTrail;
  Handle<ParentalGate> pGate;
  /// How far the model stands from its place in the dressing room.
  Vec2 pShift;
};
