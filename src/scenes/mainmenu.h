#pragma once

#include <optional>

#include "core/booksystem/scenegames/instructions/draghint.h"
#include "platform/scene/scene.h"
#include "scenes/town/street.h"
#include "scenes/town/streetmotion.h"
#include "scenes/town/towncharacter.h"

/// The town: a long street whose doors lead to the books and the activities. The child scrolls it
/// by dragging it, by the arrows or by pulling Pompom, and finds it again where it was left.
class MainMenu final : public Scene {
 public:
  void create(const SceneParams&) override;
  void enter() override;

 private:
  void addControls(Group& front);
  /// A press gives the street `speed`; the arrow points the way that this leads.
  Group& addArrow(Group& front, float x, float speed);
  void addUsersButton(Group& front, Vec2 position);
  void allowDragging();
  void onEnterFrame();

  StreetMotion pMotion;
  /// Both are missing when a layout could not be read.
  std::optional<Street> pStreet;
  std::optional<TownCharacter> pPompom;
  Handle<Group> pLeftArrow;
  Handle<Group> pRightArrow;
  Handle<DragHint> pHint;
};
