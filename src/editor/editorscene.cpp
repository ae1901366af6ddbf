#include "editor/editorscene.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/codeanimationsmanager.h"
#include "core/booksystem/config.h"
#include "core/booksystem/soundmanager.h"
#include "core/designarea.h"
#include "editor/eventswindow.h"
#include "editor/itemswindow.h"
#include "editor/lib/colorpicker.h"
#include "editor/lib/editortext.h"
#include "editor/sequencerwindow.h"
#include "editor/textwindow.h"
#include "editor/transitionswindow.h"
#include "editor/transwindow.h"
#include "platform/display/shape.h"
#include "platform/display/stage.h"
#include "platform/input/input.h"
#include "platform/widgets/alert.h"
#include "util/xmlnode.h"

namespace {

constexpr char kToolbarLayout[] = "resource/editor/toolbar/toolbar.xml";
constexpr char kEditorResources[] = "resource/editor/";
constexpr char kAnchorPicture[] = "resource/editor/anchorpoint.png";
constexpr float kAnchorSize = 7;
/// Below this many content units to a device pixel, the editor lays itself out smaller.
constexpr float kHDContentScale = 0.8f;
constexpr float kHDScale = 0.7f;
constexpr Color kInitialStateStroke = kWhite;
constexpr Color kTransitionStroke{0.5f, 0.5f, 1};
constexpr Milliseconds kMarchTime = 250;

/// Between two columns of windows, and at most above and below a column.
constexpr float kColumnGap = 16;
constexpr float kWindowMargin = 8;
/// Between a window that had to move and what it moved away from.
constexpr float kSettleGap = 4;

/// The top left corner nearest to the box's own where it lies on the screen and clear of all that
/// is taken; the box's own when it is clear already, and none when there is no such place. The
/// places tried put the box against an edge of the screen or beside something taken.
std::optional<Vec2> freeSpot(const Rect& box, const std::vector<Rect>& taken, const Rect& screen) {
  const Vec2 size = box.size();
  std::vector<float> lefts = {box.left, screen.left, screen.right - size.x};
  std::vector<float> tops = {box.top, screen.top, screen.bottom - size.y};
  for (const Rect& other : taken) {
    lefts.insert(lefts.end(), {other.right + kSettleGap, other.left - kSettleGap - size.x});
    tops.insert(tops.end(), {other.bottom + kSettleGap, other.top - kSettleGap - size.y});
  }
  std::optional<Vec2> best;
  float bestDistance = 0;
  for (const float left : lefts) {
    for (const float top : tops) {
      const Rect place = Rect::at({left, top}, size);
      if (place.intersected(screen) != place) continue;
      if (std::ranges::any_of(taken, [&place](const Rect& other) { return other.overlaps(place); }))
        continue;
      const float away = distance(place.topLeft(), box.topLeft());
      if (!best || away < bestDistance) {
        best = place.topLeft();
        bestDistance = away;
      }
    }
  }
  return best;
}

/// The window buttons of the toolbar, in the order the toolbar lists them.
constexpr const char* kWindowButtons[] = {"itemsbutton",     "transformationbutton",
                                          "eventsbutton",    "transitionsbutton",
                                          "sequencesbutton", "textbutton"};

}  // namespace

void EditorScene::create(const SceneParams& params) {
  pSceneXML = params.as<BookSceneParams>().sceneXML;
  if (!pSceneXML) return;
  // A game that takes the whole scene is edited as a page with its one layer.
  pContent.build(*pSceneXML, {.kind = SceneContent::kindOf(*pSceneXML)});
  buildToolbar();
  if (1 / gStage->pixelsPerUnit() < kHDContentScale) {
    applyHDLayout();
  } else {
    tileWindows();
  }
  settleWindows();
  pContent.enter();
}

