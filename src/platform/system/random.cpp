/*
 * Draws repeatable whole numbers and fractions from one 64-bit state that moves on with each draw.
 */
#include "platform/system/random.h"

Random* gRandom = nullptr;

// SplitMix64.
std::uint64_t Random::next() {
  std::uint64_t bits = pState += 0x9e3779b97f4a7c15;
  bits = (bits ^ (bits >> 30)) * 0xbf58476d1ce4e5b9;
  bits = (bits ^ (bits >> 27)) * 0x94d049bb133111eb;
  return bits ^ (bits >> 31);
}

int Random::between(int low, int high) {
  // No draw is made here, so the sequence stays where it was.
  if (high <= low) return low;
  // Widened before subtracting, since the span of two ints can overflow an int.
  const auto count = static_cast<std::uint64_t>(std::int64_t{high} - low + 1);
  return static_cast<int>(low + static_cast<std::int64_t>(next() % count));
}

float Random::fraction() {
  // A float holds 24 bits exactly, so the largest result stays below 1.
  constexpr int kFloatBits = 24;
  return static_cast<float>(next() >> (64 - kFloatBits)) / (1 << kFloatBits);
}
