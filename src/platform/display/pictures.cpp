#include "platform/display/pictures.h"

#include <SDL_image.h>

#include <algorithm>

#include "platform/display/stage.h"
#include "platform/system/trace.h"

Pictures* gPictures = nullptr;

namespace {

constexpr float kLongestSide = Bitmap::kLongestSide;
/// What the recent pictures may take once decoded. Only small ones are kept: a big one, such as a
/// backdrop, is loaded once for its screen.
constexpr std::size_t kRecentBytes = 8 << 20;
constexpr std::size_t kLargestRecent = 1 << 20;
/// What pictures decoded ahead may take while no frame has drawn them.
constexpr std::size_t kWaitingBytes = 8 << 20;

/// Drawn smaller than this share of its pixels, a picture is drawn from the driver's reduced
/// copies.
constexpr float kDrawnFromReducedCopies = 2.7f;

/// As large as the file: what a recent picture may come to take.
std::size_t bytesOf(const Picture& picture) {
  return static_cast<std::size_t>(picture.size().x * picture.size().y) * 4;
}

float screenPixelsPerUnit() { return gStage ? gStage->pixelsPerUnit() : 1; }

float bigEndian(std::string_view bytes) {
  std::uint32_t number = 0;
  for (const char byte : bytes) number = number << 8 | static_cast<std::uint8_t>(byte);
  return static_cast<float>(number);
}

std::optional<Vec2> pngSize(std::string_view file) {
  if (!file.starts_with("\x89PNG") || file.size() < 24) return std::nullopt;
  return Vec2{bigEndian(file.substr(16, 4)), bigEndian(file.substr(20, 4))};
}

/// Walks the segments (0xff, kind, length) up to the frame header, which gives the size.
std::optional<Vec2> jpegSize(std::string_view file) {
  if (!file.starts_with("\xff\xd8")) return std::nullopt;
  constexpr std::string_view kFrameHeaders = "\xc0\xc1\xc2";
  for (std::size_t at = 2; at + 9 <= file.size() && file[at] == '\xff';) {
    if (kFrameHeaders.find(file[at + 1]) != std::string_view::npos) {
      return Vec2{bigEndian(file.substr(at + 7, 2)), bigEndian(file.substr(at + 5, 2))};
    }
    at += 2 + static_cast<std::size_t>(bigEndian(file.substr(at + 2, 2)));
  }
  return std::nullopt;
}

std::optional<Vec2> sizeOf(std::string_view file) {
  const auto size = file.starts_with('\xff') ? jpegSize(file) : pngSize(file);
  if (!size || !Rect{1, 1, kLongestSide, kLongestSide}.contains(*size)) return std::nullopt;
  return size;
}

}  // namespace

// The decoders are set up here because setting them up on first use is not safe on two threads.
Pictures::Pictures(bool decodeAhead) : pDecodeAhead(decodeAhead) {
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

std::shared_ptr<Picture> Pictures::load(const Path& path) {
  return loadAtFineness(path, [](Vec2 /*pixels*/) { return 1.f; });
}

std::shared_ptr<Picture> Pictures::load(const Path& path, Vec2 drawnSize) {
  return load(path, [drawnSize](Vec2 /*pixels*/) { return drawnSize; });
}

std::shared_ptr<Picture> Pictures::load(const Path& path,
                                        const std::function<Vec2(Vec2)>& drawnSize) {
  return loadAtFineness(path, [&](Vec2 pixels) {
    const Vec2 drawn = drawnSize(pixels);
    return std::max(drawn.x / pixels.x, drawn.y / pixels.y) * screenPixelsPerUnit();
  });
}

std::shared_ptr<Picture> Pictures::loadAtDensity(const Path& path, float pixelsPerUnit) {
  return loadAtFineness(path,
                        [=](Vec2 /*pixels*/) { return screenPixelsPerUnit() / pixelsPerUnit; });
}

// A picture drawn much smaller than its pixels is drawn from the reduced copies that the driver
// makes of it. Its pixels are kept fine enough for those to be used, as they would be.
std::shared_ptr<Picture> Pictures::loadAtFineness(const Path& path,
                                                  const std::function<float(Vec2)>& fineness) {
  const bool shared = path.directory == Directory::Resource;
  auto picture = shared ? pShared[path.name].lock() : nullptr;
  const bool fresh = !picture;
  if (fresh) picture = read(path);
  if (!picture) return nullptr;
  if (shared && fresh) pShared[path.name] = picture;
  if (shared) remember(picture);
  float share = fineness(picture->size());
  if (share * kDrawnFromReducedCopies < 1) share *= kDrawnFromReducedCopies;
  picture->drawnAt(share);
  if (pDecodeAhead && fresh) {
    picture->prepare();
    pAhead.push_back(picture);
  }
  return picture;
}

void Pictures::remember(const std::shared_ptr<Picture>& picture) {
  if (bytesOf(*picture) > kLargestRecent) return;
  if (const auto found = std::ranges::find(pRecent, picture); found != pRecent.end()) {
    pRecent.splice(pRecent.begin(), pRecent, found);
    return;
  }
  pRecent.push_front(picture);
  pRecentBytes += bytesOf(*picture);
  while (pRecentBytes > kRecentBytes && pRecent.size() > 1) {
    pRecentBytes -= bytesOf(*pRecent.back());
    pRecent.pop_back();
  }
}

void Pictures::keep(const Path& path) { keep(load(path)); }

void Pictures::keep(std::shared_ptr<Picture> picture) {
  if (!picture) return;
  // A kept picture is decoded ahead for a later screen.
  expect(picture);
  pKept.push_back(std::move(picture));
}

void Pictures::expect(const std::shared_ptr<Picture>& picture) {
  // Another holder may have had it decoded ahead and its pixels freed by the budget.
  if (pDecodeAhead) picture->prepare();
  std::erase_if(pAhead, [&](const auto& ahead) { return ahead.lock() == picture; });
}

void Pictures::settle() {
  std::size_t waiting = 0;
  for (const auto& ahead : pAhead) {
    if (const auto picture = ahead.lock()) waiting += picture->waitingBytes();
  }
  std::erase_if(pAhead, [&](const std::weak_ptr<Picture>& ahead) {
    const auto picture = ahead.lock();
    const std::size_t bytes = picture ? picture->waitingBytes() : 0;
    if (!bytes) return true;
    if (waiting <= kWaitingBytes || !picture->forgetWaiting()) return false;
    waiting -= bytes;
    return true;
  });
}

std::shared_ptr<Picture> Pictures::read(const Path& path) {
  auto file = gFiles->read(path);
  const auto size = file ? sizeOf(*file) : std::nullopt;
  if (!size) {
    traceBadResource("{} picture: {}", file ? "Broken" : "Missing", path.name);
    return nullptr;
  }
  return std::make_shared<Picture>(
      *size, [bytes = std::move(*file)] { return Bitmap::decode(bytes); }, path.name);
}
