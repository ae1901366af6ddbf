#include "platform/display/bitmap.h"

#include <SDL_image.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
// After <cstdio>, which it needs.
#include <jpeglib.h>
#include <sys/mman.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kJpegQuality = 92;

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

std::uint8_t toByte(float share) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(share, 0.f, 1.f) * 255));
}

/// Below this, a block comes from the heap as any other.
constexpr std::size_t kLargeBlock = 256 << 10;

}  // namespace

template <class T>
T* PixelAllocator<T>::allocate(std::size_t count) {
  const std::size_t size = count * sizeof(T);
  if (size < kLargeBlock) return std::allocator<T>().allocate(count);
  void* block = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) throw std::bad_alloc();
  // Pixels are written once from end to end, and each fresh small page costs a fault: in huge
  // pages the editor's screens opened a fifth sooner.
  ::madvise(block, size, MADV_HUGEPAGE);
  return static_cast<T*>(block);
}

template <class T>
void PixelAllocator<T>::deallocate(T* block, std::size_t count) {
  const std::size_t size = count * sizeof(T);
  if (size < kLargeBlock) return std::allocator<T>().deallocate(block, count);
  ::munmap(block, size);
}

template struct PixelAllocator<std::uint8_t>;

namespace {

Bitmap blank(int width, int height) {
  Bitmap bitmap{width, height, {}};
  const std::size_t size = std::size_t{4} * width * height;
  bitmap.bytes.reserve(size);
  // Only a hint: in small pages, the first touch of a large picture's memory is slow.
  constexpr std::size_t kHugePage = 2 << 20;
  void* start = bitmap.bytes.data();
  std::size_t room = size;
  if (std::align(kHugePage, kHugePage, start, room)) {
    ::madvise(start, room - room % kHugePage, MADV_HUGEPAGE);
  }
  bitmap.bytes.resize(size);
  return bitmap;
}

void multiplyByOpacity(PixelBytes& bytes) {
  for (std::uint8_t *pixel = bytes.data(), *end = pixel + bytes.size(); pixel < end; pixel += 4) {
    const unsigned opacity = pixel[3];
    if (opacity == 255) continue;
    if (opacity == 0) {
      std::memset(pixel, 0, 4);
      continue;
    }
    for (int i = 0; i < 3; ++i) pixel[i] = (pixel[i] * opacity + 127) / 255;
  }
}

// Not through SDL, whose surface would be a second copy: for a sprite sheet, getting that much
// fresh memory takes as long as the decoding does.
Bitmap decodePng(std::string_view file) {
  png_image image{.version = PNG_IMAGE_VERSION};
  const std::unique_ptr<png_image, decltype(&png_image_free)> freed(&image, png_image_free);
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return {};
  if (std::max(image.width, image.height) > Bitmap::kLongestSide) return {};
  image.format = PNG_FORMAT_RGBA;
  image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  Bitmap bitmap = blank(static_cast<int>(image.width), static_cast<int>(image.height));
  if (!png_image_finish_read(&image, nullptr, bitmap.bytes.data(), 0, nullptr)) return {};
  multiplyByOpacity(bitmap.bytes);
  return bitmap;
}

/// A broken file leaves the decoder by a jump, which passes no destructor: nothing between the
/// jump and its target owns anything.
struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf leave;
};

[[noreturn]] void leaveJpeg(j_common_ptr decoder) {
  std::longjmp(reinterpret_cast<JpegErrors*>(decoder->err)->leave, 1);
}

bool readJpeg(jpeg_decompress_struct& decoder, std::string_view file, Bitmap& bitmap) {
  jpeg_mem_src(&decoder, reinterpret_cast<const unsigned char*>(file.data()), file.size());
  if (jpeg_read_header(&decoder, TRUE) != JPEG_HEADER_OK) return false;
  if (std::max(decoder.image_width, decoder.image_height) > Bitmap::kLongestSide) return false;
  decoder.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&decoder);
  bitmap = blank(static_cast<int>(decoder.output_width), static_cast<int>(decoder.output_height));
  while (decoder.output_scanline < decoder.output_height) {
    JSAMPROW row = bitmap.bytes.data() + std::size_t{4} * bitmap.width * decoder.output_scanline;
    jpeg_read_scanlines(&decoder, &row, 1);
  }
  jpeg_finish_decompress(&decoder);
  return true;
}

