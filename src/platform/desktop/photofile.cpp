/*
 * Reads photos from the user's folders and adds new ones. Reading goes from a size check through
 * decoding and halving to the turn that the Exif data asks for, so that the turn, which goes pixel
 * by pixel, has fewer of them to move. Adding encodes the picture before it creates any file.
 */
#include "platform/desktop/photofile.h"

#include <fmt/chrono.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr int kLongestSide = 2048;
constexpr std::uintmax_t kLargestFile = 100 << 20;

/// A camera stores a photo as it was held, and notes how in the Exif data: from 1 (upright) to 8.
unsigned orientationOf(std::string_view file) {
  constexpr std::string_view kMarker{"Exif\0\0", 6};
  constexpr unsigned kOrientationTag = 0x0112;
  constexpr std::size_t kEntrySize = 12;
  const std::size_t marker = file.find(kMarker);
  if (!file.starts_with("\xff\xd8") || marker == std::string_view::npos) return 1;

  const std::string_view tiff = file.substr(marker + kMarker.size());
  // Reads a number in the byte order that the header names: "MM" puts the high byte first, else
  // the low one. The bytes 12 01 in a low-first file thus give 0x0112. A number that would reach
  // past the end reads as 0, so a broken table offset finds no entries.
  const auto number = [tiff](std::size_t at, std::size_t bytes) {
    unsigned value = 0;
    for (std::size_t i = 0; i < bytes && at + bytes <= tiff.size(); ++i) {
      const std::size_t next = tiff.starts_with("MM") ? i : bytes - 1 - i;
      value = value << 8 | static_cast<std::uint8_t>(tiff[at + next]);
    }
    return value;
  };
  const std::size_t table = number(4, 4);
  for (unsigned i = 0; i < number(table, 2); ++i) {
    const std::size_t entry = table + 2 + i * kEntrySize;
    // An entry starts with its tag, and its value lies 8 bytes in.
    if (number(entry, 2) == kOrientationTag) return number(entry + 8, 2);
  }
  return 1;
}

Bitmap upright(Bitmap photo, unsigned orientation) {
  if (orientation < 2 || orientation > 8) return photo;
  const bool transposed = orientation >= 5;
  // The flags say from which side the stored photo is read. For 6, reading starts at the bottom
  // left pixel, which lands at the top left: a quarter turn clockwise.
  const bool fromRight = orientation == 2 || orientation == 3 || orientation >= 7;
  const bool fromBottom =
      orientation == 3 || orientation == 4 || orientation == 6 || orientation == 7;
  Bitmap turned = photo;
  if (transposed) std::swap(turned.width, turned.height);
  for (int y = 0; y < photo.height; ++y) {
    for (int x = 0; x < photo.width; ++x) {
      const Color color =
          photo.at(fromRight ? photo.width - 1 - x : x, fromBottom ? photo.height - 1 - y : y);
      transposed ? turned.set(y, x, color) : turned.set(x, y, color);
    }
  }
  return turned;
}

}  // namespace

Bitmap readPhoto(const std::string& file) {
  std::error_code error;
  if (fs::file_size(file, error) > kLargestFile || error) return {};
  std::ostringstream bytes;
  bytes << std::ifstream(file, std::ios::binary).rdbuf();
  // A file that cannot be decoded gives an empty bitmap, which passes through the steps below
  // unchanged. A photo of 5000 by 3000 is halved twice, to 1250 by 750.
  Bitmap photo = Bitmap::decode(bytes.view());
  while (std::max(photo.width, photo.height) > kLongestSide) photo = photo.halved();
  return upright(std::move(photo), orientationOf(bytes.view()));
}

bool addPhoto(const Bitmap& picture, const std::string& folder) {
  const std::string png = picture.encodePng();
  std::error_code error;
  fs::create_directories(folder, error);
  if (png.empty() || error) return false;

  const std::string stem =
      fmt::format("{}/{:%Y-%m-%d %H.%M.%S}", folder, fmt::localtime(std::time(nullptr)));
  for (int copy = 1;; ++copy) {
    const std::string name = copy == 1 ? stem + ".png" : fmt::format("{} ({}).png", stem, copy);
    // The "x" makes opening fail if the file exists, checking and creating in one step, so two
    // threads cannot take the same name. A second picture within one second gets " (2)".
    std::FILE* out = std::fopen(name.c_str(), "wbxe");
    if (!out && errno == EEXIST) continue;
    if (!out) return false;
    const bool written = std::fwrite(png.data(), png.size(), 1, out) == 1;
    // Closing flushes the last bytes, so a full disk may show only here. The file is closed even
    // if the write failed, and then removed.
    if (std::fclose(out) == 0 && written) return true;
    fs::remove(name, error);
    return false;
  }
}
