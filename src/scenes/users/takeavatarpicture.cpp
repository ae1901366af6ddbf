/*
 * Asks the desktop for a photo as soon as the scene is entered, and lets fingers move it
 * underneath a half-transparent front picture. A new photo replaces the one before it, together
 * with its gesture. OK captures the square around the circle from the screen, saves it, and makes
 * a player from the file. The result is then shown for a moment before the question about the
 * level.
 */
#include "scenes/users/takeavatarpicture.h"

#include <fmt/core.h>

#include <ctime>

#include "core/booksystem/usersmanager.h"
#include "core/buttons.h"
#include "core/designarea.h"
#include "core/scenenames.h"
#include "platform/audio/audio.h"
#include "platform/desktop/desktop.h"
#include "platform/display/picture.h"
#include "platform/display/stage.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "scenes/users/playerscreens.h"
#include "util/localize.h"

namespace {

constexpr float kRadius = 350;
constexpr Vec2 kAvatarSize{2 * kRadius, 2 * kRadius};
constexpr float kPortraitHeight = 700;
constexpr float kLandscapeWidth = 1000;
/// How many times smaller or larger than at first the photo can be made.
constexpr float kZoomRange = 5;
constexpr Milliseconds kAdmiringTime = 1000;

/// Named after the time, but never like another player's photo, even if the clock was set back.
Path newAvatarFile() {
  // Counts up from the present second until a name is free: when avatar100.jpg exists,
  // avatar101.jpg is tried next.
  for (std::time_t seconds = std::time(nullptr);; ++seconds) {
    Path file = inDocuments(fmt::format("avatar{}.jpg", seconds));
    if (!gFiles->exists(file)) return file;
  }
}

// Goes from 0 up to 1 at half time and back to 0, so a repeated tween swells and shrinks without a
// jump.
float pulse(float share) { return std::sin(share * kPi); }

}  // namespace

void TakeAvatarPicture::create(const SceneParams&) {
  // This is a setting of the shared input, so exit has to turn it off again.
  gInput->setMultiTouch(true);
  addPlayersBackground(pDisplayGroup);
  pDisplayGroup.add<Circle>(gStage->center(), kRadius, kWhite.withAlpha(0.8f));
  pPhotoLayer = pDisplayGroup.add<Group>();
  pPhotoLayer->setPosition(gStage->center());
  pFront =
      pDisplayGroup.add<Image>(kUsersFolder + "frontbackground.png", kDesignSize, gStage->center());
  pFront->alpha = 0.7f;
  addButtons();
}

void TakeAvatarPicture::exit() { gInput->setMultiTouch(false); }

void TakeAvatarPicture::addButtons() {
  const Path folder = "resource/common/";
  const Vec2 corner = visibleArea().pointAt({1, 1});
  addButton(pEditing, pDisplayGroup, folder + "okbutton.png", corner - Vec2{70, 70},
            [this] { onAcceptImage(); });
  addButton(pEditing, pDisplayGroup, folder + "camerabutton.png", corner - Vec2{200, 70},
            [this] { askForPhoto(); });
  addButton(pScope, pDisplayGroup, folder + "backbutton.png", {corner.x - 70, 70},
            [] { gScenes->gotoScene(scenes::kCreateUser, kSceneFade); });
}

void TakeAvatarPicture::askForPhoto() {
  // One request at a time, or a second waiting sign would be added and the handle to the first one
  // lost.
  if (pRequest.active()) return;
  pRequest =
      gDesktop->takePhoto(pScope, [this](const DesktopReply& reply) { onPictureSelected(reply); });
  pWaitingSign = pDisplayGroup.add<Image>(kUsersFolder + "camera.png", kTileSize, gStage->center());
  pScope.tween(*pWaitingSign, {.scale = 1.15f, .easing = pulse, .iterations = kForever});
}

void TakeAvatarPicture::stopWaiting() {
  pRequest.cancel();
  pWaitingSign.remove();
}

void TakeAvatarPicture::onPictureSelected(const DesktopReply& reply) {
  stopWaiting();
  if (reply.wentWrong()) showWarning("The photo could not be taken.");
  if (!reply.done()) return;

  const auto picture = std::make_shared<Picture>(reply.photo);
  const Vec2 size = picture->size();
  // The longer side decides. A photo of 1200 by 1600 is scaled by 700 / 1600 = 0.4375 to 525 by
  // 700, and one of 1600 by 1200 by 0.625 to 1000 by 750. A square one counts as landscape.
  const float fit = size.y > size.x ? kPortraitHeight / size.y : kLandscapeWidth / size.x;
  pPhotoLayer->removeChildren();
  auto& photo = pPhotoLayer->add<Image>(picture, size);
  photo.setScale(fit);
  // With a fit of 0.5 the scale can go from 0.1 to 2.5.
  pGesture.emplace(photo, fit / kZoomRange, fit * kZoomRange);
  // Comes after pGesture is set, because onMultitouch uses it without a check.
  pScope.listen(photo.touches(), [this](const Touch& touch) { return onMultitouch(touch); });
}

void TakeAvatarPicture::onAcceptImage() {
  // The waiting sign stands in the middle of the screen and would end up in the captured picture.
  stopWaiting();
  Bitmap avatar = gScreen->capture(Rect::around(gStage->center(), kAvatarSize));
  const Path file = newAvatarFile();
  if (!avatar.save(file)) return showWarning("The photo could not be saved.");
  // Only the file's name is stored; addAvatar looks it up in the documents folder.
  if (!startAsNewPlayer(kPhotoAvatar, file.name)) {
    // The file was written before the player existed, and without a player nothing would refer to
    // it.
    gFiles->remove(file);
    return;
  }

  // From here on a second tap on OK cannot make another player while the picture is shown.
  pEditing.silence();
  pPhotoLayer->removeChildren();
  pPhotoLayer->add<Image>(std::make_shared<Picture>(std::move(avatar)), kAvatarSize);
  pFront->alpha = 1;
  gAudio->play(loadSound("resource/sound/camera.mp3"));
  pScope.after(kAdmiringTime, [] { gScenes->showOverlay(scenes::kChooseUserLevel, kSceneFade); });
}
