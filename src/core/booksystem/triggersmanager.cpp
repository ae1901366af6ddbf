/*
 * Connects a scene's action records to the events of their source items. addActions only stores
 * records; enableTriggers attaches listeners, which lead to processEvent, and that calls
 * runCallback for each affected id. Tasks of pSequencer reach processEvent as well, with a
 * nameless event. Touch and tap listeners have a scope of their own, so they can be switched off
 * while other events still work.
 */
#include "core/booksystem/triggersmanager.h"

#include "core/booksystem/triggercallbacks.h"
#include "platform/system/trace.h"

namespace {

bool isTouchAction(const TriggerAction& action) {
  return action.event == "touch" || action.event == "tap";
}

}  // namespace

// Sequencer only stores the runner here, so it does not matter that pRunning is constructed later.
// The runner captures this, so the manager must stay at its address.
TriggersManager::TriggersManager(Scope& owner, PageTurner turnPage)
    : pSequencer(owner, [this](const TriggerAction& action) { processEvent({}, action); }),
      pTurnPage(std::move(turnPage)),
      pTouchListeners(owner),
      pEventListeners(owner) {}

void TriggersManager::addActions(SceneItem& source, std::string_view actionString) {
  std::ranges::move(parseActions(&source, actionString), std::back_inserter(pActions));
}

TriggerActions TriggersManager::getItemActions(const SceneItem& source) const {
  // Copies the pointers, not the records: a change to a record found here also changes the one in
  // pActions.
  TriggerActions found = pActions;
  std::erase_if(found, [&](const auto& action) { return action->source.get() != &source; });
  return found;
}

TriggerActions TriggersManager::getItemActionsByEvent(const SceneItem& source,
                                                      std::string_view event) const {
  TriggerActions found = getItemActions(source);
  std::erase_if(found, [&](const auto& action) { return action->event != event; });
  return found;
}

void TriggersManager::removeAction(const TriggerAction& action) {
  if (!std::erase_if(pActions, [&](const auto& other) { return other.get() == &action; })) return;
  // Listeners hold their own pointer to the record, so the removed action would go on firing until
  // they are all detached and attached anew.
  disableTriggers();
  enableTriggers();
}

void TriggersManager::enableTriggers() {
  for (const auto& action : pActions) attach(action);
  // Keeps a later enableTouchTriggers from attaching the touch actions a second time.
  pTouchTriggersEnabled = true;
}

void TriggersManager::disableTriggers() {
  pEventListeners.cancelAll();
  disableTouchTriggers();
}

void TriggersManager::enableTouchTriggers() {
  if (pTouchTriggersEnabled) return;
  for (const auto& action : pActions) {
    if (isTouchAction(*action)) attach(action);
  }
  pTouchTriggersEnabled = true;
}

void TriggersManager::disableTouchTriggers() {
  pTouchListeners.cancelAll();
  pTouchTriggersEnabled = false;
}

void TriggersManager::attach(const std::shared_ptr<TriggerAction>& action) {
  if (!action->source || action->event.empty()) {
    return trace("The action {} has no source or no event", action->callback);
  }
  Group& group = action->source->pDisplayGroup;
  const auto consume = [this, action](const auto&) {
    processEvent({action->event}, *action);
    return true;
  };
  if (action->event == "touch") {
    pTouchListeners.listen(group.touches(), consume);
  } else if (action->event == "tap") {
    pTouchListeners.listen(group.taps(), consume);
  } else {
    group.onEvent(pEventListeners, action->event,
                  [this, action](const Event& event) { processEvent(event, *action); });
  }
}

void TriggersManager::processEvent(const Event& event, const TriggerAction& action) {
  // pRunning is the stack of actions in progress, compared by address. If A sets off B and B sets
  // off A, the second A is refused; once A has finished, it can run again.
  if (std::ranges::count(pRunning, &action) > 0) {
    return trace("The action {} sets itself off", action.callback);
  }
  pRunning.push_back(&action);
  // An id that matches no item still gets its call, with a null item, which callbacks such as
  // "playMusic" accept.
  for (const std::string& id : action.affected)
    runCallback({*this, event, action, getItemById(id)});
  pRunning.pop_back();
}

void TriggersManager::turnPage(Turn turn) const {
  if (pTurnPage) pTurnPage(turn);
}
