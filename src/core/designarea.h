#pragma once

#include "platform/display/geometry.h"

/// Every screen is laid out in an area of this size, centred on the content area. Squarish screens
/// crop its sides and wide ones its top and bottom; still wider ones get black side bars.
inline constexpr Vec2 kDesignSize{1332, 960};
inline constexpr Vec2 kDesignCenter = kDesignSize / 2;

/// The width of each side bar; 0 on most screens.
extern float gWideScreenCorrection;

/// Where the design area's top left corner lies, in content coordinates.
Vec2 designOrigin();

/// The part of the screen between the side bars, which corner widgets are measured from:
/// in content coordinates, and in those of the design area.
Rect visibleArea();
Rect visibleDesignArea();

/// Sets `gWideScreenCorrection`, and covers what lies beside the design area, above all scenes.
void drawSideBars();
