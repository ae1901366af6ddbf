/*
 * Gives display objects their shared button behaviour and spring animations. `addButton` puts
 * `addPressFeedback` on a new picture, and `popIn` is `springFrom` with a tiny starting scale.
 * Scopes and objects are held by reference in the touch handlers, so both must outlive the
 * feedback.
 */
#include "core/buttons.h"

#include "core/booksystem/soundhandlers.h"
#include "platform/audio/audio.h"
#include "platform/display/stage.h"
#include "platform/input/touchtracker.h"
#include "util/easing.h"

Ticket addPressFeedback(Scope& scope, DisplayObject& object, Callback onRelease, Callback onPress) {
  const auto squash = [&object, onPress = std::move(onPress)](const Touch&) {
    // A spring from an earlier release may still be running and would pull the scale away from the
    // squash.
    object.cancelTweens();
    object.setScale(0.8f, 0.7f);
    if (onPress) onPress();
  };
  const auto springBack = [&scope, &object, onRelease = std::move(onRelease)](const Touch&) {
    gAudio->play(gSoundHandlers->tap);
    scope.tween(object, {.scale = 1, .time = 1000, .easing = easeOutElastic});
    // Comes last, so the sound and the spring have been started whatever the callback does.
    if (onRelease) onRelease();
  };
  object.onTap(scope, [] {});
  return trackTouches(scope, object, {.onPress = squash, .onRelease = springBack});
}

Image& addButton(Scope& scope, Group& parent, const Path& file, Vec2 position, Callback action,
                 Vec2 size) {
  auto& button = parent.add<Image>(file, size, position);
  addPressFeedback(scope, button, std::move(action));
  return button;
}

Ticket springFrom(Scope& scope, DisplayObject& object, float scale, Milliseconds time,
                  Milliseconds delay, Callback onComplete) {
  // Takes effect at once, not after the delay, so the object waits at this scale until the spring
  // begins.
  object.setScale(scale);
  return scope.tween(object, {.scale = 1,
                              .time = time,
                              .delay = delay,
                              .easing = easeOutElastic,
                              .onComplete = std::move(onComplete)});
}

Ticket popIn(Scope& scope, DisplayObject& object, Milliseconds time, Milliseconds delay) {
  return springFrom(scope, object, 0.0001f, time, delay);
}

Rectangle& addBackdrop(Group& parent, float opacity) {
  auto& backdrop = parent.add<Rectangle>(gStage->contentArea(), kBlack.withAlpha(opacity));
  backdrop.swallowInput();
  return backdrop;
}
