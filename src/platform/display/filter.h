#pragma once

/// Changes a picture's colours after its tint: first the hue turns, then the brightness is added.
struct Filter {
  /// Added to every channel, from -1 (black) to 1 (white); 0 leaves the colours as they are.
  float brightness = 0;
  /// Turns every colour about the grey axis by so many degrees, keeping its lightness.
  float hue = 0;

  bool none() const { return brightness == 0 && hue == 0; }
  bool operator==(const Filter&) const = default;
};
