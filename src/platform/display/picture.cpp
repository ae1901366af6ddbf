#include "platform/display/picture.h"

#include <chrono>
#include <future>

#include "platform/system/trace.h"

struct Picture::Preparation {
  std::future<Bitmap> pixels;
};

Picture::Picture(Bitmap pixels)
    : pSize{static_cast<float>(pixels.width), static_cast<float>(pixels.height)},
      pPixels(std::move(pixels)) {}

Picture::Picture(Vec2 size, Source source, std::string name)
    : pSize(size), pSource(std::move(source)), pName(std::move(name)) {}

const Bitmap& Picture::pixels() {
  pAskedFor = true;
  if (!pPixels) {
    pPixels = pPreparation ? pPreparation->pixels.get() : pSource();
    pPreparation.reset();
    if (pPixels->empty() && !pName.empty()) traceBadResource("Broken picture: {}", pName);
  }
  return *pPixels;
}

// Pixels that were made and let go, as once they are on the screen, are made again only if asked.
void Picture::prepare() {
  if (pPixels || pPreparation || pAskedFor) return;
  pPreparation = std::make_shared<Preparation>(std::async(std::launch::async, pSource));
}

void Picture::releasePixels() {
  if (pSource) pPixels.reset();
}

std::size_t Picture::waitingBytes() const {
  if (pAskedFor || !(pPixels || pPreparation)) return 0;
  return static_cast<std::size_t>(pSize.x * pSize.y) * 4;
}

bool Picture::forgetWaiting() {
  if (!pSource || !waitingBytes()) return false;
  // Dropping a future that is still being made would wait for it.
  if (pPreparation &&
      pPreparation->pixels.wait_for(std::chrono::seconds{0}) != std::future_status::ready)
    return false;
  pPreparation.reset();
  pPixels.reset();
  return true;
}
