#pragma once

#include <any>
#include <string>

#include "platform/display/component.h"
#include "platform/display/group.h"

/// What a scene is opened with: one small struct, of a type that the scene names.
class SceneParams {
 public:
  SceneParams() = default;
  template <class T>
  requires std::is_aggregate_v<T> SceneParams(T params) : pValue(std::move(params)) {}

  /// The struct given, or a default one when the opener gave none of that type.
  template <class T>
  T as() const {
    const T* given = std::any_cast<T>(&pValue);
    return given ? *given : T{};
  }

 private:
  std::any pValue;
};

/// One screen or overlay, made anew for every visit. Its `pDisplayGroup` is its view, in content
/// coordinates.
///
/// After `exit` nothing in the scene calls back any more: its timers and listeners, and those of
/// everything in its view, are cancelled, so a scene that is fading out cannot act on the next.
class Scene : public Component {
 public:
  /// Builds the view. The scene is not on the screen yet, but is already the current one.
  virtual void create(const SceneParams&) {}
  /// The transition has ended, and the scene before has been destroyed.
  virtual void enter() {}
  /// The scene is about to be left. It is still on the screen.
  virtual void exit() {}
  /// The scene is off the screen, and is destroyed next.
  virtual void afterExit() {}

  virtual void overlayBegan(const std::string& /*name*/) {}
  virtual void overlayEnded(const std::string& /*name*/) {}
};
