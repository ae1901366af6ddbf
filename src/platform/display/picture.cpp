#include "platform/display/picture.h"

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
  if (!pPixels) {
    pPixels = pPreparation ? pPreparation->pixels.get() : pSource();
    pPreparation.reset();
    if (pPixels->empty() && !pName.empty()) traceBadResource("Broken picture: {}", pName);
  }
  return *pPixels;
}

void Picture::prepare() {
  if (pPixels || pPreparation) return;
  pPreparation = std::make_shared<Preparation>(std::async(std::launch::async, pSource));
}

void Picture::releasePixels() {
  if (pSource) pPixels.reset();
}
