#pragma once

#include "core/booksystem/scenegames/framework/mazegame.h"

class AccelerometerHint;
struct Acceleration;

/// A ball rolls through a maze as the device is tilted, out through the exit to a goal.
class MazeWithGravity final : public MazeGame {
 public:
  MazeWithGravity();

 private:
  void buildGame(const XmlNode& item) override;
  void onStart() override;
  void dealRound(const XmlNode& puzzle) override;
  void onDestroy() override;

  void onAccelerometer(const Acceleration& reading);
  void onEndGame();

  Handle<AccelerometerHint> pAccelerometerInstructions;
  /// How much the device has been moved, until the hint has gone for good.
  std::optional<float> pDelta = 0;
  Handle<DisplayObject> pCharacter;
};