void EditorScene::buildToolbar() {
  pToolbar = loadLayout(pDisplayGroup, kToolbarLayout, Path(kEditorResources));
  if (!pToolbar) return;
  Group& windowsBar = pToolbar->group("windowsbar");
  pToolbar->group("windowsbarbutton").onTap(pScope, [&windowsBar] {
    windowsBar.visible = !windowsBar.visible;
  });
  pToolbar->group("savebutton").onTap(pScope, [this] { save(); });
  pToolbar->group("playbuttonscene").onTap(pScope, [this] { play(); });

  for (const char* button : kWindowButtons)
    pToolbar->group(std::string(button) + "_sel").visible = false;
  // Each window lies above the ones made before it.
  pItemsWindow = &addWindow<ItemsWindow>("itemsbutton", {1111, 263});
  pTransWindow = &addWindow<TransWindow>("transformationbutton", {598, 656});
  pTransitionsWindow =
      &addWindow<TransitionsWindow>("transitionsbutton", {818, 645}, *pTransWindow);
  pSequencerWindow = &addWindow<SequencerWindow>("sequencesbutton", {1160, 630});
  pEventsWindow = &addWindow<EventsWindow>("eventsbutton", {337, 664});
  pTextWindow = &addWindow<TextWindow>("textbutton", {400, 400});
  for (std::size_t index = 0; index < pWindows.size(); ++index) {
    EditorWindow& window = *pWindows[index].window;
    window.build();
    window.toggleVisibility(false);
    pToolbar->group(pWindows[index].button).onTap(pScope, [this, index] { toggleWindow(index); });
  }
}

void EditorScene::toggleWindow(std::size_t index) {
  const ToolWindow& tool = pWindows[index];
  Group& marked = pToolbar->group(tool.button + "_sel");
  marked.visible = !marked.visible;
  tool.window->toggleVisibility(marked.visible);
}

void EditorScene::showWindows() {
  for (std::size_t index = 0; index < pWindows.size(); ++index) {
    if (!pWindows[index].window->shown()) toggleWindow(index);
  }
}

void EditorScene::applyHDLayout() {
  pContent.pSceneItem.pDisplayGroup.setScale(kHDScale);
  if (!pToolbar) return;
  Group& windowsBar = pToolbar->group("windowsbar");
  windowsBar.setScale(kHDScale);
  windowsBar.visible = true;
  windowsBar.setPosition(Vec2{1250, 380} - pToolbar->pDisplayGroup.position());
  keepOnScreen(windowsBar);
  for (const ToolWindow& tool : pWindows) {
    Group& window = tool.window->pDisplayGroup;
    window.setScale(kHDScale);
    window.setPosition(tool.hdSpot);
    tool.window->toggleVisibility(true);
  }
  Group& barButton = pToolbar->group("windowsbarbutton");
  barButton.setScale(kHDScale);
  barButton.setPosition(Vec2{1350, 120} - pToolbar->pDisplayGroup.position());
  keepOnScreen(barButton);
}

// The windows' own spots lay the text window over the sequencer, and on a squarish screen the
// sequencer over the transitions window, so that not all of them can be seen at once. Beside
// the items list there is just room for two columns: transformation, events and text one below
// another, which fill the height of the narrowest screen, and transitions above the sequencer.
// The first window of a column lies at its top, the last at its bottom, which keeps the
// sequencer below the windows bar.
void EditorScene::tileWindows() {
  if (!pItemsWindow || !pEventsWindow || !pTextWindow) return;
  const Rect screen = visibleArea();
  const std::vector<std::vector<EditorWindow*>> columns = {
      {pTransWindow, pEventsWindow, pTextWindow}, {pTransitionsWindow, pSequencerWindow}};
  // The gap between the items list and the transformation window at their own spots.
  float right = pItemsWindow->frame().left - kColumnGap;
  for (const auto& column : columns) {
    float width = 0;
    float spare = screen.height();
    for (const EditorWindow* window : column) {
      width = std::max(width, window->frame().width());
      spare -= window->frame().height();
    }
    const auto count = static_cast<float>(column.size());
    const float margin = std::clamp(spare / (count + 1), 0.f, kWindowMargin);
    const float gap = count > 1 ? (spare - 2 * margin) / (count - 1) : 0;
    float top = screen.top + margin;
    for (EditorWindow* window : column) {
      const Rect frame = window->frame();
      window->pDisplayGroup.setPosition(window->pDisplayGroup.position() +
                                        Vec2{right - frame.right, top - frame.top});
      top += frame.height() + gap;
    }
    right -= width + kColumnGap;
  }
}

