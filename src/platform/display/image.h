#pragma once

#include <memory>
#include <string>

#include "platform/display/blend.h"
#include "platform/display/color.h"
#include "platform/display/displayobject.h"
#include "platform/display/filter.h"

/// A picture stretched to a size. One whose file is missing or broken keeps its size and takes
/// input, but shows nothing.
class Image : public DisplayObject {
 public:
  /// How far each corner is pulled from its place. The box stays as it is.
  struct CornerOffsets {
    Vec2 topLeft;
    Vec2 topRight;
    Vec2 bottomRight;
    Vec2 bottomLeft;
  };

  Image(const Path& file, Vec2 size, Vec2 position = {});
  Image(std::shared_ptr<Picture> picture, Vec2 size, Vec2 position = {});
  /// At one unit to the pixel.
  explicit Image(const Path& file);

  float width;
  float height;
  /// Multiplies the picture's colours.
  Color tint = kWhite;
  /// Applied over the tint.
  Filter filter;
  Blend blend = Blend::Normal;
  CornerOffsets corners;

  const std::shared_ptr<Picture>& picture() const { return pPicture; }
  /// The name of the picture's file; empty when it has none.
  std::string fileName() const;

  /// Shows another picture, or a part of it given as shares, at the same size.
  void setPicture(std::shared_ptr<Picture> picture, const Rect& part = {0, 0, 1, 1});
  /// The part of the picture that is shown, in shares.
  const Rect& part() const { return pPart; }

  std::optional<Rect> box() const override { return Rect::around({}, {width, height}); }

 private:
  void paint(Painter& painter) const override;

  std::shared_ptr<Picture> pPicture;
  Rect pPart{0, 0, 1, 1};
};