// Straight into the pixels, as for a PNG. A JPEG is opaque, so nothing is to be multiplied.
Bitmap decodeJpeg(std::string_view file) {
  jpeg_decompress_struct decoder{};
  JpegErrors errors{};
  decoder.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = leaveJpeg;
  errors.manager.output_message = [](j_common_ptr) {};
  jpeg_create_decompress(&decoder);
  Bitmap bitmap;
  bool read = false;
  // The bitmap outlives the jump, and is dropped if the file broke off.
  if (setjmp(errors.leave) == 0) read = readJpeg(decoder, file, bitmap);
  jpeg_destroy_decompress(&decoder);
  return read ? std::move(bitmap) : Bitmap{};
}

/// Hands the pixels to one of SDL's savers and collects the file that it writes.
template <class Saver>
std::string encode(Bitmap bitmap, Saver saver) {
  const Surface surface(
      SDL_CreateRGBSurfaceWithFormatFrom(bitmap.bytes.data(), bitmap.width, bitmap.height, 32,
                                         bitmap.width * 4, SDL_PIXELFORMAT_RGBA32),
      SDL_FreeSurface);
  if (bitmap.empty() || !surface) return {};
  constexpr std::size_t kRoomForHeaders = 4096;
  std::string file(bitmap.bytes.size() * 2 + kRoomForHeaders, '\0');
  SDL_RWops* stream = SDL_RWFromMem(file.data(), static_cast<int>(file.size()));
  file.resize(saver(surface.get(), stream) == 0 ? SDL_RWtell(stream) : 0);
  SDL_RWclose(stream);
  return file;
}

}  // namespace

Bitmap Bitmap::filled(int width, int height, Color color) {
  Bitmap bitmap = blank(width, height);
  if (bitmap.empty()) return bitmap;
  bitmap.set(0, 0, color);
  for (std::size_t i = 4; i < bitmap.bytes.size(); ++i) bitmap.bytes[i] = bitmap.bytes[i - 4];
  return bitmap;
}

Bitmap Bitmap::cropped(int left, int top, int partWidth, int partHeight) const {
  if (partWidth <= 0 || partHeight <= 0) return {};
  Bitmap part = blank(partWidth, partHeight);
  const int firstColumn = std::clamp(left, 0, width);
  const int lastColumn = std::clamp(left + partWidth, 0, width);
  if (firstColumn >= lastColumn) return part;
  const auto rowBytes = static_cast<std::size_t>(lastColumn - firstColumn) * 4;
  for (int row = std::max(top, 0); row < std::min(top + partHeight, height); ++row) {
    const auto from = (static_cast<std::size_t>(row) * width + firstColumn) * 4;
    const auto to = (static_cast<std::size_t>(row - top) * partWidth + (firstColumn - left)) * 4;
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(from), rowBytes,
                part.bytes.begin() + static_cast<std::ptrdiff_t>(to));
  }
  return part;
}

Bitmap Bitmap::decode(std::string_view file) {
  if (file.starts_with("\x89PNG")) return decodePng(file);
  if (file.starts_with("\xff\xd8")) return decodeJpeg(file);
  SDL_RWops* stream = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
  const Surface surface(stream ? IMG_Load_RW(stream, 1) : nullptr, SDL_FreeSurface);
  return surface ? fromSurface(*surface) : Bitmap{};
}

Bitmap Bitmap::fromSurface(SDL_Surface& surface) {
  if (surface.format->palette) {
    const Surface rgba(SDL_ConvertSurfaceFormat(&surface, SDL_PIXELFORMAT_RGBA32, 0),
                       SDL_FreeSurface);
    return rgba ? fromSurface(*rgba) : Bitmap{};
  }
  Bitmap bitmap = blank(surface.w, surface.h);
  SDL_ConvertPixels(surface.w, surface.h, surface.format->format, surface.pixels, surface.pitch,
                    SDL_PIXELFORMAT_RGBA32, bitmap.bytes.data(), surface.w * 4);
  multiplyByOpacity(bitmap.bytes);
  return bitmap;
}

bool Bitmap::opaque() const {
  for (std::size_t i = 3; i < bytes.size(); i += 4) {
    if (bytes[i] != 255) return false;
  }
  return true;
}

