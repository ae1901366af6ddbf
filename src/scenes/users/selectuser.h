#pragma once

#include <map>
#include <optional>

#include "core/booksystem/usersmanager.h"
#include "platform/display/image.h"
#include "platform/scene/scene.h"

/// The player screen: a tap on a tile says who is playing, and dragging one onto the trash deletes
/// that player after a question.
class SelectUser final : public Scene {
 public:
  void create(const SceneParams&) override;
  void enter() override;
  void exit() override;
  void overlayEnded(const std::string& name) override;

 private:
  void addTrash();
  void addTile(const User& user);
  void addNewUserButton();
  void onTouchNewUserButton();

  void onSelectUser(int userId, const Touch& touch);
  void drop(int userId);
  void askToDelete(int userId);
  void onDeleteUser(bool yes);

  float distanceToTrash(const Group& tile) const;
  void showTrash(bool open);
  /// The place after the players' is the new-player tile's.
  Vec2 place(std::size_t index) const;
  Vec2 homeOf(int userId) const;
  void slide(DisplayObject& tile, Vec2 to);
  void slideAllHome();

  /// By the player's id, which is also their order in the grid.
  std::map<int, Handle<Group>> pTiles;
  Handle<Group> pNewUserButton;
  Handle<Image> pClosedTrash;
  Handle<Image> pOpenTrash;
  /// From the finger to the tile that it holds.
  Vec2 pGrip;
  /// The player whom the question is about.
  std::optional<int> pUserToDelete;
  Ticket pOpenTimer;
};
