#pragma once

#include <cstdint>

/// The one source of chance. A seed gives the same numbers with every compiler and library.
class Random {
 public:
  explicit Random(std::uint64_t seed = 0) : pState(seed) {}

  void seed(std::uint64_t seed) { pState = seed; }

  /// A whole number from `low` to `high`, both included; `low` when `high` is below it.
  int between(int low, int high);
  /// A whole number from 1 to `n`.
  int upTo(int n) { return between(1, n); }
  /// A number from 0 up to, but not including, 1.
  float fraction();

  /// One element of a list that is not empty.
  template <class List>
  decltype(auto) pick(List&& list) {
    return list[between(0, static_cast<int>(list.size()) - 1)];
  }

 private:
  std::uint64_t next();

  std::uint64_t pState;
};

extern Random* gRandom;
