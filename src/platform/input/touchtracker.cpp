/*
 * Turns an object's touch stream into press, move and release calls for one finger, with the
 * input's focus as the only record of which finger that is.
 */
#include "platform/input/touchtracker.h"

#include "platform/input/input.h"

Ticket trackTouches(Scope& scope, DisplayObject& object, TouchHandlers handlers) {
  return scope.listen(object.touches(), [&object, on = std::move(handlers)](const Touch& touch) {
    const bool held = gInput->hasFocus(object, touch);
    if (!held && !touch.began()) return false;
    if (!held) {
      // Consumed without taking the focus, so the second finger's later phases return false above.
      if (gInput->hasFocus(object)) return true;
      if (on.accepts && !on.accepts(touch)) return false;
      gInput->setFocus(object, touch);
    }
    const TouchCallback& callback = touch.began()   ? on.onPress
                                    : touch.moved() ? on.onMove
                                                    : on.onRelease;
    if (callback) callback(touch);
    return true;
  });
}