Bitmap Bitmap::halved() const {
  if (empty()) return {};
  Bitmap half = blank((width + 1) / 2, (height + 1) / 2);
  const std::size_t stride = std::size_t{4} * width;
  const int pairs = width / 2;
  for (int y = 0; y < half.height; ++y) {
    const std::uint8_t* top = bytes.data() + stride * (2 * y);
    // An odd last row stands for itself twice, as an odd last column does.
    const std::uint8_t* bottom = 2 * y + 1 < height ? top + stride : top;
    std::uint8_t* out = half.bytes.data() + std::size_t{4} * half.width * y;
    for (int x = 0; x < pairs; ++x, top += 8, bottom += 8, out += 4) {
      for (int channel = 0; channel < 4; ++channel) {
        const unsigned sum =
            top[channel] + top[channel + 4] + bottom[channel] + bottom[channel + 4];
        out[channel] = static_cast<std::uint8_t>((sum + 2) / 4);
      }
    }
    if (width % 2 != 0) {
      for (int channel = 0; channel < 4; ++channel) {
        const unsigned sum = 2u * top[channel] + 2u * bottom[channel];
        out[channel] = static_cast<std::uint8_t>((sum + 2) / 4);
      }
    }
  }
  return half;
}

namespace {

/// For each pixel of a reduced row or column, the pixels it stands for: the first of them, how
/// many, and what each gives to it, in 1/256, summing to 256 so that a plain colour stays as it
/// was.
struct Taps {
  std::vector<int> first;
  std::vector<int> count;
  std::vector<int> offset;
  std::vector<std::uint16_t> weights;
  /// The most pixels that one stands for.
  int most = 0;
  /// The same `most` weights for each, the last of them nothing where it stands for fewer, and
  /// the first moved back where that would reach past the end.
  void evenOut(int from);
};

void Taps::evenOut(int from) {
  most = *std::ranges::max_element(count);
  std::vector<std::uint16_t> even;
  for (std::size_t i = 0; i < first.size(); ++i) {
    const int back = std::max(0, first[i] + most - from);
    first[i] -= back;
    even.insert(even.end(), static_cast<std::size_t>(back), 0);
    const auto own = weights.begin() + offset[i];
    even.insert(even.end(), own, own + count[i]);
    even.insert(even.end(), static_cast<std::size_t>(most - count[i] - back), 0);
  }
  weights = std::move(even);
}

/// One pixel from `count` of a mixed row, each four channels in 1/256, by their weights.
void mixPixel(const std::uint16_t* pixel, const std::uint16_t* weights, int count,
              std::uint8_t* out) {
#ifdef __SSE2__
  // Each channel times its weight, in two halves of 16 bits put together again.
  __m128i sum = _mm_set1_epi32(1 << 15);
  for (int k = 0; k < count; ++k, pixel += 4) {
    const __m128i channels = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixel));
    const __m128i weight = _mm_set1_epi16(static_cast<std::int16_t>(weights[k]));
    const __m128i low = _mm_mullo_epi16(channels, weight);
    const __m128i high = _mm_mulhi_epu16(channels, weight);
    sum = _mm_add_epi32(sum, _mm_unpacklo_epi16(low, high));
  }
  const __m128i bytes = _mm_srli_epi32(sum, 16);
  const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(bytes, bytes), bytes);
  const int four = _mm_cvtsi128_si32(packed);
  std::memcpy(out, &four, 4);
#else
  std::uint32_t sum[4] = {1u << 15, 1u << 15, 1u << 15, 1u << 15};
  for (int k = 0; k < count; ++k, pixel += 4) {
    for (int c = 0; c < 4; ++c) sum[c] += std::uint32_t{weights[k]} * pixel[c];
  }
  for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint8_t>(sum[c] >> 16);
#endif
}

Taps tapsOver(int from, int to) {
  Taps taps;
  const double step = static_cast<double>(from) / to;
  for (int i = 0; i < to; ++i) {
    const double start = i * step;
    const double end = std::min((i + 1) * step, static_cast<double>(from));
    const auto first = static_cast<int>(start);
    taps.first.push_back(first);
    taps.offset.push_back(static_cast<int>(taps.weights.size()));
    const std::size_t own = taps.weights.size();
    int given = 0;
    for (int pixel = first; pixel < end; ++pixel) {
      const double covered = std::min<double>(pixel + 1, end) - std::max<double>(pixel, start);
      const auto weight = static_cast<int>(std::lround(covered / step * 256));
      taps.weights.push_back(static_cast<std::uint16_t>(weight));
      given += weight;
    }
    taps.count.push_back(static_cast<int>(taps.weights.size() - own));
    // What rounding left over goes to the largest share.
    const auto largest = std::max_element(taps.weights.begin() + static_cast<std::ptrdiff_t>(own),
                                          taps.weights.end());
    *largest = static_cast<std::uint16_t>(*largest + 256 - given);
  }
  return taps;
}

}  // namespace

