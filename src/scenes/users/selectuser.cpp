/*
 * Lays out one tile per player in order of id, followed by a tile for a new player while one can
 * be made. One touch handler serves both tapping and dragging, and the place of the release
 * decides between playing, asking to delete and sliding back. The player in question waits in
 * pUserToDelete until an answer, the end of the popup or a new press clears it. Places are worked
 * out from pTiles each time, so tiles have to slide whenever that map changes.
 */
#include "scenes/users/selectuser.h"

#include <utility>

#include "core/booksystem/config.h"
#include "core/booksystem/progressmanager.h"
#include "core/booksystem/soundhandlers.h"
#include "core/booksystem/soundmanager.h"
#include "core/buttons.h"
#include "core/designarea.h"
#include "core/scenenames.h"
#include "platform/input/touchtracker.h"
#include "scenes/genericpopup.h"
#include "scenes/shellstate.h"
#include "scenes/users/avatar.h"
#include "scenes/users/createuser.h"
#include "scenes/users/playerscreens.h"
#include "util/easing.h"

namespace {

constexpr float kPhotoSize = 235;
constexpr float kTrashInset = 70;
// The trash opens at a wider distance than it takes a tile. A tile 200 away sees it open, but a
// release there does not delete.
constexpr float kTrashOpensWithin = 269;
constexpr float kTrashTakesWithin = 130;
/// A tile that has moved no further than this was tapped.
constexpr float kTapSlack = 20;
constexpr Milliseconds kSlideTime = 300;
constexpr Milliseconds kOpenDelay = 300;

}  // namespace

void SelectUser::create(const SceneParams&) {
  gMainMenuScroll = 0;
  gSoundInstructions.clear();
  useConfiguredLanguage();
  addPlayersBackground(pDisplayGroup);
  addTrash();
  for (const auto& [id, user] : gUsersManager->pData) addTile(user);
  // A place depends on the number of tiles, so all of them must exist before the first is
  // positioned.
  for (const auto& [id, tile] : pTiles) tile->setPosition(homeOf(id));
  // Without the camera, five players wear all the drawings, and the panel would offer nothing.
  if (canMakeAPlayer()) addNewUserButton();
  playMainMusic("maintheme");
}

void SelectUser::enter() {
  // With no players the panel for a new one opens at once. Its own speech is turned off, because
  // the welcome is spoken from here.
  if (!pTiles.empty()) return gSoundManager->directPlayVoiceOff("selectuser.mp3");
  gScenes->showOverlay(scenes::kCreateUser, kSceneFade, CreateUserParams{.speech = false});
  gSoundManager->directPlayVoiceOff(isCameraOffered() ? "welcomecreateuser.mp3"
                                                      : "welcomecreateuser_nocamera.mp3");
}

void SelectUser::exit() { gSoundManager->stopVoiceOff(); }

// The back key closes the question without an answer, which is as good as a no.
void SelectUser::overlayEnded(const std::string& name) {
  // An answer that has been handled leaves pUserToDelete empty, so it is not followed by a second
  // one here.
  if (name == scenes::kGenericPopup && pUserToDelete) onDeleteUser(false);
}

void SelectUser::addTrash() {
  const Vec2 position = visibleArea().pointAt({1, 1}) - Vec2{kTrashInset, kTrashInset};
  pClosedTrash = pDisplayGroup.add<Image>(kUsersFolder + "trash.png", kButtonSize, position);
  pOpenTrash = pDisplayGroup.add<Image>(kUsersFolder + "trash_opened.png", kButtonSize, position);
  showTrash(false);
}

void SelectUser::addTile(const User& user) {
  auto& tile = pDisplayGroup.add<Group>();
  addAvatar(tile, user, {kTileSize.x, kPhotoSize, kUsersFolder + "avatarmask.png"});
  if (user.avatarId == kPhotoAvatar) tile.add<Image>(kUsersFolder + "avatarframe.png", kTileSize);
  const auto onTouch = [this, id = user.id](const Touch& touch) { onSelectUser(id, touch); };
  trackTouches(pScope, tile, {.onPress = onTouch, .onMove = onTouch, .onRelease = onTouch});
  pTiles[user.id] = tile;
}

// The group slides while the picture in it squashes, so that a press cannot stop it halfway.
void SelectUser::addNewUserButton() {
  pNewUserButton = pDisplayGroup.add<Group>();
  pNewUserButton->setPosition(place(pTiles.size()));
  auto& face = pNewUserButton->add<Image>(kUsersFolder + "newuserbutton.png", kTileSize);
  addPressFeedback(
      pScope, face, [this] { onTouchNewUserButton(); }, [this] { pOpenTimer.cancel(); });
}

