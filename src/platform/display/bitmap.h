#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/color.h"
#include "platform/system/files.h"

struct SDL_Surface;

/// Gives large blocks straight from the system and back to it, so that a picture's pixels, which
/// live only until they are handed to the graphics driver, leave no gaps in the heap that the
/// driver's own allocations of other sizes cannot fill.
template <class T>
struct PixelAllocator {
  using value_type = T;

  PixelAllocator() = default;
  template <class U>
  explicit PixelAllocator(const PixelAllocator<U>& /*other*/) {}

  T* allocate(std::size_t count);
  void deallocate(T* block, std::size_t count);

  template <class U>
  bool operator==(const PixelAllocator<U>& /*other*/) const {
    return true;
  }
};

using PixelBytes = std::vector<std::uint8_t, PixelAllocator<std::uint8_t>>;

/// Pixels in memory: rows from the top, four bytes to the pixel (red, green, blue, opacity), the
/// colours multiplied by the opacity.
struct Bitmap {
  /// A file that claims more is taken to be broken.
  static constexpr unsigned kLongestSide = 16384;

  int width = 0;
  int height = 0;
  PixelBytes bytes;

  static Bitmap filled(int width, int height, Color color);
  /// From the bytes of a PNG or JPEG file; empty when they are broken.
  static Bitmap decode(std::string_view file);
  static Bitmap fromSurface(SDL_Surface& surface);

  bool empty() const { return bytes.empty(); }
  bool opaque() const;

  /// A part of the pixels, from its top left corner. Whatever of it lies outside is transparent.
  Bitmap cropped(int left, int top, int partWidth, int partHeight) const;

  /// Half as wide and half as high, rounded up, each pixel the mean of the four it stands for.
  Bitmap halved() const;
  /// At most as large each way, each pixel the mean of the area of pixels it stands for. Never
  /// larger than the pixels themselves.
  Bitmap reduced(int newWidth, int newHeight) const;

  /// The nearest pixel, its colour not multiplied by its opacity.
  Color at(int x, int y) const;
  void set(int x, int y, Color color);

  /// The bytes of a file; empty when it cannot be made. A JPEG shows white where nothing is.
  std::string encodePng() const;
  std::string encodeJpeg() const;
  /// Writes a JPEG when the name ends in ".jpg" or ".jpeg", else a PNG.
  [[nodiscard]] Outcome save(const Path& path) const;
};
