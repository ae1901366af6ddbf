#pragma once

#include "core/booksystem/triggeraction.h"

class TriggersManager;

/// One run of an action's callback, for one of the ids that it affects.
struct TriggerCall {
  TriggersManager& triggers;
  /// Nameless for a sequence's task.
  const Event& event;
  const TriggerAction& action;
  /// Null when the id names no item, which callbacks that use no item do not mind.
  SceneItem* item;
};

/// An unknown callback, or one aimed at an item of the wrong class, gives a trace line.
void runCallback(const TriggerCall& call);
