/*
 * Moves a display object's numbers towards their goals, with one Run for each tween.
 * Tweens::step() drives the live runs: each waits out its delay, begins, writes eased values, and
 * then repeats or completes. The target's scope adopts every run, so cancelling that scope stops
 * the motion. Cancelling only marks a run, and the next step erases it.
 */
#include "platform/time/tween.h"

#include "platform/display/displayobject.h"

Tweens* gTweens = nullptr;

class Tweens::Run final : public Job {
 public:
  Run(DisplayObject& target, Tween tween)
      : pTarget(&target), pTween(std::move(tween)), pStart(gClock->now() + pTween.delay) {
    // Without a delay the start values are those at the call; with one, begin() reads them when
    // the delay is over.
    if (pTween.delay <= 0) readStartValues();
  }

  const DisplayObject* target() const { return pTarget; }
  const std::string& tag() const { return pTween.tag; }

  // The motion goes on: a button still springs back while its scene fades out.
  void silence() override { pSilent = true; }

  void step() {
    if (!gClock->reached(pStart)) return;
    if (!pStarted) begin();
    // onStart may have cancelled this run, after which the target must not be touched.
    if (!live()) return;
    if (!gClock->reached(pStart + pTween.time)) return apply();
    // Several iterations fit into one step when they are short.
    do {
      // Counts finished rounds, so iterations of 1 or less complete at the first end.
      if (pTween.iterations != kForever && ++pPlayed >= pTween.iterations) return complete();
      // Moves on by whole rounds, so the overshoot carries over: with a time of 50 and a start at
      // 0, the step at 66.7 sets the start to 50 and shows a third of round two. A time below 1
      // plays one round a step, without which an endless tween of time 0 would loop here forever.
      pStart += pTween.time;
    } while (pTween.time >= 1 && gClock->reached(pStart + pTween.time));
    apply();
    // Called once in a step, even when several rounds ended in it.
    call(pTween.onRepeat);
  }

 private:
  struct Track {
    float* property;
    float from;
    float to;
  };

  void readStartValues() {
    const auto track = [this](float& property, std::optional<float> goal) {
      // A property without a goal gets no track, and so is left for others to change.
      if (goal) pTracks.push_back({&property, property, *goal});
    };
    // A position wins over separate x and y goals, as a scale does over xScale and yScale.
    track(pTarget->x, pTween.position ? pTween.position->x : pTween.x);
    track(pTarget->y, pTween.position ? pTween.position->y : pTween.y);
    track(pTarget->xScale, pTween.scale ? pTween.scale : pTween.xScale);
    track(pTarget->yScale, pTween.scale ? pTween.scale : pTween.yScale);
    track(pTarget->rotation, pTween.rotation);
    track(pTarget->alpha, pTween.alpha);
    for (const TweenGoal& goal : pTween.also) track(*goal.property, goal.value);
  }

  void begin() {
    pStarted = true;
    if (pTween.delay > 0) readStartValues();
    call(pTween.onStart);
  }

  void apply() {
    // A time of 0 counts as fully passed, which avoids dividing by it.
    const double passed = pTween.time > 0 ? (gClock->now() - pStart) / pTween.time : 1;
    const Easing easing = pTween.easing ? pTween.easing : linear;
    // Clamped because reached() forgives rounding, so the share passed can fall just below 0.
    const float share = easing(static_cast<float>(std::clamp(passed, 0.0, 1.0)));
    for (const Track& track : pTracks)
      *track.property = track.from + (track.to - track.from) * share;
  }

  void complete() {
    // Writes the goals themselves, so the end is exact whatever the easing returns.
    for (const Track& track : pTracks) *track.property = track.to;
    // Ended before the callback, so a ticket asked from inside onComplete is no longer active.
    cancel();
    call(pTween.onComplete);
  }

  void call(const Callback& callback) const {
    if (callback && !pSilent) callback();
  }

  /// Valid while the run is live, because the target's scope cancels it on removal.
  DisplayObject* pTarget;
  Tween pTween;
  Milliseconds pStart;
  std::vector<Track> pTracks;
  int pPlayed = 0;
  bool pStarted = false;
  bool pSilent = false;
};

std::shared_ptr<Job> Tweens::start(DisplayObject& target, Tween tween) {
  const auto run = pRuns.emplace_back(std::make_shared<Run>(target, std::move(tween)));
  // If that scope is already closed, this cancels the run before its first step.
  target.scope().adopt(run);
  return run;
}

void Tweens::step() {
  std::erase_if(pRuns, [](const auto& run) { return !run->live(); });
  // By index: completions start further tweens, which wait for the next step.
  for (std::size_t i = 0, count = pRuns.size(); i < count; ++i) {
    // The reference stays good if a callback grows pRuns, since the runs themselves do not move
    // and none is erased during the loop.
    if (Run& run = *pRuns[i]; run.live()) run.step();
  }
}

void Tweens::cancel(const DisplayObject& target) {
  for (const auto& run : pRuns) {
    if (run->target() == &target) run->cancel();
  }
}

void Tweens::cancelTagged(std::string_view tag) {
  for (const auto& run : pRuns) {
    if (run->tag() == tag) run->cancel();
  }
}

void Tweens::cancelAll() {
  for (const auto& run : pRuns) run->cancel();
}

int Tweens::count() const { return static_cast<int>(std::ranges::count_if(pRuns, &Job::live)); }
