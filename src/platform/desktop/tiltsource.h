#pragma once

#include "platform/display/geometry.h"

struct _SDL_Sensor;  // NOLINT(bugprone-reserved-identifier): the library's own name

/// Feeds the accelerometer: from the machine's own sensor if it has one, else from the arrow keys.
class TiltSource {
 public:
  TiltSource();
  ~TiltSource();
  TiltSource(const TiltSource&) = delete;
  TiltSource& operator=(const TiltSource&) = delete;

  /// Call before every step.
  void update();

 private:
  Vec2 sensorTilt() const;

  _SDL_Sensor* pSensor = nullptr;
  Vec2 pTilt;
};
