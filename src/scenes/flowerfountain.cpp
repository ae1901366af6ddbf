/*
 * Keeps a pool of flower pictures that fly up and fall back. The constructor makes the first ones,
 * which stand still until startFlowerBomb sets the frame step going; that step moves them, drops
 * the fallen and refills the pool.
 */
#include "scenes/flowerfountain.h"

#include <fmt/core.h>

#include "platform/display/group.h"
#include "platform/system/random.h"

namespace {

constexpr int kFirstFlowers = 25;
constexpr std::size_t kMostFlowers = 50;
constexpr float kGravity = 0.1f;
constexpr float kThrownFrom = 1010;
constexpr float kFallenAt = 1500;

float upTo(int n) { return static_cast<float>(gRandom->upTo(n)); }

}  // namespace

FlowerFountain::FlowerFountain() {
  for (int i = 0; i < kFirstFlowers; ++i) createFlower();
}

void FlowerFountain::startFlowerBomb() {
  pScope.everyFrame([this] { onEnterFrame(); });
}

void FlowerFountain::createFlower() {
  const Path file = fmt::format("resource/popups/endgame/flor{}.png", gRandom->upTo(5));
  auto& picture =
      pDisplayGroup.add<Image>(file, Vec2{96, 96}, Vec2{upTo(1332), kThrownFrom + upTo(200)});
  picture.setScale(1 - upTo(20) / 100);
  const Vec2 speed{10 - upTo(20), -5 - upTo(10)};
  // The spin takes the sign of the sideways speed, so a flower turns the way it flies.
  pFlowers.push_back({&picture, speed, std::copysign(5 + upTo(10), speed.x)});
}

void FlowerFountain::onEnterFrame() {
  for (auto& [picture, speed, rotationSpeed] : pFlowers) {
    if (picture->y > kFallenAt) picture->remove();
    picture->setPosition(picture->position() + speed);
    picture->rotation += rotationSpeed;
    // Up is negative: a flower thrown at -10 slows by 0.1 a frame and turns after 100 frames.
    speed.y += kGravity;
  }
  std::erase_if(pFlowers, [](const Flower& flower) { return flower.picture->gone(); });
  // At most one flower joins per frame, so going from 25 to 50 takes at least 25 frames.
  if (pFlowers.size() < kMostFlowers) createFlower();
}
