#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/booksystem/scenecontent.h"
#include "platform/audio/audio.h"
#include "platform/display/image.h"
#include "platform/display/shape.h"
#include "platform/scene/scene.h"

class EditorWindow;
class ItemsWindow;
class SequencerWindow;
class TransWindow;
class TransitionsWindow;

/// What the editor knows of an item beyond what the book says. It lasts for one visit.
struct EditorMarks {
  bool isLocked = false;
  /// "initialstate", or the id of the transition that the item shows; none until first selected.
  std::optional<std::string> currentTransition;
};

/// Edits one scene of the open book in place: the page is built and live as in the player, and
/// the toolbar and the tool windows lie over it. Every change goes into the book's tree at once;
/// only Save writes the file.
class EditorScene final : public Scene {
 public:
  static constexpr char kInitialState[] = "initialstate";
  /// Added to every scale that is shown, so that a scale of 0 leaves the item something to draw.
  static constexpr float kLeastScale = 0.00001f;

  void create(const SceneParams& params) override;
  void enter() override;
  void exit() override;
  void afterExit() override;
  void overlayBegan(const std::string& name) override;
  void overlayEnded(const std::string& name) override;

  // What the windows read.

  SceneItem* getSelectedItem() const { return pSelected.get(); }
  TriggersManager& getTriggersManager() { return pContent.pTriggersManager; }
  const std::vector<SceneLayer*>& getLayers() const { return pContent.pLayers; }
  XmlNode* getSceneXML() const { return pSceneXML.get(); }
  /// The item of that layer, or, when no layer has that id, the first item of any; null for
  /// none.
  SceneItem* getItemById(std::string_view itemId, std::string_view layerId = {}) const;
  /// The scene itself, as its actions know it.
  // cppcheck-suppress returnTempReference
  SceneItem& sceneItem() { return pContent.pSceneItem; }

  EditorMarks& marks(const SceneItem& item) { return pMarks[&item]; }
  EditorMarks& marks(const SceneLayer& layer) { return pMarks[&layer]; }
  bool isLocked(const Trackable& thing) const;
  /// The current transition of the item, made "initialstate" if it has none yet.
  const std::string& currentTransition(const SceneItem& item);

  // What the windows change. Each does nothing without a selection, and traces while editing is
  // off.

  void selectItem(SceneItem* item);
  /// Colours the selection box for the state that the selection shows now.
  void markCurrentState();
  /// Fits the selection box to the selected item again, after the item was built anew.
  void refreshSelectionBox();
  void transportSelectedItem(std::optional<float> x, std::optional<float> y);
  void scaleSelectedItem(std::optional<float> horizontal, std::optional<float> vertical);
  void rotateSelectedItem(float degrees);
  void setAlphaSelectedItem(float alpha);
  void setBlendModeSelectedItem(const std::string& mode);
  void changeSelectedItemAnchorPoints(float ax, float ay);

  /// Records each value given in the current state of the selection.
  struct Values {
    std::optional<float> x, y, xScale, yScale, rotation, alpha, anchorX, anchorY;
  };
  void modifyItem(const Values& values);
  static void modifyItemXML(SceneItem& item, std::string_view attribute,
                            const std::optional<std::string>& value);
  void modifyTransitionXML(SceneItem& item, std::string_view attribute,
                           const std::optional<std::string>& value);

  /// Saves the whole book, after a backup; an alert says when that fails.
  void save();
  /// Opens the page in its player, from the book as it stands.
  void play();
  /// Off, the page plays as in the player and nothing can be changed; on again, it edits.
  void toggleEditing();
  bool editing() const { return pEditing; }

  /// Shows every window that is hidden, as its toolbar button does.
  void showWindows();

  ItemsWindow* itemsWindow() const { return pItemsWindow; }
  TransWindow* transWindow() const { return pTransWindow; }
  SequencerWindow* getSequencerWindow() const { return pSequencerWindow; }

 private:
  void buildToolbar();
  void toggleWindow(std::size_t index);
  /// Lays the windows out for an ordinary screen: the items list at its own spot, the others in
  /// columns leftwards from it, one below another.
  void tileWindows();
  void applyHDLayout();
  /// Moves each window that lies over one made before it or over the toolbar, or off the screen,
  /// to the nearest place where it does not.
  void settleWindows();
  /// Moves the group as little as it takes to show it whole.
  void keepOnScreen(Group& group);
  void attachEditingListeners();
  /// Takes every touch and tap listener off each item: the editing listeners, the action handlers
  /// and the items' own.
  void disableEditingEvents();
  void listenTo(SceneItem& item);
  void onItemTouch(SceneItem& item, const Touch& touch);
  /// The innermost item around what a touch at that point would come to first; null when that is
  /// no item's, such as a window lying over the page.
  SceneItem* itemAt(Vec2 point) const;
  void markSelection();
  void onAnchorTouch(const Touch& touch);
  /// Whether a change may go on: editing is on and something is selected.
  bool mayChange() const;

  /// The page as it is played. The sounds that it loaded go when the visit ends.
  SceneContent pContent{pScope, pDisplayGroup};
  std::shared_ptr<XmlNode> pSceneXML;

  bool pEditing = true;
  Handle<SceneItem> pSelected;
  Handle<Rectangle> pStroke;
  Color pStrokeColor;
  Handle<Image> pAnchorPoint;
  std::map<const Trackable*, EditorMarks> pMarks;
  /// The editing listeners; each item's actions stay apart from them.
  Scope pEditingScope{pScope};

  SceneLayer* pToolbar = nullptr;
  /// A tool window with the toolbar button that shows it and its place in the HD layout.
  struct ToolWindow {
    std::string button;
    EditorWindow* window;
    Vec2 hdSpot;
  };
  template <class Window, class... Args>
  Window& addWindow(std::string button, Vec2 hdSpot, Args&... args) {
    Window& window = pDisplayGroup.attach<Window>(*this, args...);
    pWindows.push_back({std::move(button), &window, hdSpot});
    return window;
  }
  std::vector<ToolWindow> pWindows;
  ItemsWindow* pItemsWindow = nullptr;
  TransWindow* pTransWindow = nullptr;
  TransitionsWindow* pTransitionsWindow = nullptr;
  SequencerWindow* pSequencerWindow = nullptr;
  EditorWindow* pEventsWindow = nullptr;
  EditorWindow* pTextWindow = nullptr;

  Vec2 pGrab;
  Vec2 pAnchorGrab;
  Vec2 pAnchorBox;
};
