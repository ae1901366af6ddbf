#pragma once

#include "platform/time/clock.h"

/// In g, along the axes of the device held upright. It is used in landscape, so dipping the
/// screen's right edge makes y negative, and dipping its bottom edge makes x negative.
struct Acceleration {
  float xGravity = 0;
  float yGravity = 0;
  float zGravity = -1;
  /// How much gravity changed since the reading before.
  float xInstant = 0;
  float yInstant = 0;
  float zInstant = 0;
};

/// Reports how the device is tilted, at a steady rate.
class Accelerometer {
 public:
  /// From the window or a test: how far the right and the bottom edge dip, each from -1 to 1.
  void setTilt(float right, float down);

  /// Readings a second, at most one in a step, which is also the rate at first.
  void setRate(float perSecond);
  Signal<void(const Acceleration&)>& readings() { return pReadings; }

  void step();

 private:
  Acceleration pNext;
  Acceleration pLast;
  Milliseconds pInterval = kStepTime;
  Milliseconds pDue = 0;
  Signal<void(const Acceleration&)> pReadings;
};

extern Accelerometer* gAccelerometer;
