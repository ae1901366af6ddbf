#pragma once

#include <functional>
#include <optional>

#include "platform/display/color.h"

/// A modal panel for one colour: a square of saturation (left to right) and value (bottom to top)
/// beside a bar of hues, with a disc that shows the result. A tap beside the panel closes it. Only
/// one is open at a time.
namespace colorpicker {

/// Gets the colour when the picker closes, also when nothing was changed.
using Closing = std::function<void(Color)>;

void show(Closing closing, Color start = {1, 0, 0, 1});
bool isOpen();
/// Takes the picker away, if it is open, without giving a colour to anyone: what opened it is
/// going.
void dismiss();

/// Where the controls stand for a colour.
struct Controls {
  /// Down the hue bar, from 0 at its top to below 1.
  float hue = 0;
  float saturation = 0;
  float value = 0;
  /// The fully saturated colour of that hue.
  Color hueColor{1, 0, 0};
};
Controls controlsFor(Color colour);
/// The colour of the hue bar at that share of its height; none at its very bottom.
std::optional<Color> hueAt(float share);
/// The colour at a point of the square, each share from 0 to 1 from the left and from the top.
Color colourAt(Color hueColor, float fromLeft, float fromTop, float alpha);

}  // namespace colorpicker
