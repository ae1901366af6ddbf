/*
 * Turns a layer's XML into a tree of scene items and keeps a flat list of handles to them for
 * lookup by id. Each item is created by its type, attached to its parent's group, built, given its
 * children, placed, and last of all registered with the triggers manager if there is one. Cloning
 * runs the same path on a copy of the element. Once built, the layer moves as a whole, by its
 * depth.
 */
#include "core/booksystem/scenelayer.h"

#include "core/booksystem/scenegames/gameevents.h"
#include "core/booksystem/scenegames/gameitem.h"
#include "core/booksystem/sceneitems/animationitem.h"
#include "core/booksystem/sceneitems/buttonitem.h"
#include "core/booksystem/sceneitems/elasticbuttonitem.h"
#include "core/booksystem/sceneitems/emitteritem.h"
#include "core/booksystem/sceneitems/foldabletext.h"
#include "core/booksystem/sceneitems/groupitem.h"
#include "core/booksystem/sceneitems/progressbar.h"
#include "core/booksystem/sceneitems/simpletextitem.h"
#include "core/booksystem/sceneitems/textfielditem.h"
#include "core/booksystem/sceneitems/textitem.h"
#include "core/booksystem/triggersmanager.h"
#include "core/designarea.h"
#include "platform/display/stage.h"
#include "util/analyticsmanager.h"
#include "util/easing.h"
#include "util/xmlparser.h"

namespace {

/// The display list is walked by recursion, so groups may not nest without end.
constexpr int kDeepestNesting = 64;

// Gives each class a creator of the same signature, so that plain function pointers fit in the
// table below.
template <class Item>
std::unique_ptr<SceneItem> make() {
  return std::make_unique<Item>();
}

const std::map<std::string, std::unique_ptr<SceneItem> (*)()> kItemTypes = {
    {"animation", make<AnimationItem>},
    {"button", make<ButtonItem>},
    {"elasticbutton", make<ElasticButtonItem>},
    {"emitter", make<EmitterItem>},
    {"foldabletext", make<FoldableText>},
    {"group", make<GroupItem>},
    {"image", make<ImageItem>},
    {"progressbar", make<ProgressBar>},
    {"simpletext", make<SimpleTextItem>},
    {"text", make<TextItem>},
    {"textfield", make<TextFieldItem>},
};

// An unknown type or game module is traced and gives null; the caller then skips that element and
// the rest of the layout is still built.
std::unique_ptr<SceneItem> newItem(const XmlNode& xml) {
  const std::string type = xml.attribute("type", "");
  if (type == "game") {
    const std::string module = xml.attribute("gamemodule", "");
    if (gGameModules->contains(module)) return gGameModules->at(module)();
    trace("Unknown game module: {}", module);
  } else {
    if (kItemTypes.contains(type)) return kItemTypes.at(type)();
    trace("Unknown item type: {}", type);
  }
  return nullptr;
}

// Counts the item and its ancestors: 0 for no item, 1 for an item directly in the layer.
int depthOf(const SceneItem* item) { return item ? 1 + depthOf(item->pParentItem.get()) : 0; }

// A distance from a screen edge replaces `left` or `top`. Later lines win, so `fromdevicebottom`
// beats `fromdevicetop` and `fromdeviceright` beats `fromdeviceleft`. With the visible area's
// bottom at 768, a `fromdevicebottom` of 20 gives a y of 748.
Vec2 positionOf(const XmlNode& xml) {
  Vec2 position{xml.number("left", -gStage->width() / 2), xml.number("top", -gStage->height() / 2)};
  const Rect screen = visibleDesignArea();
  if (const auto gap = xml.number("fromdevicetop")) position.y = screen.top + *gap;
  if (const auto gap = xml.number("fromdevicebottom")) position.y = screen.bottom - *gap;
  if (const auto gap = xml.number("fromdeviceleft")) position.x = screen.left + *gap;
  if (const auto gap = xml.number("fromdeviceright")) position.x = screen.right - *gap;
  return position;
}

Transformation place(Group& group, const XmlNode& xml) {
  // An element that does not mention `visible` is shown, so a missing attribute must be told apart
  // from a false one.
  group.visible = !xml.attribute("visible") || xml.flag("visible");
  group.anchor = {xml.number("anchorx", 0.5f), xml.number("anchory", 0.5f)};
  group.setPosition(positionOf(xml));
  group.alpha = xml.number("alpha", 1);
  group.rotation = xml.number("rotation", 0);
  group.setScale(xml.number("xscale", 1), xml.number("yscale", 1));
  // Read back from the group after it was set. Visibility is not part of it.
  return {group.x, group.y, group.xScale, group.yScale, group.rotation, group.alpha};
}

/// Every start of a game is counted, with its level.
void reportStarts(Group& game) {
  game.onEvent(game.scope(), game_events::kStart, [](const Event& event) {
    const GameStart* start = event.as<GameStart>();
    // A start event that carries no `GameStart` is still counted, as level 1 with an empty scene
    // name.
    gAnalytics->logEvent("start_activity", {{"sceneName", start ? start->sceneName : ""},
                                            {"level", std::to_string(start ? start->level : 1)}});
  });
}

}  // namespace

Group& SceneLayer::build(const XmlNode& layerXML, Path resourcesPath,
                         TriggersManager* triggersManager) {
  pResourcesPath = std::move(resourcesPath);
  pTriggersManager = triggersManager;
  pId = layerXML.attribute("id", "");
  pDeep = layerXML.number("deep");
  for (XmlNode* item : layerXML.children("item")) parseItem(*item, nullptr);
  pRealPosition = designOrigin();
  pDisplayGroup.setPosition(pRealPosition);
  return pDisplayGroup;
}

