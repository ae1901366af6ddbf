#pragma once

#include <memory>

#include "platform/system/handle.h"
#include "platform/time/scope.h"

class Group;

/// Behaviour that lives exactly as long as a display group: a scene, a widget, a game.
///
/// Made with `Group::attach`. The component's group owns it, so removing the group, or any group
/// around it, destroys the component and cancels all that it started. A component can therefore
/// keep plain references to the objects that it adds and never removes.
class Component : public Trackable {
 private:
  /// Holds the group from construction until `Group::attach` puts it on the display list.
  std::unique_ptr<Group> pUnattached;

 public:
  ~Component() override;

  /// Removes the group with all in it. Destroying twice does nothing.
  void destroy();

  Group& pDisplayGroup;

 protected:
  Component();

  /// For the little that does not end by itself, such as a sound that should stop. Runs when the
  /// group is removed, after the components inside it have gone.
  virtual void onDestroy() {}

  /// The group's scope.
  Scope& pScope;

 private:
  friend class Group;
};
