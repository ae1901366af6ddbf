#pragma once

#include "platform/scene/scene.h"
#include "scenes/dressupgame/scenario.h"

/// The overlay over the dressing room that offers three backdrops for the dressed model.
class ChooseScenario final : public Scene {
 public:
  void create(const SceneParams& params) override;
  void enter() override;

  /// Goes to the scenario on that backdrop.
  void chooseScenario(int scenarioId);

 private:
  ScenarioParams pParams;
};