void SelectUser::onTouchNewUserButton() {
  // The ticket is kept so that a press on a player's tile during the delay can still stop the
  // panel from opening.
  pOpenTimer =
      pScope.after(kOpenDelay, [] { gScenes->showOverlay(scenes::kCreateUser, kSceneFade); });
}

void SelectUser::onSelectUser(int userId, const Touch& touch) {
  Group& tile = *pTiles.at(userId);
  if (touch.began()) {
    // A tile may be caught while it slides; without this the tween and the finger would both move
    // it.
    tile.cancelTweens();
    tile.setScale(0.8f);
    tile.toFront();
    // Keeps the tile from jumping under the finger: a tile at 500 that is touched at 480 has a
    // grip of 20, and a finger at 600 puts it at 620.
    pGrip = tile.position() - touch.position;
    pOpenTimer.cancel();
    // An answer that comes after this finds no player and deletes nobody.
    pUserToDelete.reset();
  } else if (touch.moved()) {
    tile.setPosition(touch.position + pGrip);
    showTrash(distanceToTrash(tile) < kTrashOpensWithin);
  } else {
    drop(userId);
  }
}

void SelectUser::drop(int userId) {
  Group& tile = *pTiles.at(userId);
  const bool onTrash = distanceToTrash(tile) < kTrashTakesWithin;
  showTrash(onTrash);
  if (onTrash) return askToDelete(userId);
  // The distance is taken from the tile's home, not from where the press began, so a tile caught
  // far out on its slide goes home instead of counting as tapped.
  if (distance(tile.position(), homeOf(userId)) > kTapSlack) return slide(tile, homeOf(userId));

  gAudio->play(gSoundHandlers->tap);
  pScope.tween(tile, {.scale = 1, .time = 1000, .easing = easeOutElastic});
  gProgressManager->pCurrentUser = gUsersManager->pData.at(userId);
  gScenes->gotoScene(scenes::kMainMenu, kSceneFade);
}

void SelectUser::askToDelete(int userId) {
  // The tile stays on the trash while the question is open.
  askYesOrNo("Are you sure you want to delete this player?", "deleteuser.mp3",
             [this](bool yes) { onDeleteUser(yes); });
  pUserToDelete = userId;
}

void SelectUser::onDeleteUser(bool yes) {
  // Emptied first, so that one question cannot be acted on twice.
  const auto userId = std::exchange(pUserToDelete, std::nullopt);
  if (yes && userId) {
    // Out of the map, the tile no longer counts for the places, while its group stays on the
    // screen for the animation.
    Group& tile = *pTiles.extract(*userId).mapped();
    gUsersManager->deleteUser(*userId);
    // The id has left pTiles, so a touch on the vanishing tile would make at() throw in
    // onSelectUser.
    tile.touches().clear();
    pScope.tween(tile, {.position = pOpenTrash->position(),
                        .scale = 0.1f,
                        .alpha = 0,
                        .time = kSlideTime,
                        .onComplete = [&tile] { tile.remove(); }});
    // The deletion may have made room or freed a drawing, so this must be asked after deleteUser.
    if (!pNewUserButton && canMakeAPlayer()) {
      addNewUserButton();
      // It starts tiny, and slideAllHome below lets it grow to full size.
      pNewUserButton->setScale(0.0001f);
    }
  }
  // After a no, this brings the dropped tile back and undoes its pressed scale.
  slideAllHome();
}

float SelectUser::distanceToTrash(const Group& tile) const {
  return distance(tile.position(), pClosedTrash->position());
}

void SelectUser::showTrash(bool open) {
  pOpenTrash->visible = open;
  pClosedTrash->visible = !open;
}

Vec2 SelectUser::place(std::size_t index) const {
  return gridPlace(index,
                   std::min<std::size_t>(pTiles.size() + (canMakeAPlayer() ? 1 : 0), kMaxUsers));
}

Vec2 SelectUser::homeOf(int userId) const {
  // The place is the rank of the id: ids 2, 5 and 9 have places 0, 1 and 2, and once 5 is gone, 9
  // moves to place 1.
  return place(std::distance(pTiles.begin(), pTiles.find(userId)));
}

void SelectUser::slide(DisplayObject& tile, Vec2 to) {
  tile.cancelTweens();
  pScope.tween(tile, {.position = to, .scale = 1, .time = kSlideTime, .easing = easeOut});
}

void SelectUser::slideAllHome() {
  for (const auto& [id, tile] : pTiles) slide(*tile, homeOf(id));
  if (pNewUserButton) slide(*pNewUserButton, place(pTiles.size()));
}
