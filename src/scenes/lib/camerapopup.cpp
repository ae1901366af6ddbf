/*
 * Gets a photo from the camera or the library and stores it in the temporary directory. Both
 * buttons start a request whose reply ends in onCameraCallback, which saves the picture and only
 * then runs the caller's callback. The popup does not close itself after a success.
 */
#include "scenes/lib/camerapopup.h"

#include "core/booksystem/config.h"
#include "core/booksystem/scenelayer.h"
#include "core/buttons.h"
#include "platform/desktop/desktop.h"
#include "platform/scene/scenemanager.h"
#include "util/localize.h"

void CameraPopup::create(const SceneParams& params) {
  const auto popup = params.as<CameraPopupParams>();
  pCallback = popup.callback;
  pImageName = popup.imagename;
  useConfiguredLanguage();
  addBackdrop(pDisplayGroup, 0.8f);
  SceneLayer* layer = loadLayout(pDisplayGroup, "resource/popups/camerapopup.xml");
  if (!layer) return trace("Error: Scene XML file doesn't exist");
  layer->onButton("closebutton", [] { gScenes->hideOverlay(); });
  layer->onButton("camerabutton", [this] { onCameraButton(); });
  layer->onButton("albumbutton", [this] { onAlbumButton(); });
}

void CameraPopup::onCameraButton() {
  // A tap while a request is still running is ignored, so there is one request at a time.
  if (pRequest.active()) return;
  if (!gDesktop->hasCamera()) return showWarning("This device does not have a camera.");
  pRequest = gDesktop->takePhoto(pScope, [this](const DesktopReply& reply) {
    onCameraCallback(reply, "The photo could not be taken.");
  });
}

void CameraPopup::onAlbumButton() {
  if (pRequest.active()) return;
  if (!gDesktop->hasPhotoLibrary())
    return showWarning("This device does not have a photo library.");
  pRequest = gDesktop->pickPhoto(pScope, [this](const DesktopReply& reply) {
    onCameraCallback(reply, "The photo could not be opened.");
  });
}

void CameraPopup::onCameraCallback(const DesktopReply& reply, const char* failure) {
  if (reply.wentWrong()) showWarning(failure);
  // A reply that is neither done nor a failure ends here without a message, and the popup stays up
  // for another try.
  if (!reply.done()) return;
  // The callback is skipped when saving fails, so it can count on the file having been written.
  if (!reply.photo.save(inTemporary(pImageName)))
    return showWarning("The photo could not be saved.");
  if (pCallback) pCallback();
}
