/*
 * Computes the easing curves for a progress p from 0 to 1, and finds them by name or by function.
 * Each family has one formula of its own; its mirror is 1 - f(1 - p), and joined builds the
 * two-part curves from that pair. The table kCurves serves all three lookups, so a new curve has
 * to be added there to be found.
 */
#include "util/easing.h"

namespace {

constexpr float kOvershoot = 1.70158f;
constexpr float kElasticPeriod = 0.3f;

/// One curve over the first half of the time and the way, another over the second.
float joined(Easing first, Easing second, float p) {
  // At p = 0.25 the first curve is read at 0.5 and halved; at 0.75 the second is read at 0.5,
  // halved and raised by 0.5. The halves meet at 0.5 because curves end at 1 and start at 0.
  return p < 0.5f ? first(2 * p) / 2 : second(2 * p - 1) / 2 + 0.5f;
}

constexpr easing::NamedCurve kCurves[] = {
    {"easeIn", easeIn},
    {"easeOut", easeOut},
    {"easeInOut", easeInOut},
    {"easeOutIn", easeOutIn},
    {"easeInBack", easeInBack},
    {"easeOutBack", easeOutBack},
    {"easeInOutBack", easeInOutBack},
    {"easeOutInBack", easeOutInBack},
    {"easeInElastic", easeInElastic},
    {"easeOutElastic", easeOutElastic},
    {"easeInOutElastic", easeInOutElastic},
    {"easeOutInElastic", easeOutInElastic},
    {"easeInBounce", easeInBounce},
    {"easeOutBounce", easeOutBounce},
    {"easeInOutBounce", easeInOutBounce},
    {"easeOutInBounce", easeOutInBounce},
};

}  // namespace

float easeIn(float p) { return p * p * p; }
float easeOut(float p) { return 1 - easeIn(1 - p); }
float easeInOut(float p) { return joined(easeIn, easeOut, p); }
float easeOutIn(float p) { return joined(easeOut, easeIn, p); }

// Dips below 0 before it rises: at 0.5 it gives 0.25 * (0.5 - 0.85079), about -0.088. Callers must
// cope with values outside 0 to 1.
float easeInBack(float p) { return p * p * (kOvershoot * (p - 1) + p); }
float easeOutBack(float p) { return 1 - easeInBack(1 - p); }
float easeInOutBack(float p) { return joined(easeInBack, easeOutBack, p); }
float easeOutInBack(float p) { return joined(easeOutBack, easeInBack, p); }

float easeInElastic(float p) { return 1 - easeOutElastic(1 - p); }
float easeOutElastic(float p) {
  // The formula misses the end slightly, giving about 1.0005 at 1, so the ends are returned as
  // they are.
  if (p == 0 || p == 1) return p;
  return 1 - std::exp2(-10 * p) * std::cos(2 * kPi * p / kElasticPeriod);
}
float easeInOutElastic(float p) { return joined(easeInElastic, easeOutElastic, p); }
float easeOutInElastic(float p) { return joined(easeOutElastic, easeInElastic, p); }

float easeInBounce(float p) { return 1 - easeOutBounce(1 - p); }
float easeOutBounce(float p) {
  // A fall and three ever smaller bounces, in a time that runs to 2.75.
  const float t = p * 2.75f;
  // A parabola that is lowest, at peak, when t is peakTime. Neighbouring arcs both give 1 where
  // they meet: at t = 1 the first gives 1 * 1 and the second 0.25 + 0.75.
  const auto arc = [t](float peakTime, float peak) {
    return (t - peakTime) * (t - peakTime) + peak;
  };
  if (t < 1) return arc(0, 0);
  if (t < 2) return arc(1.5f, 0.75f);
  if (t < 2.5f) return arc(2.25f, 0.9375f);
  return arc(2.625f, 0.984375f);
}
float easeInOutBounce(float p) { return joined(easeInBounce, easeOutBounce, p); }
float easeOutInBounce(float p) { return joined(easeOutBounce, easeInBounce, p); }

std::span<const easing::NamedCurve> easing::all() { return kCurves; }

std::optional<std::string_view> easing::tostring(Easing curve) {
  const auto* found = std::ranges::find(kCurves, curve, &NamedCurve::curve);
  return found == std::end(kCurves) ? std::nullopt : std::optional(found->name);
}

Easing easing::tofunction(std::string_view name) {
  // The match is exact, so "easein" is not found.
  const auto* found = std::ranges::find(kCurves, name, &NamedCurve::name);
  return found == std::end(kCurves) ? nullptr : found->curve;
}
