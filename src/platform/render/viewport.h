#pragma once

#include "platform/display/geometry.h"

/// The size of the content area for a screen: 1280 units wide on squarish screens and 750 high on
/// wide ones, the other side following the screen's shape. It always lies in landscape.
Vec2 contentSizeFor(int pixelWidth, int pixelHeight);

/// The content area fitted into a window, centred, with black bars for what is left over.
struct Viewport {
  int width = 0;
  int height = 0;
  Vec2 contentSize;

  float pixelsPerUnit() const;
  /// The content area in pixels of the window.
  Rect area() const;
  Transform toPixels() const;
  Vec2 toContent(Vec2 pixel) const;
};
