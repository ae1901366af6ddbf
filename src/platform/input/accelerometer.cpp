/*
 * Keeps the latest tilt and, when a reading is due, emits it with its change since the reading
 * before.
 */
#include "platform/input/accelerometer.h"

#include <cmath>

Accelerometer* gAccelerometer = nullptr;

void Accelerometer::setTilt(float right, float down) {
  pNext.yGravity = -std::clamp(right, -1.f, 1.f);
  pNext.xGravity = -std::clamp(down, -1.f, 1.f);
  // What is left of a length of 1: a right edge dipping 0.6 gives -0.8. Never the root of a
  // negative number.
  pNext.zGravity = -std::sqrt(std::max(1 - right * right - down * down, 0.f));
}

void Accelerometer::setRate(float perSecond) {
  pInterval = 1000.0 / std::clamp<float>(perSecond, 1, kStepsPerSecond);
}

void Accelerometer::step() {
  if (!gClock->reached(pDue)) return;
  // Up to one step of lateness is carried over, so the rate holds on average; after a longer gap
  // the missed readings are not made up.
  pDue = std::max(pDue, gClock->now() - kStepTime) + pInterval;
  pNext.xInstant = pNext.xGravity - pLast.xGravity;
  pNext.yInstant = pNext.yGravity - pLast.yGravity;
  pNext.zInstant = pNext.zGravity - pLast.zGravity;
  pLast = pNext;
  pReadings.emit(pLast);
}
