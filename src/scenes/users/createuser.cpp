/*
 * Shows a panel with the unused drawings in a grid, a camera tile where photos are offered, and
 * close and OK buttons. A tap on a drawing stores the choice and reveals OK, which makes the
 * player and brings up the question about the level. The camera tile leaves for the photo scene
 * instead. Whether this is the current scene or lies over another one decides if it needs a
 * background and where closing it leads.
 */
#include "scenes/users/createuser.h"

#include "core/booksystem/config.h"
#include "core/booksystem/soundmanager.h"
#include "core/buttons.h"
#include "core/scenenames.h"
#include "platform/display/stage.h"
#include "platform/input/touchtracker.h"
#include "scenes/users/avatar.h"
#include "scenes/users/playerscreens.h"

namespace {

constexpr Vec2 kPanelSize{1169, 691};
constexpr Vec2 kCloseOffset{530, -310};
constexpr Vec2 kOkOffset{530, 310};

}  // namespace

void CreateUser::create(const SceneParams& params) {
  useConfiguredLanguage();
  const bool withCamera = isCameraOffered();
  if (params.as<CreateUserParams>().speech) {
    gSoundManager->directPlayVoiceOff(withCamera ? "createuser.mp3" : "createuser_nocamera.mp3");
  }
  if (!isOverlay()) addPlayersBackground(pDisplayGroup);
  pPopup = pDisplayGroup.add<Group>();
  addPanel();
  addGrid(withCamera);
}

void CreateUser::exit() { gSoundManager->stopVoiceOff(); }

// While this is shown as an overlay, the current scene is the one underneath.
bool CreateUser::isOverlay() const { return gScenes->scene() != this; }

void CreateUser::addPanel() {
  const Vec2 center = gStage->center();
  // A press beside the panel closes it. The panel's picture swallows its own touches, so a press
  // on it does not get through to the backdrop.
  trackTouches(pScope, addBackdrop(*pPopup, 0.8f),
               {.onPress = [this](const Touch&) { onCloseButton(); }});
  pPopup->add<Image>(kUsersFolder + "popupbg.png", kPanelSize, center).swallowInput();
  addButton(pScope, *pPopup, "resource/common/closebutton.png", center + kCloseOffset,
            [this] { onCloseButton(); });
  pOkButton = addButton(pScope, *pPopup, "resource/common/okbutton.png", center + kOkOffset,
                        [this] { onOkButton(); });
  // OK stays hidden until a drawing is chosen, and that is why onOkButton can read pChosenAvatar
  // without a check.
  pOkButton->visible = false;
}

void CreateUser::addGrid(bool withCamera) {
  std::vector<int> unused;
  for (int id = 1; id < kPhotoAvatar; ++id) {
    if (!gUsersManager->isAvatarUsed(id)) unused.push_back(id);
  }
  // The last place is the camera's, whether or not it is offered.
  const std::size_t places = unused.size() + 1;
  // With four unused drawings there are five places: the drawings take 0 to 3, and place 4 stays
  // empty without a camera.
  for (std::size_t i = 0; i < unused.size(); ++i) addAvatarTile(unused[i], gridPlace(i, places));
  if (!withCamera) return;
  addButton(
      pScope, *pPopup, kUsersFolder + "camera.png", gridPlace(places - 1, places),
      [this] { tapCamera(); }, kTileSize);
}

void CreateUser::addAvatarTile(int avatarId, Vec2 position) {
  auto& tile = pPopup->add<Group>();
  tile.setPosition(position);
  auto& normal = tile.add<Image>(avatarDrawing(avatarId), kTileSize);
  auto& selected = tile.add<Image>(avatarDrawing(avatarId, true), kTileSize);
  selected.visible = false;
  // Touches on the chosen tile end here, before they reach its press feedback.
  selected.swallowInput();
  addPressFeedback(pScope, tile, [this, avatarId] { tapAvatar(avatarId); });
  // The tile refers to images in the popup, so they have to stay there as long as tiles can be
  // tapped.
  pTiles.push_back({avatarId, normal, selected});
}

void CreateUser::tapAvatar(int avatarId) {
  pChosenAvatar = avatarId;
  for (const AvatarTile& tile : pTiles) {
    tile.selected.visible = tile.pId == avatarId;
    tile.normal.visible = !tile.selected.visible;
  }
  // A second choice only swaps the pictures; the button pops in once.
  if (pOkButton->visible) return;
  pOkButton->visible = true;
  popIn(pScope, *pOkButton, 1000);
}

void CreateUser::tapCamera() { gScenes->gotoScene(scenes::kTakeAvatarPicture, kSceneFade); }

void CreateUser::onCloseButton() {
  if (isOverlay()) return gScenes->hideOverlay(kSceneFade);
  gScenes->gotoScene(scenes::kSelectUser, kSceneFade);
}

void CreateUser::onOkButton() {
  // When no player could be made, the panel stays open behind the warning.
  if (!startAsNewPlayer(pChosenAvatar.value())) return;
  pPopup->visible = false;
  gScenes->showOverlay(scenes::kChooseUserLevel, kSceneFade);
}
