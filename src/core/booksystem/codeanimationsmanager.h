#pragma once

#include <optional>

#include "core/booksystem/triggeraction.h"

/// The small motions that actions put on an item, by the callback of that name:
///
/// - "ticker" [lower bound|upper bound|lowest speed|highest speed|direction] slides it left, right,
///   top or bottom, by tenths of a unit a frame, and wraps it round at the bounds;
/// - "float" [smallest amplitude|largest amplitude|lowest speed|highest speed] lets it drift;
/// - "thunder" [period] makes it flicker in bursts.
class CodeAnimationManager {
 public:
  /// Animations can be added from `init` until `destroy`, which stops them all.
  void init() { pAnimations.emplace(); }
  void destroy() { pAnimations.reset(); }

  void addAnimation(DisplayObject& object, const TriggerAction& action);

 private:
  bool addTicker(const Handle<DisplayObject>& object, const TriggerAction& action);
  bool addFloat(const Handle<DisplayObject>& object, const TriggerAction& action);
  bool addThunder(const Handle<DisplayObject>& object, const TriggerAction& action);
  void flash(const Handle<DisplayObject>& object, int flashesLeft);

  std::optional<Scope> pAnimations;
};

extern CodeAnimationManager* gCodeAnimationsManager;
