#pragma once

#include <vector>

#include "platform/display/component.h"
#include "platform/display/image.h"

/// Flowers that are thrown up from below the screen, spin, and fall back.
class FlowerFountain final : public Component {
 public:
  FlowerFountain();

  void startFlowerBomb();

 private:
  /// Speeds are per frame.
  struct Flower {
    Image* picture;
    Vec2 speed;
    float rotationSpeed;
  };

  void createFlower();
  void onEnterFrame();

  std::vector<Flower> pFlowers;
};