// Builds one element and, for a group, everything inside it by recursion. Null means that nothing
// was attached or listed.
SceneItem* SceneLayer::parseItem(XmlNode& xml, SceneItem* parent) {
  // An item may sit at most 64 levels deep. `parent` cannot be null inside this branch, because no
  // parent means depth 0.
  if (depthOf(parent) >= kDeepestNesting) {
    trace("Groups are nested too deeply in {}", parent->pId);
    return nullptr;
  }
  auto made = newItem(xml);
  if (!made) return nullptr;
  SceneItem& item = (parent ? parent->pDisplayGroup : pDisplayGroup).attach(std::move(made));
  // Listed before the children are parsed, which keeps a group ahead of its contents in `pItems`,
  // the order that lookups by id rely on.
  pItems.emplace_back(item);

  // A game keeps the layer's own folder even when its element is flagged as common.
  const bool common = xml.flag("iscommonresource") && !dynamic_cast<GameItem*>(&item);
  const Path folder = common ? Path("resource/common/", pResourcesPath.directory) : pResourcesPath;
  item.build(xml.attribute("id", ""), xml, folder, parent);
  if (auto* group = dynamic_cast<GroupItem*>(&item)) {
    for (XmlNode* childXML : xml.children("item")) {
      if (SceneItem* child = parseItem(*childXML, group)) group->pChildren.emplace_back(child);
    }
  }

  if (gAnalytics && dynamic_cast<GameItem*>(&item)) reportStarts(item.pDisplayGroup);
  // Placed after the build, so the element's position, scale and opacity replace whatever the
  // building set on the group.
  item.pInitialTransformation = place(item.pDisplayGroup, xml);
  for (const XmlNode* transition : xml.listed("transitions", "transition")) {
    item.pTransitions[transition->attribute("id", "")] = createTransition(*transition);
  }
  if (pTriggersManager) {
    // The children were parsed above, so they are registered before the group that holds them.
    pTriggersManager->addItem(item);
    if (const auto actions = xml.attribute("actions")) pTriggersManager->addActions(item, *actions);
  }
  return &item;
}

Tween SceneLayer::createTransition(const XmlNode& xml) {
  // A property that the element does not name stays empty here rather than becoming 0, which would
  // be a target of its own.
  Tween tween{.x = xml.number("x"),
              .y = xml.number("y"),
              .xScale = xml.number("xscale"),
              .yScale = xml.number("yscale"),
              .rotation = xml.number("rotation"),
              .alpha = xml.number("alpha"),
              .delay = xml.number("delay", 0),
              .easing = easing::tofunction(xml.attribute("transition", ""))};
  // Set only when given, so that otherwise the default duration of `Tween` holds.
  if (const auto time = xml.number("time")) tween.time = *time;
  return tween;
}

Group& SceneLayer::group(std::string_view id) {
  SceneItem* found = getItemById(id);
  return found ? found->pDisplayGroup : standIn<GroupItem>(id).pDisplayGroup;
}

void SceneLayer::onButton(std::string_view id, Callback callback) {
  item<ElasticButtonItem>(id).setCallback(std::move(callback));
}

void SceneLayer::destroyItemById(std::string_view id) {
  if (SceneItem* found = getItemById(id)) found->destroy();
  // Drops every handle that is empty by now, not just the one to this item.
  std::erase_if(pItems, [](const auto& item) { return !item; });
}

SceneItem* SceneLayer::clone(std::string_view id, const std::string& newId,
                             std::optional<Vec2> position) {
  const SceneItem* original = getItemById(id);
  if (!original) return nullptr;
  // The copy has an element of its own, so the new id does not touch the original's.
  const auto xml = original->pItemXML->clone();
  xml->addProperty("id", newId);
  // Without a parent the copy goes straight into the layer, even if the original sits in a group.
  // `pItems` may reallocate meanwhile, but `original` points to the item and not into the list.
  SceneItem* copy = parseItem(*xml, nullptr);
  if (copy) copy->pDisplayGroup.setPosition(position.value_or(original->pDisplayGroup.position()));
  return copy;
}

void SceneLayer::dispatchOnLoadEvent() {
  const Event onLoad{"onLoad"};
  pDisplayGroup.dispatch(onLoad);
  // Goes through a copy of the list, since a handler may clone or destroy items and so change
  // `pItems` during the loop. Items destroyed on the way are skipped, and items added on the way
  // get no event from this loop.
  for (const auto& item : std::vector(pItems)) {
    if (item) item->pDisplayGroup.dispatch(onLoad);
  }
}

void SceneLayer::move(float delta, Axis axis, Vec2 tiltOffset) {
  if (!pDeep) return;
  (axis == Axis::X ? pRealPosition.x : pRealPosition.y) -= delta * *pDeep;
  // The tilt is added to the shown position only, so it does not build up from call to call. With
  // a depth of 0.5, a delta of 100 moves the layer 50 units to the left, and a tilt of 10 shifts
  // it by 5.
  pDisplayGroup.setPosition(pRealPosition + tiltOffset * *pDeep);
}

SceneLayer* loadLayout(Group& parent, const Path& file, const std::optional<Path>& resourcesPath) {
  const auto root = XmlParser::loadElement(file);
  if (!root) return nullptr;
  const XmlNode* layerXML = root->name() == "layer" ? root.get() : root->child("layer");
  if (!layerXML) {
    traceBadResource("No layer in {}", file.name);
    return nullptr;
  }
  // Attached only once the element is found, so a bad file leaves nothing behind in `parent`.
  auto& layer = parent.attach<SceneLayer>();
  // No triggers manager is passed, so `actions` in such a layout are not registered.
  layer.build(*layerXML, resourcesPath.value_or(file.folder()));
  return &layer;
}
