/*
 * Keeps the wins and default levels of the players in memory and mirrors them in a JSON file. load
 * rebuilds the whole map from that file, passing over entries that it cannot read, and write turns
 * the map back into the same layout. A win arrives through gameCompleted, which shows the
 * celebration and hands the record to completeGame; the level queries then read from the map.
 * gUsersManager is needed while loading, and gBookManager for whatever concerns the current scene.
 */
#include "core/booksystem/progressmanager.h"

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/scenegames/gameitem.h"
#include "core/navigation.h"
#include "platform/system/jsontable.h"

ProgressManager* gProgressManager = nullptr;

namespace {

const Path kFile = inDocuments("usersdata.json");
constexpr int kHardestLevel = 3;
/// The arcade games record the stage that they reached as their level.
constexpr int kHighestStage = 9999;

}  // namespace

void ProgressManager::load() {
  pData.clear();
  const Json table = loadSavedTable(kFile);
  // The progress of a player who cannot be read goes aside with the list, which could be mended
  // by hand and matched with it again, and the next player of the slot starts afresh.
  std::vector<int> unowned;
  for (int id = 1; id <= kMaxUsers; ++id) {
    if (table.contains(std::to_string(id)) && gUsersManager->couldNotRead(id))
      unowned.push_back(id);
  }
  // When no copy could be set aside, the list is emptied, so that the progress stays in place and
  // is not erased below.
  if (!unowned.empty() && !gFiles->setAsideACopy(kFile)) unowned.clear();
  // Starts at the id of a default User, which pCurrentUser carries until another is assigned.
  for (int id = User{}.id; id <= kMaxUsers; ++id) {
    const Json& player = memberOf(table, std::to_string(id));
    if (!player.is_object()) {
      if (table.contains(std::to_string(id)))
        traceUnreadable(kFile.name, std::to_string(id), player, "a player's table");
      continue;
    }
    // This also creates the player's entry, so one with neither a level nor a win is still written
    // back by the next save.
    pData[id].defaultLevel = integerOf(player, "defaultLevel", 1, kHardestLevel, kFile.name);
    for (const auto& [book, scenes] : player.items()) {
      if (book == "defaultLevel") continue;
      if (!scenes.is_object()) {
        traceUnreadable(kFile.name, book, scenes, "a book's table");
        continue;
      }
      for (const auto& [scene, record] : scenes.items()) {
        if (memberOf(record, "completed") != true) {
          traceUnreadable(kFile.name, scene, record, "a won game");
          continue;
        }
        pData[id].books[book][scene] = {true,
                                        integerOf(record, "level", 1, kHighestStage, kFile.name)};
      }
    }
  }
  if (unowned.empty()) return;
  // Erased only after the loop above, which reads these players in like the others.
  for (const int id : unowned) pData.erase(id);
  write(/*atOnce=*/true);
}

void ProgressManager::save() const { write(/*atOnce=*/false); }

void ProgressManager::write(bool atOnce) const {
  Json table = Json::object();
  for (const auto& [id, progress] : pData) {
    // An explicit object, since a player without any record would otherwise be written as null,
    // which load reports as unreadable.
    Json& player = table[std::to_string(id)] = Json::object();
    for (const auto& [book, scenes] : progress.books) {
      for (const auto& [scene, win] : scenes) {
        player[book][scene]["completed"] = true;
        if (win.level) player[book][scene]["level"] = *win.level;
      }
    }
    if (progress.defaultLevel) player["defaultLevel"] = *progress.defaultLevel;
  }
  if (atOnce) {
    saveTable(table, kFile);
  } else {
    saveTableLater(table, kFile);
  }
}

void ProgressManager::gameCompleted(GameItem& gameItem, const GameCompletedParams& data) {
  // The overlay's callback holds a Handle, so a restart chosen after the game item is gone does
  // nothing.
  const auto startGame = [game = Handle(gameItem)](std::optional<int> level) {
    if (game) game->startGame(level);
  };
  gScenes->showOverlay(scenes::kGameCompleted, kAtOnce, CelebrationParams{startGame, data});
  completeGame(pCurrentUser.id, gBookManager->pId, gBookManager->getCurrentSceneName().value_or(""),
               gameItem.pLevel);
}

void ProgressManager::completeGame(int player, const std::string& book, const std::string& scene,
                                   std::optional<int> level) {
  if (book.empty() || scene.empty()) return;
  Completion& win = pData[player].books[book][scene];
  // An empty optional compares lower than any level: 3 followed by 2 stays 3, none followed by 1
  // becomes 1, and a game without levels stays at none.
  win = {true, std::max(win.level, level)};
  save();
}

ProgressManager::Completion ProgressManager::isGameCompleted(int player, const std::string& book,
                                                             const std::string& scene) const {
  if (!pData.contains(player)) return {};
  const auto& books = pData.at(player).books;
  return books.contains(book) && books.at(book).contains(scene) ? books.at(book).at(scene)
                                                                : Completion{};
}

int ProgressManager::getGameLevel() const {
  return getGameLevel(gBookManager->pId, gBookManager->getCurrentSceneName().value_or(""),
                      pCurrentUser.id);
}

int ProgressManager::getGameLevel(const std::string& book, const std::string& scene,
                                  int player) const {
  if (!pData.contains(player)) return 1;
  // A player with default level 2 who won this game at 3 gets 3; a game not won, or won without a
  // level, gives 2.
  return isGameCompleted(player, book, scene)
      .level.value_or(pData.at(player).defaultLevel.value_or(1));
}

void ProgressManager::setDefaultLevel(int level, std::optional<int> player) {
  pData[player.value_or(pCurrentUser.id)].defaultLevel = level;
  save();
}

// Erasing an unknown player removes nothing, and then the file is not written.
void ProgressManager::deleteUserProgress(int player) {
  if (pData.erase(player)) save();
}