void EditorScene::settleWindows() {
  const Rect screen = visibleArea();
  std::vector<Rect> taken;
  if (pToolbar) {
    for (const char* part : {"toolbarbg", "windowsbarbutton", "savebutton", "playbuttonscene"})
      taken.push_back(pToolbar->group(part).contentBounds());
    if (Group& bar = pToolbar->group("windowsbar"); bar.visible)
      taken.push_back(bar.contentBounds());
  }
  for (const ToolWindow& tool : pWindows) {
    EditorWindow& window = *tool.window;
    const Rect frame = window.frame();
    if (const auto spot = freeSpot(frame, taken, screen)) {
      window.pDisplayGroup.setPosition(window.pDisplayGroup.position() + *spot - frame.topLeft());
    } else {
      keepOnScreen(window.pDisplayGroup);
    }
    taken.push_back(window.frame());
  }
}

void EditorScene::keepOnScreen(Group& group) {
  // A spot near an edge of a narrower screen would cut it off.
  const Rect screen = visibleArea();
  const Rect box = group.contentBounds();
  group.x += std::max(screen.left - box.left, 0.f) - std::max(box.right - screen.right, 0.f);
  group.y += std::max(screen.top - box.top, 0.f) - std::max(box.bottom - screen.bottom, 0.f);
}

void EditorScene::enter() {
  if (pSceneXML) attachEditingListeners();
}

// The colour picker lies above every scene, so it would stay when the page goes.
void EditorScene::exit() { colorpicker::dismiss(); }

void EditorScene::afterExit() {
  gCodeAnimationsManager->destroy();
  gAudio->stopAll();
  // Only what this visit loaded: the main theme and the interface sounds stay for the whole run.
  pContent.releaseSounds();
}

void EditorScene::overlayBegan(const std::string& /*name*/) {
  for (const ToolWindow& tool : pWindows) tool.window->toggleTextFields(false);
}

void EditorScene::overlayEnded(const std::string& /*name*/) {
  for (const ToolWindow& tool : pWindows) tool.window->toggleTextFields(true);
}

// Listeners.

void EditorScene::attachEditingListeners() {
  for (SceneLayer* layer : pContent.pLayers) {
    for (const Handle<SceneItem>& item : layer->pItems) {
      if (item) listenTo(*item);
    }
  }
}

void EditorScene::disableEditingEvents() {
  pEditingScope.cancelAll();
  for (SceneLayer* layer : pContent.pLayers) {
    for (const Handle<SceneItem>& item : layer->pItems) {
      if (!item) continue;
      item->pDisplayGroup.touches().clear();
      item->pDisplayGroup.taps().clear();
    }
  }
}

void EditorScene::listenTo(SceneItem& item) {
  Group& group = item.pDisplayGroup;
  Handle<SceneItem> handle = &item;
  pEditingScope.listen(group.taps(), [this, handle](const Tap&) {
    if (handle) selectItem(handle.get());
    return true;
  });
  pEditingScope.listen(group.touches(), [this, handle](const Touch& touch) {
    if (handle) onItemTouch(*handle, touch);
    return false;
  });
}

SceneItem* EditorScene::itemAt(Vec2 point) const {
  const auto hits = gInput->hitsAt(point);
  for (const DisplayObject* object = hits.empty() ? nullptr : hits.front().get(); object;
       object = object->parent()) {
    for (SceneLayer* layer : pContent.pLayers) {
      for (const Handle<SceneItem>& item : layer->pItems) {
        if (item && &item->pDisplayGroup == object) return item.get();
      }
    }
  }
  return nullptr;
}

bool EditorScene::mayChange() const {
  if (!pEditing) {
    trace("Error: Not in editing mode but editing events are active.");
    return false;
  }
  return pSelected != nullptr;
}

