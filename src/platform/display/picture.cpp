#include "platform/display/picture.h"

#include <algorithm>
#include <cmath>

#include "platform/system/trace.h"
#include "platform/system/workers.h"

namespace {

/// Drawn this much finer than its pixels, a picture is made again. So a button that swells a
/// little as it is pressed is not.
constexpr float kCoarsenessAllowed = 1.15f;
/// Made again, a picture's pixels leave room for it to be drawn this much larger still.
constexpr float kRoomToGrow = 1.25f;
/// Finer than this, pixels are not worth reducing.
constexpr float kWorthReducing = 0.9f;

Bitmap madeAt(const Picture::Source& source, float fineness) {
  Bitmap pixels = source();
  if (fineness >= 1 || pixels.empty()) return pixels;
  const auto reduce = [&](int length) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(length) * fineness)));
  };
  return pixels.reduced(reduce(pixels.width), reduce(pixels.height));
}

}  // namespace

/// Pixels being made by a worker.
struct Picture::Preparation {
  Preparation() = default;
  Preparation(const Preparation&) = delete;
  Preparation& operator=(const Preparation&) = delete;
  // The work writes here, so it must not begin after this has gone.
  ~Preparation() {
    if (job) job->cancel();
  }

  bool done() const { return job->done(); }
  Bitmap take() {
    job->wait();
    return std::move(pixels);
  }

  Bitmap pixels;
  std::shared_ptr<Workers::Job> job;
};

Picture::Picture(Bitmap pixels)
    : pSize{static_cast<float>(pixels.width), static_cast<float>(pixels.height)},
      pPixels(std::move(pixels)),
      pMade(1) {}

Picture::Picture(Vec2 size, Source source, std::string name)
    : pSize(size), pSource(std::move(source)), pName(std::move(name)) {}

// What is being made reads the source, so it must end first.
Picture::~Picture() {
  pPreparation.reset();
  pFiner.reset();
  pAbandoned.reset();
}

float Picture::fineness() const {
  if (pMade > 0) return pMade;
  return pWanted > 0 && pWanted < kWorthReducing ? pWanted : 1;
}

void Picture::drawnAt(float fineness) {
  if (!pSource || !(fineness > 0)) return;
  takeFiner();
  if (pMade == 0) {
    pWanted = std::max(pWanted, std::min(fineness, 1.f));
    return;
  }
  const float coarsest = std::max(pMade, pFiner ? pFinerAt : 0) * kCoarsenessAllowed;
  if (pMade >= 1 || fineness <= coarsest) return;
  pWanted = std::min(fineness * kRoomToGrow, 1.f);
  if (pMadeAhead) {
    // Coarse pixels that no worker has begun are made finer in the first place.
    if (!pPixels && pPreparation && pPreparation->job->drop()) {
      pMade = 0;
      pPreparation = startMaking(pMade = Picture::fineness());
      return;
    }
    // Pixels that no worker has begun are simply dropped.
    if (pFiner && pFiner->job->busy()) pAbandoned = std::move(pFiner);
    pFiner = startMaking(pFinerAt = pWanted);
    return;
  }
  // Made only when asked for, they are made finer the next time they are.
  pPixels.reset();
  pMade = 0;
  ++pGeneration;
}

void Picture::takeFiner() {
  if (!pFiner || !pFiner->done() || (pPreparation && !pPreparation->done())) return;
  pPreparation = std::move(pFiner);
  pPixels.reset();
  pMade = pFinerAt;
  ++pGeneration;
}

const Bitmap& Picture::pixels() {
  pAskedFor = true;
  if (!pPixels) {
    if (!pPreparation) pMade = fineness();
    pPixels = pPreparation ? pPreparation->take() : madeAt(pSource, pMade);
    pPreparation.reset();
    if (pPixels->empty() && !pName.empty()) traceBadResource("Broken picture: {}", pName);
  }
  return *pPixels;
}

std::shared_ptr<Picture::Preparation> Picture::startMaking(float fineness) {
  if (pAbandoned && pAbandoned->done()) pAbandoned.reset();
  auto preparation = std::make_shared<Preparation>();
  // The source lives as long as the picture, and the preparation as long as the work.
  auto work = [&source = pSource, &pixels = preparation->pixels, fineness] {
    pixels = madeAt(source, fineness);
  };
  if (gWorkers) {
    preparation->job = gWorkers->run(std::move(work));
  } else {
    preparation->job = std::make_shared<Workers::Job>(std::move(work));
    preparation->job->wait();
  }
  return preparation;
}

// Pixels that were made and let go, as once they are on the screen, are made again only if asked.
void Picture::prepare() {
  if (pPixels || pPreparation || pAskedFor || !pSource) return;
  pMade = fineness();
  pMadeAhead = true;
  pPreparation = startMaking(pMade);
}

void Picture::releasePixels() {
  if (pSource) pPixels.reset();
}

std::size_t Picture::waitingBytes() const {
  if (pAskedFor || !(pPixels || pPreparation)) return 0;
  const float fine = fineness();
  return static_cast<std::size_t>(pSize.x * fine * pSize.y * fine) * 4;
}

bool Picture::forgetWaiting() {
  if (!pSource || !waitingBytes()) return false;
  // Dropping pixels that a worker is making would wait for them.
  if (pPreparation && pPreparation->job->busy()) return false;
  pPreparation.reset();
  pPixels.reset();
  pMade = 0;
  return true;
}
