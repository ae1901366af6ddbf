#pragma once

#include <vector>

#include "core/booksystem/sceneitems/sceneitem.h"

/// Items that are placed and moved as one. The layer builds them into it.
class GroupItem final : public SceneItem {
 public:
  GroupItem() : SceneItem("group") {}

  std::vector<Handle<SceneItem>> pChildren;

 private:
  void onBuild(const XmlNode& xml) override;
};
