#pragma once

#include <optional>

#include "platform/desktop/desktop.h"
#include "platform/display/image.h"
#include "platform/input/pinchgesture.h"
#include "platform/scene/scene.h"

/// Makes a player whose avatar is a photo, which the child moves, scales and turns in a circle.
class TakeAvatarPicture final : public Scene {
 public:
  void create(const SceneParams&) override;
  void enter() override { askForPhoto(); }
  void exit() override;

 private:
  void addButtons();
  void askForPhoto();
  void stopWaiting();
  void onPictureSelected(const DesktopReply& reply);
  bool onMultitouch(const Touch& touch) { return pGesture->follow(touch); }
  void onAcceptImage();

  /// Lies between the circle and the front picture.
  Handle<Group> pPhotoLayer;
  Handle<Image> pFront;
  /// Shows that the camera is about to take the photo.
  Handle<Image> pWaitingSign;
  std::optional<PinchGesture> pGesture;
  /// What ends once the photo is saved: the OK and camera buttons.
  Scope pEditing{pScope};
  Ticket pRequest;
};
