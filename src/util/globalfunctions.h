#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/display/color.h"
#include "platform/display/geometry.h"
#include "platform/system/path.h"

class DisplayObject;

/// From "#2f8f00", with or without the number sign. Transparent for no text, or any other.
Color hex2rgb(std::optional<std::string_view> text);
/// As in "#FF7F00". Each part is truncated, not rounded.
std::string rgb2hex(Color color);

struct Overlap {
  enum class Axis { X, Y };

  bool overlaps = false;
  /// Along which to part the two, where that can be told.
  std::optional<Axis> axis;

  explicit operator bool() const { return overlaps; }
};

/// Compares the objects' boxes on the screen; touching counts. Nothing overlaps a null object.
Overlap objectsOverlap(const DisplayObject* first, const DisplayObject* second);
/// Whether a point of the screen lies strictly inside the object's box.
bool isPointInside(Vec2 point, const DisplayObject& object);

/// `base` if the table has no such key, else the first free one of base1, base2 and so on.
template <class Table>
std::string getValidKey(const Table& table, const std::string& base) {
  std::string key = base;
  for (int number = 1; table.contains(key); ++number) key = base + std::to_string(number);
  return key;
}

bool copyFile(const Path& source, const Path& target);
bool fileExists(const Path& file);

/// With a dot before every group of three digits, as in 1.234.567.
std::string formatNumber(double number);
