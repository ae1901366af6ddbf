#include "core/booksystem/usersmanager.h"

#include "core/booksystem/progressmanager.h"
#include "platform/system/jsontable.h"

UsersManager* gUsersManager = nullptr;

namespace {

const Path kFile = inDocuments("users.json");

std::string nameFor(int avatarId) { return "user" + std::to_string(avatarId); }

}  // namespace

void UsersManager::load() {
  pData.clear();
  pUnread.clear();
  const bool existed = gFiles->exists(kFile);
  const Json table = loadSavedTable(kFile);
  // Set aside as damaged: whoever was in it cannot be told.
  const bool listLost = existed && !gFiles->exists(kFile);
  for (int id = 1; id <= kMaxUsers; ++id) {
    const Json& record = memberOf(table, std::to_string(id));
    if (listLost) pUnread.insert(id);
    if (!record.is_object()) {
      if (table.contains(std::to_string(id))) {
        traceUnreadable(kFile.name, std::to_string(id), record, "a player");
        pUnread.insert(id);
      }
      continue;
    }
    const int avatarId = integerOf(record, "avatarId", 1, kPhotoAvatar, kFile.name).value_or(1);
    pData[id] = {id, textOf(record, "name", kFile.name).value_or(nameFor(avatarId)), avatarId,
                 textOf(record, "avatarImage", kFile.name)};
  }
  // The next save would drop the players that cannot be read, so the list is kept as it is.
  if (!listLost && !pUnread.empty() && gFiles->setAsideACopy(kFile)) save();
}

bool UsersManager::couldNotRead(int id) const { return pUnread.contains(id); }

Outcome UsersManager::save() const {
  Json table = Json::object();
  for (const auto& [id, user] : pData) {
    Json& record = table[std::to_string(id)];
    record = {{"id", id}, {"name", user.name}, {"avatarId", user.avatarId}};
    if (user.avatarImage) record["avatarImage"] = *user.avatarImage;
  }
  return saveTable(table, kFile);
}

std::optional<User> UsersManager::createNewUser(int avatarId,
                                                std::optional<std::string> avatarImage) {
  for (int id = 1; id <= kMaxUsers; ++id) {
    if (pData.contains(id)) continue;
    // A deletion that was cut short leaves progress behind. That of a player who could not be
    // read was set aside when the progress was loaded.
    gProgressManager->deleteUserProgress(id);
    pUnread.erase(id);
    pData[id] = {id, nameFor(avatarId), avatarId, std::move(avatarImage)};
    save();
    return pData[id];
  }
  return std::nullopt;
}

bool UsersManager::isAvatarUsed(int avatarId) const {
  return std::ranges::any_of(pData,
                             [=](const auto& slot) { return slot.second.avatarId == avatarId; });
}

void UsersManager::deleteUser(int id) {
  if (!pData.erase(id)) return;
  if (gProgressManager->pCurrentUser.id == id) gProgressManager->pCurrentUser = {};
  // The player goes first, so that no kill or failed save leaves one stripped of their progress.
  if (save()) gProgressManager->deleteUserProgress(id);
}
