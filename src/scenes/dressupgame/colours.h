#pragma once

#include <span>

#include "platform/display/color.h"

// How the dress-up rooms turn a slider or a knob into colours.

/// The colour of a slider that runs through `colors` from the first at 0 to the last at 100. The
/// track is cut into steps of a whole share each, so three colours pass the middle one at 50. A
/// single colour is shown all along; none gives white.
Color colorAlong(std::span<const Color> colors, float value);

/// What a brightness slider adds to every channel at a value from 0 to 100: nothing at 0, and the
/// whole range taken away at 100.
float darkening(float minValue, float maxValue, float value);

/// Each channel times the factor. Brightened colours may pass 1, and are handed on as they are.
Color scaled(Color color, float factor);
