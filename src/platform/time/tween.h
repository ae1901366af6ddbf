#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/geometry.h"
#include "platform/time/clock.h"

class DisplayObject;

/// The shape of a tween: from the share of its time that has passed to the share of the way gone.
using Easing = float (*)(float);

inline float linear(float p) { return p; }
inline float easeOutQuad(float p) { return p * (2 - p); }
inline float easeInOutQuad(float p) { return p < 0.5f ? 2 * p * p : 1 - 2 * (1 - p) * (1 - p); }

/// A number of the tweened object, and the value to bring it to.
struct TweenGoal {
  float* property;
  float value;
};

/// What `Scope::tween` changes, and how. Only the properties given are touched; they start from
/// the values they have when the delay ends, and end exactly on the values given.
struct Tween {
  std::optional<Vec2> position;
  std::optional<float> x;
  std::optional<float> y;
  /// Both scales at once.
  std::optional<float> scale;
  std::optional<float> xScale;
  std::optional<float> yScale;
  std::optional<float> rotation;
  std::optional<float> alpha;
  /// Other numbers of the same object, such as a line's width or a picture's corner offsets.
  std::vector<TweenGoal> also;

  Milliseconds time = 500;
  Milliseconds delay = 0;
  /// Null is an even pace.
  Easing easing = nullptr;
  /// How often it plays, each time from the same start values; may be `kForever`.
  int iterations = 1;
  std::string tag;

  Callback onStart;
  /// Runs between two iterations, at most once in a step.
  Callback onRepeat;
  Callback onComplete;
};

/// The running tweens. A cancelled tween stops where it is and runs no completion.
class Tweens {
 public:
  void step();

  void cancel(const DisplayObject& target);
  void cancelTagged(std::string_view tag);
  void cancelAll();

  int count() const;

 private:
  friend class Scope;
  class Run;

  std::shared_ptr<Job> start(DisplayObject& target, Tween tween);

  std::vector<std::shared_ptr<Run>> pRuns;
};

extern Tweens* gTweens;
