#pragma once

#include <concepts>
#include <memory>
#include <vector>

#include "platform/display/component.h"
#include "platform/display/displayobject.h"

/// Owns display objects and draws them in order, the last on top.
///
/// A plain group's origin lies at its position. A *content-anchored* group is placed like a single
/// picture, by its anchor point on the box around its children.
class Group : public DisplayObject {
 public:
  Group() = default;
  ~Group() override;

  bool contentAnchored = false;
  /// Nothing outside this rectangle of the group's coordinates is drawn or hit. It stays upright
  /// on the screen, and stands in for the box around the children.
  std::optional<Rect> clip;

  /// Makes an object on top of the others. The reference is good until the object is removed;
  /// keep a `Handle` to one that may go before its holder does.
  template <std::derived_from<DisplayObject> T, class... Args>
  T& add(Args&&... args) {
    auto object = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *object;
    adopt(std::move(object), pChildren.size());
    return added;
  }

  /// Makes a component, whose group goes on top of the other children.
  template <std::derived_from<Component> T, class... Args>
  T& attach(Args&&... args) {
    return attach(std::make_unique<T>(std::forward<Args>(args)...));
  }
  template <std::derived_from<Component> T>
  T& attach(std::unique_ptr<T> component) {
    T& attached = *component;
    attachComponent(std::move(component));
    return attached;
  }

  /// Moves an object here from wherever it is, on top or at an index. It keeps its own `x` and
  /// `y`, and so may jump on the screen.
  void insert(DisplayObject& object);
  void insert(DisplayObject& object, std::size_t index);

  void removeChildren();

  std::size_t numChildren() const { return pChildren.size(); }
  DisplayObject& child(std::size_t index) const { return *pChildren.at(index); }
  /// The component that this group was made for, if any.
  Component* component() const { return pComponent.get(); }

  /// Includes hidden and transparent children, but no particles.
  std::optional<Rect> box() const override;
  /// Keeps the box as it is now, wherever the children go afterwards.
  void freezeBox();

  void silence() override;

 protected:
  void paint(Painter& painter) const override;
  bool hitTest(Vec2 point, std::vector<Handle<DisplayObject>>& hits) override;
  bool anchoredByBox() const override;
  void retire() override;

 private:
  friend class DisplayObject;

  void adopt(std::unique_ptr<DisplayObject> object, std::size_t index);
  std::unique_ptr<DisplayObject> release(DisplayObject& object);
  void attachComponent(std::unique_ptr<Component> component);
  bool liesIn(const DisplayObject& object) const;

  std::vector<std::unique_ptr<DisplayObject>> pChildren;
  std::unique_ptr<Component> pComponent;
  std::optional<Rect> pFrozenBox;
};