// A touch on an item that is not selected only selects it, when it began and ends over that item,
// however far it went in between; the next touch drags it.
void EditorScene::onItemTouch(SceneItem& item, const Touch& touch) {
  if (pEditing && pSelected.get() != &item) {
    // A touch that stayed in place is a tap, which selects by itself.
    if (touch.phase == TouchPhase::Ended && touch.strayed && itemAt(touch.start) == &item &&
        itemAt(touch.position) == &item) {
      selectItem(&item);
    }
    return;
  }
  if (!mayChange() || pSelected.get() != &item) return;
  Group& group = item.pDisplayGroup;
  if (touch.began()) {
    gInput->setFocus(group, touch);
    pGrab = touch.position - group.position();
    return;
  }
  if (!gInput->hasFocus(group, touch)) return;
  if (touch.moved()) {
    group.setPosition(touch.position - pGrab);
    if (pTransWindow) pTransWindow->changeCoordinates(group.x, group.y);
    return;
  }
  gInput->releaseFocus(touch);
  group.setPosition(touch.position - pGrab);
  transportSelectedItem(group.x, group.y);
}

// Selection.

bool EditorScene::isLocked(const Trackable& thing) const {
  const auto found = pMarks.find(&thing);
  return found != pMarks.end() && found->second.isLocked;
}

const std::string& EditorScene::currentTransition(const SceneItem& item) {
  auto& current = marks(item).currentTransition;
  if (!current) current = kInitialState;
  return *current;
}

void EditorScene::selectItem(SceneItem* item) {
  if (item && isLocked(*item)) return;
  if (pStroke) pStroke->remove();
  if (pAnchorPoint) pAnchorPoint->remove();
  pSelected = item;
  for (const ToolWindow& tool : pWindows) tool.window->selectItem(item);
  if (item) markSelection();
}

void EditorScene::refreshSelectionBox() {
  if (!pSelected) return;
  if (pStroke) pStroke->remove();
  if (pAnchorPoint) pAnchorPoint->remove();
  markSelection();
}

void EditorScene::markSelection() {
  Group& group = pSelected->pDisplayGroup;
  const Rect box = group.box().value_or(Rect{});
  auto& stroke = group.add<Rectangle>(box, Color{0, 0, 0, 0});
  stroke.strokeWidth = 1;
  // The outline flickers between its colour and black, so that it shows on any picture.
  stroke.scope().every(kMarchTime, [this, &stroke] {
    stroke.strokeColor = stroke.strokeColor == pStrokeColor ? kBlack : pStrokeColor;
  });
  pStroke = &stroke;
  markCurrentState();

  auto& marker = group.add<Image>(Path(kAnchorPicture), Vec2{kAnchorSize, kAnchorSize});
  marker.anchor = group.anchor;
  marker.setPosition(box.pointAt(group.anchor));
  pEditingScope.listen(marker.touches(), [this](const Touch& touch) {
    onAnchorTouch(touch);
    return true;
  });
  pAnchorPoint = &marker;
}

void EditorScene::markCurrentState() {
  if (!pSelected) return;
  pStrokeColor =
      currentTransition(*pSelected) == kInitialState ? kInitialStateStroke : kTransitionStroke;
  if (pStroke) pStroke->strokeColor = pStrokeColor;
}

void EditorScene::onAnchorTouch(const Touch& touch) {
  if (!mayChange() || !pAnchorPoint) return;
  Image& marker = *pAnchorPoint;
  Group& group = pSelected->pDisplayGroup;
  if (touch.began()) {
    if (currentTransition(*pSelected) != kInitialState) {
      return showAlert({"Ops!", "Anchor Points can only be set at the initial position", {"Ok"}});
    }
    gInput->setFocus(marker, touch);
    pAnchorGrab = group.contentToLocal(touch.position) - marker.position();
    pAnchorBox = group.size();
    marker.anchor = {0.5f, 0.5f};
    return;
  }
  if (!gInput->hasFocus(marker, touch)) return;
  const Rect box = group.box().value_or(Rect{});
  const Rect inner = box.grown(-kAnchorSize / 2);
  Vec2 point = group.contentToLocal(touch.position) - pAnchorGrab;
  point = {std::clamp(point.x, inner.left, std::max(inner.left, inner.right)),
           std::clamp(point.y, inner.top, std::max(inner.top, inner.bottom))};
  marker.setPosition(point);
  if (touch.moved()) return;
  gInput->releaseFocus(touch);
  const Vec2 share{box.width() > 0 ? (point.x - box.left) / box.width() : 0.5f,
                   box.height() > 0 ? (point.y - box.top) / box.height() : 0.5f};
  changeSelectedItemAnchorPoints(share.x, share.y);
}

