#pragma once

#include "core/booksystem/scenelayer.h"
#include "platform/scene/scene.h"
#include "scenes/lib/parentalgate.h"

/// The title screen: Pompom on a turning planet that carries her town.
class LicenseSplash final : public Scene {
 public:
  void create(const SceneParams&) override;
  void enter() override;
  void overlayEnded(const std::string&) override { activateButton(); }

 private:
  void addPlanet(SceneLayer& layer);
  void bob(Group& character, bool upwards);
  void wireButtons(SceneLayer& layer);
  void activateButton();
  void openParentsArea(SceneLayer& layer);

  Handle<Group> pPlayButton;
  Handle<ParentalGate> pGate;
};
