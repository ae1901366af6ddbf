#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/time/signal.h"

using Milliseconds = double;
using Callback = std::function<void()>;

inline constexpr int kStepsPerSecond = 30;
inline constexpr Milliseconds kStepTime = 1000.0 / kStepsPerSecond;

/// A count of repetitions that never runs out.
inline constexpr int kForever = -1;

/// The app's time. It moves only in whole steps, so a run does not depend on the machine's speed.
/// Timers and frame listeners are started through a `Scope`.
class Clock {
 public:
  /// Time since launch.
  Milliseconds now() const { return static_cast<double>(pSteps) * 1000 / kStepsPerSecond; }

  /// Whether `moment` has come, forgiving the rounding of steps that last a third of 100 ms.
  bool reached(Milliseconds moment) const { return now() >= moment - 1e-4; }

  void advance() { ++pSteps; }

  /// Fires the timers that are due, earliest first. A timer fires at most once in a step, and
  /// never in the step that made it.
  void fireTimers();

  /// Emitted once in every step, after the timers and tweens.
  Signal<void()>& frames() { return pFrames; }

  int timerCount() const;

 private:
  friend class Scope;
  struct Timer;

  std::shared_ptr<Job> addTimer(Milliseconds period, int times, Callback callback);

  std::int64_t pSteps = 0;
  std::vector<std::shared_ptr<Timer>> pTimers;
  Signal<void()> pFrames;
};

extern Clock* gClock;
