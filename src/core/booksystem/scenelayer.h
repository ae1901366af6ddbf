#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/booksystem/sceneitems/sceneitem.h"
#include "platform/system/trace.h"

class TriggersManager;

/// Builds a `<layer>` element into placed items. Its coordinates are those of the design area,
/// which it centres on the screen.
class SceneLayer final : public Component {
 public:
  enum class Axis { X, Y };

  /// Only with a triggers manager, which must outlive the layer, do the items' actions count.
  Group& build(const XmlNode& layerXML, Path resourcesPath,
               TriggersManager* triggersManager = nullptr);

  /// The first item built with that id, those in groups included. Null when there is none, or
  /// when it is not an `Item`.
  template <std::derived_from<SceneItem> Item = SceneItem>
  Item* getItemById(std::string_view id) const {
    return dynamic_cast<Item*>(findItem(pItems, id));
  }

  /// An item that a screen cannot do without. When the layout lacks it, this traces a bad resource
  /// and gives an empty stand-in, so that the screen goes on.
  template <std::derived_from<SceneItem> Item>
  Item& item(std::string_view id) {
    Item* found = getItemById<Item>(id);
    return found ? *found : standIn<Item>(id);
  }
  /// The display group of such an item, whatever its class.
  Group& group(std::string_view id);
  /// Sets the callback of such an elastic button.
  void onButton(std::string_view id, Callback callback);

  void destroyItemById(std::string_view id);
  /// Builds a second item like the first, on top, by default at the same place. Null when there is
  /// no such item. Its actions take effect when the triggers are next enabled.
  SceneItem* clone(std::string_view id, const std::string& newId,
                   std::optional<Vec2> position = {});

  /// Sends "onLoad" to the layer's group, and then to every item's.
  void dispatchOnLoadEvent();

  /// Scrolls by `delta` and shifts by the tilt, both times the layer's depth.
  void move(float delta, Axis axis, Vec2 tiltOffset);

  /// The tween that a `<transition>` element describes.
  static Tween createTransition(const XmlNode& xml);

  std::string pId;
  /// The parallax factor; a layer without one never moves.
  std::optional<float> pDeep;
  /// In the order built: a group comes before the items in it.
  std::vector<Handle<SceneItem>> pItems;

 private:
  SceneItem* parseItem(XmlNode& xml, SceneItem* parent);

  template <class Item>
  Item& standIn(std::string_view id) {
    traceBadResource("The layout in {} lacks the item {}", pResourcesPath.name, id);
    return pDisplayGroup.attach<Item>();
  }

  Path pResourcesPath;
  TriggersManager* pTriggersManager = nullptr;
  /// The layer's position without the tilt.
  Vec2 pRealPosition;
};

/// Builds a screen's layout file, whose root is a `<layer>`, or a `<scene>` around one. Its
/// pictures lie beside it unless `resourcesPath` says otherwise. Null, with a bad resource traced,
/// when the file cannot be read.
SceneLayer* loadLayout(Group& parent, const Path& file,
                       const std::optional<Path>& resourcesPath = {});
