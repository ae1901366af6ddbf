#pragma once

#include <functional>

#include "platform/display/displayobject.h"

using TouchCallback = std::function<void(const Touch&)>;

/// The three moments of one finger's hold on an object. Each may be left out.
struct TouchHandlers {
  /// Asked when a finger comes down. When it says no, the touch goes on to what lies below.
  std::function<bool(const Touch&)> accepts;
  TouchCallback onPress;
  TouchCallback onMove;
  /// Also for a touch that is cancelled.
  TouchCallback onRelease;
};

/// Follows one finger at a time, from its coming down on the object to its lifting wherever that
/// is. The object takes the touch's focus and consumes it. A finger that only slides over the
/// object is left alone, and a second finger on it does nothing.
Ticket trackTouches(Scope& scope, DisplayObject& object, TouchHandlers handlers);
