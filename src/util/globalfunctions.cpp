/*
 * Small independent helpers: colours to and from text, box tests on display objects, file copying
 * and checks, and number formatting. They keep no state, but the file helpers go through gFiles,
 * which must be set first.
 */
#include "util/globalfunctions.h"

#include "platform/display/displayobject.h"
#include "platform/system/files.h"
#include "platform/system/trace.h"
#include "util/xmlnode.h"

Color hex2rgb(std::optional<std::string_view> text) {
  return toColor(text.value_or("")).value_or(kTransparent);
}

std::string rgb2hex(Color color) {
  // The nudge keeps a colour that came from hex2rgb from being truncated to the value below.
  const auto part = [](float share) {
    // A share of 0.5 gives 127.501 and so 7F. The clamp keeps each part to two digits.
    return static_cast<int>(std::clamp(share, 0.f, 1.f) * 255 + 0.001f);
  };
  return fmt::format("#{:02X}{:02X}{:02X}", part(color.r), part(color.g), part(color.b));
}

Overlap objectsOverlap(const DisplayObject* first, const DisplayObject* second) {
  if (!first || !second) return {};
  const Rect a = first->contentBounds();
  const Rect b = second->contentBounds();
  Overlap overlap{a.overlaps(b)};
  // An equal left or top edge settles the axis before the overlap is considered, so an axis can be
  // set for boxes that lie apart.
  if (a.left == b.left) {
    overlap.axis = Overlap::Axis::Y;
  } else if (a.top == b.top) {
    overlap.axis = Overlap::Axis::X;
  } else if (overlap && a.top < b.top) {
    const float across = a.left < b.left ? a.right - b.left : b.right - a.left;
    // Picks the axis with the smaller shared length: 6 across and 2 down gives Y.
    overlap.axis = across > a.bottom - b.top ? Overlap::Axis::Y : Overlap::Axis::X;
  }
  return overlap;
}

bool isPointInside(Vec2 point, const DisplayObject& object) {
  const Rect box = object.contentBounds();
  return point.x > box.left && point.x < box.right && point.y > box.top && point.y < box.bottom;
}

bool copyFile(const Path& source, const Path& target) {
  if (!gFiles->exists(source)) return false;
  if (!gFiles->canWriteInto(target.folder())) {
    trace("writeFileName open error!");
    return false;
  }
  // The source is read whole before the target is written, so a failed read never reaches the
  // write.
  const auto bytes = gFiles->read(source);
  if (!bytes) {
    trace("read error!");
    return false;
  }
  const Outcome written = gFiles->write(target, *bytes);
  if (!written) trace("write error! {}", *written.error);
  return static_cast<bool>(written);
}

bool fileExists(const Path& file) {
  if (file.name.empty()) trace("fileName is missing");
  return gFiles->exists(file);
}

std::string formatNumber(double number) {
  std::string text = fmt::format("{:.14g}", number);
  const std::size_t firstDigit = text.starts_with('-') ? 1 : 0;
  // Finds the end of the leading digits, which is the end of the text for a whole number. Dots are
  // then put in from the right, so earlier positions stay valid: 1234567 gets them at 4 and 1. The
  // strict comparison keeps 123456 from starting with a dot.
  std::size_t at = std::min(text.find_first_not_of("0123456789", firstDigit), text.size());
  while (at > firstDigit + 3) text.insert(at -= 3, ".");
  return text;
}
