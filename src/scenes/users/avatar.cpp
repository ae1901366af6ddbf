/*
 * Draws a player's avatar from the user record: one special id, kPhotoAvatar, means a photo kept
 * in the documents folder, and the other ids number the drawings.
 */
#include "scenes/users/avatar.h"

#include <fmt/core.h>

#include "platform/display/image.h"

void addAvatar(Group& parent, const User& user, const AvatarStyle& style) {
  if (user.avatarId != kPhotoAvatar) {
    parent.add<Image>(avatarDrawing(user.avatarId), Vec2{style.drawingSize, style.drawingSize});
  } else if (user.avatarImage && gFiles->exists(inDocuments(*user.avatarImage))) {
    parent.add<Image>(inDocuments(*user.avatarImage), Vec2{style.photoSize, style.photoSize})
        .setMask(style.photoMask);
  }
}

Path avatarDrawing(int avatarId, bool chosen) {
  // Avatar 3 gives character3.png, or character3_sel.png when it is chosen.
  return fmt::format("resource/users/character{}{}.png", avatarId, chosen ? "_sel" : "");
}