// Each row of the result first mixes the rows it stands for, at full length, then reduces that
// along its length: both passes run over plain rows of numbers.
Bitmap Bitmap::reduced(int newWidth, int newHeight) const {
  newWidth = std::clamp(newWidth, 1, std::max(width, 1));
  newHeight = std::clamp(newHeight, 1, std::max(height, 1));
  if (empty() || (newWidth == width && newHeight == height)) return cropped(0, 0, width, height);
  Taps across = tapsOver(width, newWidth);
  across.evenOut(width);
  const Taps down = tapsOver(height, newHeight);
  Bitmap result = blank(newWidth, newHeight);
  const std::size_t sourceRow = std::size_t{4} * width;
  std::vector<std::uint16_t> mixed(sourceRow);
  for (int y = 0; y < newHeight; ++y) {
    const std::uint16_t* weights = &down.weights[static_cast<std::size_t>(down.offset[y])];
    const std::uint8_t* row = bytes.data() + sourceRow * static_cast<std::size_t>(down.first[y]);
    for (std::size_t i = 0; i < sourceRow; ++i) {
      mixed[i] = static_cast<std::uint16_t>(weights[0] * row[i]);
    }
    for (int r = 1; r < down.count[y]; ++r) {
      row += sourceRow;
      const std::uint16_t weight = weights[r];
      for (std::size_t i = 0; i < sourceRow; ++i) {
        mixed[i] = static_cast<std::uint16_t>(mixed[i] + weight * row[i]);
      }
    }
    std::uint8_t* out = result.bytes.data() + std::size_t{4} * newWidth * y;
    const std::uint16_t* taps = across.weights.data();
    for (int x = 0; x < newWidth; ++x, out += 4, taps += across.most) {
      mixPixel(&mixed[std::size_t{4} * across.first[x]], taps, across.most, out);
    }
  }
  return result;
}

Color Bitmap::at(int x, int y) const {
  if (empty()) return kTransparent;
  const auto* pixel =
      &bytes[4 * (std::clamp(y, 0, height - 1) * width + std::clamp(x, 0, width - 1))];
  const float opacity = pixel[3];
  if (opacity == 0) return kTransparent;
  return {pixel[0] / opacity, pixel[1] / opacity, pixel[2] / opacity, opacity / 255};
}

void Bitmap::set(int x, int y, Color color) {
  auto* pixel = &bytes.at(4 * (y * width + x));
  pixel[0] = toByte(color.r * color.a);
  pixel[1] = toByte(color.g * color.a);
  pixel[2] = toByte(color.b * color.a);
  pixel[3] = toByte(color.a);
}

std::string Bitmap::encodePng() const {
  Bitmap plain = *this;
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    const unsigned opacity = bytes[i + 3];
    if (opacity == 0 || opacity == 255) continue;
    for (std::size_t j = i; j < i + 3; ++j)
      plain.bytes[j] = std::min(255u, bytes[j] * 255 / opacity);
  }
  return encode(std::move(plain), [](SDL_Surface* surface, SDL_RWops* stream) {
    return IMG_SavePNG_RW(surface, stream, 0);
  });
}

std::string Bitmap::encodeJpeg() const {
  Bitmap onWhite = *this;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    onWhite.bytes[i] = std::min(255, bytes[i] + 255 - bytes[i | 3]);
  }
  return encode(std::move(onWhite), [](SDL_Surface* surface, SDL_RWops* stream) {
    return IMG_SaveJPG_RW(surface, stream, 0, kJpegQuality);
  });
}

Outcome Bitmap::save(const Path& path) const {
  const bool jpeg = path.name.ends_with(".jpg") || path.name.ends_with(".jpeg");
  const std::string file = jpeg ? encodeJpeg() : encodePng();
  if (file.empty()) return {path.name + ": the picture cannot be encoded"};
  return gFiles->write(path, file);
}
