#pragma once

#include <cstddef>

#include "platform/display/group.h"

// What the screens for choosing and making a player have in common.

inline const Path kUsersFolder = "resource/users/";
inline constexpr Vec2 kTileSize{269, 269};

/// Where a tile lies on the screen when `count` of them stand in rows of three about its centre.
Vec2 gridPlace(std::size_t index, std::size_t count);

void addPlayersBackground(Group& parent);

/// Whether the build allows photo avatars, and the machine can take them.
bool isCameraOffered();
/// Whether a player can be made now: there is room for one, and a drawing that no player wears,
/// or the camera for a photo.
bool canMakeAPlayer();

/// Makes a player, who becomes the current one. False, after an alert, when there is no room.
bool startAsNewPlayer(int avatarId, std::optional<std::string> avatarImage = {});
