#pragma once

#include "platform/display/image.h"

/// Fades an object from nothing up to `peak` and back, a second each way, for as long as it lives.
void pulse(DisplayObject& object, float peak, Milliseconds delay = 0);

/// Makes a copy of a picture that lies over it into its pulsing glow.
void glow(Image& copy, Milliseconds delay = 0);
