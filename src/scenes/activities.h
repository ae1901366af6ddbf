#pragma once

#include <string>
#include <vector>

#include "platform/scene/scene.h"

class SceneLayer;

/// A book's menu: each game's silhouette, or its sticker once the player has won it.
/// Opened with `BookMenuParams`.
class Activities final : public Scene {
 public:
  void create(const SceneParams& params) override;
  void enter() override;
  void exit() override;

 private:
  void addSlot(SceneLayer& layer, int slot);
  void playGame(int slot) const;

  std::string pBookId;
  /// What each slot shows, in order.
  std::vector<Group*> pSlots;
};
