#include "platform/display/fonts.h"

#include <SDL_ttf.h>

#include "platform/display/picture.h"
#include "platform/system/trace.h"

Fonts* gFonts = nullptr;

namespace {

const Path kFontFolder = "fonts/";
constexpr std::string_view kExtension = ".ttf";
/// Lines are measured at this size and scaled, which keeps rounding to pixels out of the layout.
constexpr int kMeasuringSize = 128;
constexpr float kLargestRenderedSize = 400;
constexpr float kWidestRenderedLine = 4000;

}  // namespace

/// A font file opened twice: once at the size that lines are measured at, and once for drawing,
/// at whatever size was drawn last. Each font opened keeps its own copy of the file's tables, and a
/// few screens show text at twenty sizes, so sizes share the one font for drawing.
struct Fonts::Face {
  using Font = std::unique_ptr<TTF_Font, decltype(&TTF_CloseFont)>;

  explicit Face(std::string file) : file(std::move(file)) {}

  /// Null when the file cannot be read as a font.
  TTF_Font* measuring() {
    if (!measured) measured = open(kMeasuringSize);
    return measured.get();
  }

  TTF_Font* drawing(int size) {
    const bool sized = drawn && (size == drawnSize || TTF_SetFontSize(drawn.get(), size) == 0);
    if (!sized) drawn = open(size);
    drawnSize = drawn ? size : 0;
    return drawn.get();
  }

  Font open(int size) const {
    Font font(TTF_OpenFont(file.c_str(), size), TTF_CloseFont);
    if (font) TTF_SetFontHinting(font.get(), TTF_HINTING_NONE);
    return font;
  }

  std::string file;
  Font measured{nullptr, TTF_CloseFont};
  Font drawn{nullptr, TTF_CloseFont};
  int drawnSize = 0;
};

Fonts::Fonts(std::string defaultFont) : pDefaultFont(std::move(defaultFont)) { TTF_Init(); }

Fonts::~Fonts() {
  pFaces.clear();
  TTF_Quit();
}

std::vector<std::string> Fonts::names() const {
  std::vector<std::string> found;
  for (std::string name : gFiles->list(kFontFolder)) {
    if (!name.ends_with(kExtension)) continue;
    std::ranges::replace(name, '-', ' ');
    found.push_back(name.substr(0, name.size() - kExtension.size()));
  }
  return found;
}

Fonts::Face* Fonts::faceFor(const std::string& font) {
  const auto [entry, isNew] = pFaces.try_emplace(font);
  if (isNew) {
    std::string name = font;
    std::ranges::replace(name, ' ', '-');
    auto face =
        std::make_unique<Face>(gFiles->locate(kFontFolder + name + kExtension).value_or(""));
    if (face->measuring()) {
      entry->second = std::move(face);
    } else if (font == pDefaultFont) {
      traceBadResource("Missing or broken font: {}", font);
    }
  }
  return entry->second || font == pDefaultFont ? entry->second.get() : faceFor(pDefaultFont);
}

float Fonts::measure(std::string_view line, const std::string& font, float size) {
  Face* face = faceFor(font);
  int width = 0;
  if (face) TTF_SizeUTF8(face->measuring(), std::string(line).c_str(), &width, nullptr);
  return static_cast<float>(width) * size / kMeasuringSize;
}

RenderedLine Fonts::render(const std::string& line, const std::string& font, float size,
                           float pixelsPerUnit) {
  const float width = measure(line, font, size);
  if (!(width > 0)) return {};
  const float pixels =
      std::min({size * pixelsPerUnit, kLargestRenderedSize, size * kWidestRenderedLine / width});
  const int pixelSize = std::max(static_cast<int>(pixels), 1);
  TTF_Font* sized = faceFor(font)->drawing(pixelSize);
  if (!sized) return {};
  SDL_Surface* surface = TTF_RenderUTF8_Blended(sized, line.c_str(), {255, 255, 255, 255});
  if (!surface) return {};
  auto picture = std::make_shared<Picture>(Bitmap::fromSurface(*surface));
  SDL_FreeSurface(surface);
  const float unitsPerPixel = size / static_cast<float>(pixelSize);
  const float top = -static_cast<float>(TTF_FontAscent(sized)) * unitsPerPixel;
  return {picture, Rect::at({0, top}, {width, picture->size().y * unitsPerPixel})};
}
