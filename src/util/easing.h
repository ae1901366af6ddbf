#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "platform/time/tween.h"

// The sixteen curves that layouts, books and the editor name. Each gives 0 at 0 and 1 at 1.

float easeIn(float p);
float easeOut(float p);
float easeInOut(float p);
float easeOutIn(float p);
float easeInBack(float p);
float easeOutBack(float p);
float easeInOutBack(float p);
float easeOutInBack(float p);
float easeInElastic(float p);
float easeOutElastic(float p);
float easeInOutElastic(float p);
float easeOutInElastic(float p);
float easeInBounce(float p);
float easeOutBounce(float p);
float easeInOutBounce(float p);
float easeOutInBounce(float p);

namespace easing {

struct NamedCurve {
  std::string_view name;
  Easing curve;
};

std::span<const NamedCurve> all();
/// None for anything but the sixteen.
std::optional<std::string_view> tostring(Easing curve);
/// Null, which a tween takes as an even pace, for any other text.
Easing tofunction(std::string_view name);

}  // namespace easing
