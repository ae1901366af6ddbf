#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/display/group.h"
#include "util/xmlnode.h"

/// Where an item stood, and how it looked, once its layer had placed it.
struct Transformation {
  float x = 0;
  float y = 0;
  float xScale = 1;
  float yScale = 1;
  float rotation = 0;
  float alpha = 1;
};

/// What an `<item>` element is built into. Whoever builds an item places its display group.
///
/// A book's scene and pages are bare items too, so that actions can name them and hear them.
class SceneItem : public Component {
 public:
  explicit SceneItem(std::string_view type) : pType(type) {}

  /// The item's files are named relative to `resourcesPath`.
  Group& build(std::string id, XmlNode& itemXML, Path resourcesPath,
               SceneItem* parentItem = nullptr);

  const std::string_view pType;
  std::string pId;
  std::shared_ptr<XmlNode> pItemXML;
  /// The group item around this one.
  Handle<SceneItem> pParentItem;

  // Set by the layer.
  Transformation pInitialTransformation;
  std::map<std::string, Tween> pTransitions;

 protected:
  virtual void onBuild(const XmlNode& /*xml*/) {}

  /// The file that an element names: in its child `file`, or else in its own text.
  Path fileOf(const XmlNode& xml) const;

  Path pResourcesPath;
};

/// Builds an item outside any layer, as games do for their pieces.
template <std::derived_from<SceneItem> Item>
Item& buildItem(Group& parent, XmlNode& xml, const Path& resourcesPath) {
  Item& item = parent.attach<Item>();
  item.build(xml.attribute("id", ""), xml, resourcesPath);
  return item;
}

/// The first of the items that has that id and is not gone, or null.
SceneItem* findItem(const std::vector<Handle<SceneItem>>& items, std::string_view id);
