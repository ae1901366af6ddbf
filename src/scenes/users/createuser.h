#pragma once

#include <optional>
#include <vector>

#include "platform/display/image.h"
#include "platform/scene/scene.h"

/// For `scenes::kCreateUser`.
struct CreateUserParams {
  /// Whether it says what to do as it opens.
  bool speech = true;
};

/// Offers the drawings that no player uses yet, and the camera, for a new player. It is an overlay
/// on the player screen, or a scene of its own on the way back from the camera.
class CreateUser final : public Scene {
 public:
  void create(const SceneParams& params) override;
  void exit() override;

 private:
  struct AvatarTile {
    int pId;
    Image& normal;
    Image& selected;
  };

  bool isOverlay() const;
  void addPanel();
  void addGrid(bool withCamera);
  void addAvatarTile(int avatarId, Vec2 position);

  void tapAvatar(int avatarId);
  void tapCamera();
  void onCloseButton();
  void onOkButton();

  /// All but the background.
  Handle<Group> pPopup;
  std::vector<AvatarTile> pTiles;
  Handle<Image> pOkButton;
  std::optional<int> pChosenAvatar;
};
