/*
 * Keeps the timers and, when asked in a step, fires those whose time has come. The due ones are
 * gathered into a list of their own before any callback runs, so callbacks may add or cancel
 * timers.
 */
#include "platform/time/clock.h"

Clock* gClock = nullptr;

struct Clock::Timer final : Job {
  Milliseconds period = 0;
  Milliseconds due = 0;
  std::int64_t madeInStep = 0;
  int timesLeft = 0;
  Callback callback;
};

std::shared_ptr<Job> Clock::addTimer(Milliseconds period, int times, Callback callback) {
  auto timer = std::make_shared<Timer>();
  timer->period = period;
  timer->due = now() + period;
  timer->madeInStep = pSteps;
  timer->timesLeft = times;
  timer->callback = std::move(callback);
  // Zero times never fires, while a negative count such as kForever never runs out.
  if (times == 0) timer->cancel();
  return pTimers.emplace_back(std::move(timer));
}

void Clock::fireTimers() {
  std::erase_if(pTimers, [](const auto& timer) { return !timer->live(); });
  std::vector<std::shared_ptr<Timer>> due;
  for (const auto& timer : pTimers) {
    if (timer->madeInStep < pSteps && reached(timer->due)) due.push_back(timer);
  }
  std::ranges::stable_sort(due, {}, &Timer::due);
  for (const auto& timer : due) {
    if (!timer->live()) continue;
    // Counted from the due time, not from now, so lateness does not add up: a 50 ms timer made at
    // 0 fires at about 66.7, 100 and 166.7.
    timer->due += timer->period;
    if (timer->timesLeft > 0 && --timer->timesLeft == 0) timer->cancel();
    timer->callback();
  }
}

int Clock::timerCount() const {
  return static_cast<int>(std::ranges::count_if(pTimers, &Job::live));
}
