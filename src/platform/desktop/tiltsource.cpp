#include "platform/desktop/tiltsource.h"

#include <SDL.h>

#include "platform/input/accelerometer.h"

namespace {

/// How far a held arrow key tilts, in g.
constexpr float kKeyTilt = 0.7f;
/// The share of the way to the new tilt gone in a step: keys tilt like a hand, and shakes are
/// evened.
constexpr float kResponse = 0.35f;

Vec2 keyTilt() {
  const Uint8* down = SDL_GetKeyboardState(nullptr);
  return Vec2{static_cast<float>(down[SDL_SCANCODE_RIGHT] - down[SDL_SCANCODE_LEFT]),
              static_cast<float>(down[SDL_SCANCODE_DOWN] - down[SDL_SCANCODE_UP])} *
         kKeyTilt;
}

}  // namespace

TiltSource::TiltSource() {
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return;
  for (int i = 0; i < SDL_NumSensors() && !pSensor; ++i) {
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) pSensor = SDL_SensorOpen(i);
  }
}

TiltSource::~TiltSource() {
  if (pSensor) SDL_SensorClose(pSensor);
}

// The sensor measures the push that holds the device up, with x to the right and y upwards.
Vec2 TiltSource::sensorTilt() const {
  float push[2] = {};
  SDL_SensorGetData(pSensor, push, 2);
  return Vec2{-push[0], push[1]} / SDL_STANDARD_GRAVITY;
}

void TiltSource::update() {
  const Vec2 wanted = pSensor ? sensorTilt() : keyTilt();
  pTilt = distance(pTilt, wanted) < 0.01f ? wanted : mix(pTilt, wanted, kResponse);
  gAccelerometer->setTilt(pTilt.x, pTilt.y);
}
