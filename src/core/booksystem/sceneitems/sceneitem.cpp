/*
 * Stores what every item needs before handing over to its own onBuild(), and offers the lookups
 * for files and ids.
 */
#include "core/booksystem/sceneitems/sceneitem.h"

Group& SceneItem::build(std::string id, XmlNode& itemXML, Path resourcesPath,
                        SceneItem* parentItem) {
  pId = std::move(id);
  // Shares ownership, so the element lives as long as the item needs it. The node must already be
  // held by a shared pointer, or this throws.
  pItemXML = itemXML.shared_from_this();
  pResourcesPath = std::move(resourcesPath);
  pParentItem = parentItem;
  // Last, because the overrides read the id, element and resource path set above.
  onBuild(itemXML);
  return pDisplayGroup;
}

Path SceneItem::fileOf(const XmlNode& xml) const {
  return pResourcesPath + xml.childValue("file").value_or(xml.value().value_or(""));
}

SceneItem* findItem(const std::vector<Handle<SceneItem>>& items, std::string_view id) {
  // Items without an id carry an empty one, so an empty search would otherwise match the first of
  // them.
  if (id.empty()) return nullptr;
  const auto found =
      std::ranges::find_if(items, [id](const auto& item) { return item && item->pId == id; });
  return found == items.end() ? nullptr : found->get();
}
