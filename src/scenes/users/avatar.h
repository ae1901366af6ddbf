#pragma once

#include "core/booksystem/usersmanager.h"
#include "platform/display/group.h"

struct AvatarStyle {
  float drawingSize;
  float photoSize;
  /// Shapes a photo, at one pixel to the unit.
  Path photoMask;
};

/// Adds the player's drawing or photo at the group's origin; nothing for a photo that is gone.
void addAvatar(Group& parent, const User& user, const AvatarStyle& style);

/// The picture of one of the drawn avatars, plain or as it looks when chosen.
Path avatarDrawing(int avatarId, bool chosen = false);