// Changes.

void EditorScene::transportSelectedItem(std::optional<float> x, std::optional<float> y) {
  if (!mayChange()) return;
  Group& group = pSelected->pDisplayGroup;
  if (x && std::isfinite(*x)) {
    group.x = *x;
    modifyItem({.x = *x});
  }
  if (y && std::isfinite(*y)) {
    group.y = *y;
    modifyItem({.y = *y});
  }
}

void EditorScene::scaleSelectedItem(std::optional<float> horizontal,
                                    std::optional<float> vertical) {
  if (!mayChange()) return;
  Group& group = pSelected->pDisplayGroup;
  if (horizontal && std::isfinite(*horizontal)) {
    group.xScale = *horizontal + kLeastScale;
    modifyItem({.xScale = *horizontal});
  }
  if (vertical && std::isfinite(*vertical)) {
    group.yScale = *vertical + kLeastScale;
    modifyItem({.yScale = *vertical});
  }
}

void EditorScene::rotateSelectedItem(float degrees) {
  if (!mayChange() || !std::isfinite(degrees)) return;
  pSelected->pDisplayGroup.rotation = degrees;
  modifyItem({.rotation = degrees});
}

void EditorScene::setAlphaSelectedItem(float alpha) {
  if (!mayChange() || !std::isfinite(alpha)) return;
  alpha = std::clamp(alpha, 0.f, 1.f);
  pSelected->pDisplayGroup.alpha = alpha;
  modifyItem({.alpha = alpha});
}

void EditorScene::setBlendModeSelectedItem(const std::string& mode) {
  if (!mayChange()) return;
  Group& group = pSelected->pDisplayGroup;
  if (group.numChildren() > 0) {
    if (auto* image = dynamic_cast<Image*>(&group.child(0))) image->blend = blendNamed(mode);
  }
  modifyItemXML(*pSelected, "blend", mode);
}

void EditorScene::changeSelectedItemAnchorPoints(float ax, float ay) {
  if (!mayChange() || !std::isfinite(ax) || !std::isfinite(ay)) return;
  Group& group = pSelected->pDisplayGroup;
  // Keeps the item where it shows: the shift is measured rather than worked out, since a group
  // that places its content by its origin ignores its anchor altogether.
  const Transform before = group.toParent();
  group.anchor = {ax, ay};
  const Vec2 moved = before(Vec2{0, 0}) - group.toParent()(Vec2{0, 0});
  transportSelectedItem(group.x + moved.x, group.y + moved.y);
  if (pAnchorPoint) {
    const Rect box = group.box().value_or(Rect{});
    pAnchorPoint->anchor = {ax, ay};
    pAnchorPoint->setPosition(box.pointAt({ax, ay}));
  }
  modifyItem({.anchorX = ax, .anchorY = ay});
}

