#pragma once

#include <map>

#include "platform/display/displayobject.h"

/// Moves an object with one finger. With more, which takes multi-touch input, it also scales and
/// turns it about their centre, so that it stays under them.
class PinchGesture final {
 public:
  /// The object's scale is kept between the two limits, so that it cannot be pinched out of reach.
  PinchGesture(DisplayObject& object, float minScale, float maxScale)
      : pObject(object), pMinScale(minScale), pMaxScale(maxScale) {}

  /// To be told every touch on the object. True when it belongs to the gesture.
  bool follow(const Touch& touch);

 private:
  /// Where each finger is, in the coordinates of the object's group.
  using Fingers = std::map<int, Vec2>;

  void carry(const Fingers& from, const Fingers& to);

  Handle<DisplayObject> pObject;
  float pMinScale;
  float pMaxScale;
  Fingers pFingers;
};
