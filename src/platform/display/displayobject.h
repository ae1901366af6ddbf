#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/geometry.h"
#include "platform/input/touch.h"
#include "platform/system/handle.h"
#include "platform/system/path.h"
#include "platform/time/scope.h"

class Group;
class Painter;
class Picture;

/// A named event that the app sends to a display object.
struct Event {
  std::string name;
  std::any payload;

  /// The payload if it is a `T`, else null.
  template <class T>
  const T* as() const {
    return std::any_cast<T>(&payload);
  }
};

/// A picture whose lightness says how much of an object shows; nothing shows outside it.
/// It lies in the object's own coordinates, at one pixel to the unit times `scale`.
struct Mask {
  std::shared_ptr<Picture> picture;
  Vec2 position;
  Vec2 scale{1, 1};

  /// From the object's coordinates to the picture's, where it spans (0, 0) to (1, 1).
  Transform toPicture() const;
  bool letsThrough(Vec2 point) const;
};

/// Anything on the display list. Made with `Group::add`, and owned by its group.
///
/// An object's *own coordinates* are those it draws in; pictures and shapes are centred on their
/// origin. Its anchor point, a share of its box, is put on (`x`, `y`) of its group, and it turns
/// and scales about that point. *Content coordinates* are the stage's.
class DisplayObject : public Trackable {
 public:
  float x = 0;
  float y = 0;
  float xScale = 1;
  float yScale = 1;
  float rotation = 0;
  float alpha = 1;
  Vec2 anchor{0.5f, 0.5f};
  bool visible = true;
  /// Takes touches and taps even while hidden or fully transparent.
  bool hitWhenUnseen = false;
  std::optional<Mask> mask;

  Vec2 position() const { return {x, y}; }
  void setPosition(Vec2 position);
  void setScale(float scale) { setScale(scale, scale); }
  void setScale(float horizontal, float vertical);
  /// Masks the object, centred on its origin. A picture that cannot be loaded masks nothing.
  void setMask(const Path& file);

  /// Null for the stage and for a removed object.
  Group* parent() const { return pParent; }
  void toFront();
  void toBack();

  /// Takes the object and all inside it off the screen, closes their scopes and drops their
  /// listeners and focus. The memory is freed after the event. Removing twice does nothing.
  void remove();

  /// The box in the object's own coordinates; none for what has no extent, like an empty group.
  virtual std::optional<Rect> box() const = 0;
  /// The size of the box, before scaling.
  Vec2 size() const { return box().value_or(Rect{}).size(); }
  /// The upright box around the object in content coordinates.
  Rect contentBounds() const;

  Transform toParent() const;
  /// The same, for an object whose box is known already.
  Transform toParent(const std::optional<Rect>& ownBox) const;
  Transform toContent() const;
  Vec2 localToContent(Vec2 point) const { return toContent()(point); }
  Vec2 contentToLocal(Vec2 point) const;
  /// Where the anchor point is, in content coordinates.
  Vec2 contentPosition() const;

  /// Whether the object and every group around it are visible and not fully transparent.
  bool shown() const;
  /// Whether a touch on it would reach it: it lies on the stage, and neither it nor any group
  /// around it is hidden, unless that one is `hitWhenUnseen`.
  bool takesInput() const;
  /// Whether a touch on both reaches this one first: it lies above the other, or inside it.
  bool isHitBefore(const DisplayObject& other) const;

  Signal<bool(const Touch&)>& touches() { return pTouches; }
  Signal<bool(const Tap&)>& taps() { return pTaps; }
  Signal<void(const Event&)>& events() { return pEvents; }
  void dispatch(const Event& event) { pEvents.emit(event); }

  /// Runs `action` on every tap on the object, which goes no further.
  Ticket onTap(Scope& scope, Callback action);
  /// Runs `action` on every event of that name.
  Ticket onEvent(Scope& scope, std::string name, std::function<void(const Event&)> action);
  /// Keeps every touch and tap on the object from what lies under it.
  void swallowInput();

  /// Lasts until the object is removed.
  Scope& scope() { return pScope; }
  void cancelTweens() const { gTweens->cancel(*this); }

  /// Draws the object, if it can be seen, in its group's coordinates.
  void draw(Painter& painter) const;

  /// Appends what takes input at a point of the group's coordinates, in the order of delivery:
  /// topmost first, and a group after those inside it. True when anything was hit.
  bool collectHits(Vec2 point, std::vector<Handle<DisplayObject>>& hits);

  /// Silences the scopes of the object and of all inside it.
  virtual void silence() { pScope.silence(); }

 protected:
  virtual void paint(Painter& painter) const = 0;
  /// Whether a point of the object's own coordinates hits it. A group appends its children's hits.
  virtual bool hitTest(Vec2 point, std::vector<Handle<DisplayObject>>& hits);
  /// Whether (`x`, `y`) places the object's anchor point, a share of its box, or its origin.
  virtual bool anchoredByBox() const { return true; }
  /// Marks the object as gone and ends all that it does.
  virtual void retire();

 private:
  friend class Group;

  bool seen() const { return visible && alpha > 0; }

  Group* pParent = nullptr;
  Signal<bool(const Touch&)> pTouches;
  Signal<bool(const Tap&)> pTaps;
  Signal<void(const Event&)> pEvents;
  Scope pScope;
};
