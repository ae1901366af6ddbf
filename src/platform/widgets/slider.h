#pragma once

#include <optional>

#include "platform/display/group.h"
#include "platform/widgets/orientation.h"

struct SliderOptions {
  /// Where its middle lies in its group.
  Vec2 center;
  float length = 200;
  /// The size of the handle, which stays within the length.
  float thickness = 32;
  Orientation orientation = Orientation::Horizontal;
  float value = 50;
  /// Five equal frames in a row: left end, track, filled track, right end and handle. Without it
  /// the slider is drawn plainly.
  std::optional<Path> sheet;
};

/// A handle on a track, for a value from 0 at the left or the bottom to 100. A finger sets whole
/// numbers, anywhere on the track.
class Slider final : public Component {
 public:
  static constexpr float kMost = 100;

  explicit Slider(const SliderOptions& options);

  float value() const { return pValue; }
  /// Keeps it within the range, and reports no change.
  void setValue(float value);
  /// Emitted with the new value whenever a finger changes it.
  Signal<void(float)>& changes() { return pChanges; }

 private:
  void drawPlainly(float thickness);
  void drawFromSheet(const Path& sheet, float thickness);
  void follow(const Touch& touch);

  /// Lies along its own x axis, whichever way the slider does.
  Group& pTrack;
  /// How far the handle's centre can go.
  const float pTravel;
  /// Made as long as the travel, and scaled from its left edge.
  Handle<DisplayObject> pFill;
  Handle<DisplayObject> pHandle;
  float pValue = 0;
  Signal<void(float)> pChanges;
};
