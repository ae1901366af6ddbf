/*
 * Holds what the player screens share: the grid, the background, and the rules for when and how a
 * player is made.
 */
#include "scenes/users/playerscreens.h"

#include "core/booksystem/config.h"
#include "core/booksystem/progressmanager.h"
#include "core/booksystem/usersmanager.h"
#include "core/designarea.h"
#include "platform/desktop/desktop.h"
#include "platform/display/image.h"
#include "platform/display/stage.h"
#include "util/localize.h"

namespace {

constexpr std::size_t kColumns = 3;
constexpr float kPitch = 290;

Vec2 cell(std::size_t column, std::size_t row) { return {column * kPitch, row * kPitch}; }

}  // namespace

Vec2 gridPlace(std::size_t index, std::size_t count) {
  // The span runs between the centres of the outer tiles. Five tiles fill three columns and two
  // rows, so it is 580 by 290. The count must be at least 1, because the subtraction is unsigned.
  const Vec2 span = cell(std::min(count, kColumns) - 1, (count - 1) / kColumns);
  // Tile 4 of five is in column 1, row 1: 290 - 290 = 0 from the centre across, and 290 - 145 =
  // 145 down.
  return gStage->center() - span / 2 + cell(index % kColumns, index / kColumns);
}

void addPlayersBackground(Group& parent) {
  parent.add<Image>(kUsersFolder + "background.jpg", kDesignSize, gStage->center());
}

bool isCameraOffered() { return gConfig->pCameraEnabled && gDesktop->hasCamera(); }

bool canMakeAPlayer() {
  if (gUsersManager->pData.size() >= kMaxUsers) return false;
  for (int drawing = 1; drawing < kPhotoAvatar; ++drawing) {
    if (!gUsersManager->isAvatarUsed(drawing)) return true;
  }
  return isCameraOffered();
}

bool startAsNewPlayer(int avatarId, std::optional<std::string> avatarImage) {
  const auto user = gUsersManager->createNewUser(avatarId, std::move(avatarImage));
  if (!user) {
    showWarning("There are six players already.");
    return false;
  }
  // Only a player that was really made replaces the current one.
  gProgressManager->pCurrentUser = *user;
  return true;
}
