/*
 * Runs an endless fade on an object's own scope, and builds the additive glow upon it.
 */
#include "core/booksystem/sceneitems/effects.h"

namespace {

// A triangle: 0 at p = 0, 0.5 at 0.25, 1 at 0.5 and 0 again at 1. Ending where it began, it
// repeats without a jump.
float upAndDown(float p) { return 1 - std::abs(2 * p - 1); }

}  // namespace

void pulse(DisplayObject& object, float peak, Milliseconds delay) {
  // The tween starts from this value, and the object stays unseen during the delay.
  object.alpha = 0;
  object.scope().tween(
      object,
      {.alpha = peak, .time = 2000, .delay = delay, .easing = upAndDown, .iterations = kForever});
}

void glow(Image& copy, Milliseconds delay) {
  copy.blend = Blend::Add;
  pulse(copy, 0.5f, delay);
}
