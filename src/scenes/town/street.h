#pragma once

#include <vector>

#include "core/booksystem/scenelayer.h"

/// The part of the town that scrolls: its clouds, and its doors, which open when they are near.
class Street final {
 public:
  /// Brings to life a layer that must outlive it.
  explicit Street(SceneLayer& scenario);

  void scrollTo(float scroll);
  /// Once a frame: drifts the clouds, and shows and marks the door within reach.
  void step();

 private:
  void addDoors();
  void driftClouds();
  void showNearDoors();

  SceneLayer& pScenario;
  const float pStartX;
  float pScroll = 0;
  Group& pMarker;
  /// The whole bus is its door, so it never hides.
  Group& pBus;
  std::vector<Group*> pDoors;
  std::vector<Group*> pClouds;
};
