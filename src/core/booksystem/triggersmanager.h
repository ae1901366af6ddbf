#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "core/booksystem/sequencer.h"
#include "core/booksystem/triggeraction.h"

/// Wires one book scene: it listens for the events that the scene's action strings name, and runs
/// their callbacks on the items that they affect.
class TriggersManager {
 public:
  enum class Turn { Forward, Back };
  /// Told when a paged text is turned past its last or first page.
  using PageTurner = std::function<void(Turn)>;

  /// All that the manager starts ends with `owner`.
  explicit TriggersManager(Scope& owner, PageTurner turnPage = {});

  /// Lets actions find the item by its id.
  void addItem(SceneItem& item) { pItems.emplace_back(item); }
  SceneItem* getItemById(std::string_view id) const { return findItem(pItems, id); }

  /// New actions take effect when the triggers are next enabled.
  void addActions(SceneItem& source, std::string_view actionString);
  TriggerActions getItemActions(const SceneItem& source) const;
  TriggerActions getItemActionsByEvent(const SceneItem& source, std::string_view event) const;
  void removeAction(const TriggerAction& action);

  /// Attaches a listener for every action; enabling twice attaches each twice. A bound touch or
  /// tap goes no further.
  void enableTriggers();
  /// Detaches those listeners, and no others.
  void disableTriggers();
  /// The same for only the actions bound to "touch" and "tap".
  void enableTouchTriggers();
  void disableTouchTriggers();

  /// Runs an action's callback on each item that it affects. An action that its own callback sets
  /// off again is not run again.
  void processEvent(const Event& event, const TriggerAction& action);

  void turnPage(Turn turn) const;

  /// In the order added.
  TriggerActions pActions;
  Sequencer pSequencer;

 private:
  void attach(const std::shared_ptr<TriggerAction>& action);

  PageTurner pTurnPage;
  std::vector<Handle<SceneItem>> pItems;
  std::vector<const TriggerAction*> pRunning;
  bool pTouchTriggersEnabled = false;
  Scope pTouchListeners;
  Scope pEventListeners;
};
