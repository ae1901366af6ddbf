#pragma once

#include <map>
#include <optional>
#include <string>

#include "core/booksystem/scenegames/gameevents.h"
#include "core/booksystem/usersmanager.h"

class GameItem;

/// Who is playing, and which games each player has won at which level. Saved on every change.
class ProgressManager {
 public:
  struct Completion {
    bool completed = false;
    /// The highest level won; none for a game without levels.
    std::optional<int> level;

    explicit operator bool() const { return completed; }
  };

  void load();
  void save() const;

  /// Celebrates the win of the current book scene, and only then records it, so that the
  /// celebration can tell a first win.
  void gameCompleted(GameItem& gameItem, const GameCompletedParams& data);
  /// Keeps a higher level won before. Without a book or a scene, nothing is recorded.
  void completeGame(int player, const std::string& book, const std::string& scene,
                    std::optional<int> level);
  Completion isGameCompleted(int player, const std::string& book, const std::string& scene) const;

  /// The level that the current player has won the current book scene at, else that player's
  /// default level, else 1.
  int getGameLevel() const;
  int getGameLevel(const std::string& book, const std::string& scene, int player) const;
  void setDefaultLevel(int level, std::optional<int> player = {});

  void deleteUserProgress(int player);

  User pCurrentUser;

 private:
  /// At once where a copy of the file was just set aside; otherwise on the writer's thread.
  void write(bool atOnce) const;

  struct PlayerProgress {
    std::optional<int> defaultLevel;
    /// By book and scene.
    std::map<std::string, std::map<std::string, Completion>> books;
  };

  std::map<int, PlayerProgress> pData;
};

extern ProgressManager* gProgressManager;
