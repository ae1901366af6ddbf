#pragma once

#include <string>

#include "platform/desktop/desktop.h"
#include "platform/scene/scene.h"

/// For `scenes::kCameraPopup`.
struct CameraPopupParams {
  /// Runs once the photo is stored. It is up to the callback to close the popup.
  Callback callback;
  /// The photo's name in the temporary directory.
  std::string imagename = "custom.jpg";
};

/// The overlay on which a photo is taken with the camera or picked from the library.
class CameraPopup final : public Scene {
 public:
  void create(const SceneParams& params) override;

 private:
  void onCameraButton();
  void onAlbumButton();
  void onCameraCallback(const DesktopReply& reply, const char* failure);

  Callback pCallback;
  std::string pImageName;
  Ticket pRequest;
};
