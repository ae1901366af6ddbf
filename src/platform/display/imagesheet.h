#pragma once

#include <memory>
#include <vector>

#include "platform/display/geometry.h"
#include "platform/system/path.h"

class Picture;

/// One picture that holds many frames.
struct ImageSheet {
  struct Frame {
    /// As shares of the picture.
    Rect part;
    /// In units.
    Vec2 size;
  };

  /// The frame data is JSON that gives the pixels to a unit and each frame's place in pixels:
  ///
  ///     {"scale": 2, "frames": [{"x": 0, "y": 0, "width": 600, "height": 880}]}
  ///
  /// When either file is missing or broken there is a trace line, and the sheet has no frames.
  /// A sheet of the resource directory that is still in use is shared, not read again.
  static std::shared_ptr<const ImageSheet> load(const Path& image, const Path& frameData);

  std::shared_ptr<Picture> picture;
  std::vector<Frame> frames;

 private:
  static std::shared_ptr<const ImageSheet> read(const Path& image, const Path& frameData);
};