void EditorScene::modifyItem(const Values& values) {
  if (!pSelected) return;
  SceneItem& item = *pSelected;
  const std::string& state = currentTransition(item);
  const auto write = [&](std::string_view attribute, const std::optional<float>& value,
                         float* field) {
    if (!value) return;
    if (field) *field = *value;
    if (state == kInitialState) {
      modifyItemXML(item, attribute, numberText(*value));
    } else {
      modifyTransitionXML(item, attribute, numberText(*value));
    }
  };
  if (state == kInitialState) {
    Transformation& initial = item.pInitialTransformation;
    write("left", values.x, &initial.x);
    write("top", values.y, &initial.y);
    write("xscale", values.xScale, &initial.xScale);
    write("yscale", values.yScale, &initial.yScale);
    write("rotation", values.rotation, &initial.rotation);
    write("alpha", values.alpha, &initial.alpha);
    write("anchorx", values.anchorX, nullptr);
    write("anchory", values.anchorY, nullptr);
  } else {
    const auto found = item.pTransitions.find(state);
    if (found == item.pTransitions.end()) return;
    Tween& tween = found->second;
    const auto store = [](std::optional<float>& slot, const std::optional<float>& value) {
      if (value) slot = *value;
    };
    store(tween.x, values.x);
    store(tween.y, values.y);
    store(tween.xScale, values.xScale);
    store(tween.yScale, values.yScale);
    store(tween.rotation, values.rotation);
    store(tween.alpha, values.alpha);
    write("x", values.x, nullptr);
    write("y", values.y, nullptr);
    write("xscale", values.xScale, nullptr);
    write("yscale", values.yScale, nullptr);
    write("rotation", values.rotation, nullptr);
    write("alpha", values.alpha, nullptr);
  }
  if (pTransitionsWindow) pTransitionsWindow->updateWindow();
}

void EditorScene::modifyItemXML(SceneItem& item, std::string_view attribute,
                                const std::optional<std::string>& value) {
  if (item.pItemXML) item.pItemXML->addProperty(attribute, value.value_or("nil"));
}

void EditorScene::modifyTransitionXML(SceneItem& item, std::string_view attribute,
                                      const std::optional<std::string>& value) {
  XmlNode* element = item.pItemXML.get();
  if (!element) return;
  XmlNode* transitions = element->child("transitions");
  if (!transitions) {
    // The writer drops the children of an element that has text, so a file name kept as text
    // moves into a `file` child first, where the items look for it too.
    if (const auto file = element->value()) {
      auto fileNode = XmlNode::newNode("file");
      fileNode->setValue(*file);
      element->setValue(std::nullopt);
      element->addChild(std::move(fileNode));
    }
    transitions = &element->addChild(XmlNode::newNode("transitions"));
  }
  const std::string& state = currentTransition(item);
  XmlNode* transition = nullptr;
  for (XmlNode* candidate : transitions->children("transition")) {
    if (candidate->attribute("id") == state) {
      transition = candidate;
      break;
    }
  }
  if (!transition && attribute == "id") {
    transition = &transitions->addChild(XmlNode::newNode("transition"));
  }
  if (!transition) return;
  transition->addProperty(attribute, value.value_or("nil"));
}

SceneItem* EditorScene::getItemById(std::string_view itemId, std::string_view layerId) const {
  // A layer without an id is not the one asked for when none is given.
  for (SceneLayer* layer : pContent.pLayers) {
    if (!layerId.empty() && layer->pId == layerId) return layer->getItemById(itemId);
  }
  for (SceneLayer* layer : pContent.pLayers) {
    if (SceneItem* item = layer->getItemById(itemId)) return item;
  }
  return nullptr;
}

// The toolbar's other buttons.

void EditorScene::save() {
  if (const Outcome saved = gBookManager->saveBookToFile(); !saved) {
    trace("[Editor] - Error: The book was not saved: {}", *saved.error);
    showAlert({"Not saved", "The book could not be saved: " + *saved.error, {"Ok"}});
  }
}

void EditorScene::play() { gBookManager->gotoScene(pContent.pSceneItem.pId, true); }

void EditorScene::toggleEditing() {
  if (pEditing) {
    disableEditingEvents();
    // Anew, so that the handlers on the scene and its layers, which stayed, are not doubled.
    pContent.pTriggersManager.disableTriggers();
    pContent.pTriggersManager.enableTriggers();
    pEditing = false;
    save();
    selectItem(nullptr);
  } else {
    pContent.pTriggersManager.disableTriggers();
    attachEditingListeners();
    pEditing = true;
  }
}
