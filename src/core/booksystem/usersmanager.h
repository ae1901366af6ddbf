#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/system/files.h"

inline constexpr int kMaxUsers = 6;
/// The avatars below this one are drawings.
inline constexpr int kPhotoAvatar = 6;

/// A player. The default one plays until a real one is chosen; its id is no real player's.
struct User {
  int id = 0;
  std::string name = "uniqueUser";
  int avatarId = 1;
  /// The photo of a photo avatar, in the documents directory.
  std::optional<std::string> avatarImage;

  bool operator==(const User&) const = default;
};

/// The players of this device, saved at once on every change.
class UsersManager {
 public:
  void load();
  Outcome save() const;

  /// In the first empty slot, and without progress; none when all are taken.
  std::optional<User> createNewUser(int avatarId, std::optional<std::string> avatarImage = {});
  bool isAvatarUsed(int avatarId) const;
  /// Deletes the player's progress too.
  void deleteUser(int id);
  /// Whether the slot is empty only because its player could not be read when the list was
  /// loaded: the list was damaged, or the player's record was. Until a new player takes it.
  bool couldNotRead(int id) const;

  /// By id, from 1 to `kMaxUsers`.
  std::map<int, User> pData;

 private:
  std::set<int> pUnread;
};

extern UsersManager* gUsersManager;
