#include "platform/platform.h"

#include <malloc.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/audio/audio.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/machine.h"
#include "platform/display/fonts.h"
#include "platform/display/pictures.h"
#include "platform/display/stage.h"
#include "platform/input/accelerometer.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/screen.h"
#include "platform/scene/scenemanager.h"
#include "platform/system/clipboard.h"
#include "platform/system/network.h"
#include "platform/system/random.h"
#include "platform/system/service.h"
#include "platform/system/workers.h"

namespace {

/// A screen allocates tens of megabytes of pixels and textures, and touching memory that is fresh
/// from the system takes longer than filling it. So what one picture frees is kept for the next.
void reuseFreedMemory() {
  constexpr int kMegabyte = 1 << 20;
  ::mallopt(M_ARENA_MAX, 1);
  ::mallopt(M_MMAP_THRESHOLD, 32 * kMegabyte);
  ::mallopt(M_TRIM_THRESHOLD, 128 * kMegabyte);
}

}  // namespace

struct Platform::Services {
  const PlatformOptions options;

  Service<Tracer> tracer{gTracer, options.traceObserver};
  Service<Files> files{gFiles, options.directories};
  Service<Device> device{gDevice, options.device};
  Service<Random> random{gRandom, options.seed};
  Service<Clock> clock{gClock};
  Service<Tweens> tweens{gTweens};
  Service<Audio> audio{gAudio, options.audioOutput};
  Service<Network> network{gNetwork};
  Service<Workers> workers{gWorkers};
  Service<Pictures> pictures{gPictures, options.decodeAhead};
  Service<Fonts> fonts{gFonts, options.defaultFont};
  Service<Screen> screen{gScreen, options.device.pixelWidth, options.device.pixelHeight,
                         options.window};
  Service<Input> input{gInput};
  Service<Accelerometer> accelerometer{gAccelerometer};
  Service<Stage> stage{gStage, screen->viewport().contentSize, screen->viewport().pixelsPerUnit()};
  Service<Physics> physics{gPhysics};
  Service<SceneManager> scenes{gScenes};
  Clipboard memoryClipboard;
};

/// Gives the system back the pages that nothing uses, on a thread of its own: going through a
/// large heap takes milliseconds, which a step cannot spare.
class Platform::Giver {
 public:
  ~Giver() {
    if (!pThread.joinable()) return;
    {
      const std::scoped_lock held(pLock);
      pStopping = true;
    }
    pChanged.notify_one();
    pThread.join();
  }

  /// Starts a give-back, unless one is still going on.
  void ask() {
    {
      const std::scoped_lock held(pLock);
      pAsked = true;
      if (!pThread.joinable()) pThread = std::thread([this] { run(); });
    }
    pChanged.notify_one();
  }

 private:
  void run() {
    std::unique_lock held(pLock);
    for (;;) {
      pChanged.wait(held, [this] { return pAsked || pStopping; });
      if (pStopping) return;
      pAsked = false;
      held.unlock();
      ::malloc_trim(0);
      held.lock();
    }
  }

  std::mutex pLock;
  std::condition_variable pChanged;
  bool pAsked = false;
  bool pStopping = false;
  std::thread pThread;
};

Platform::Platform(PlatformOptions options) : pGiver(std::make_unique<Giver>()) {
  reuseFreedMemory();
  pServices = std::make_unique<Services>(std::move(options));
  gDesktop = pServices->options.desktop;
  gClipboard =
      pServices->options.clipboard ? pServices->options.clipboard : &pServices->memoryClipboard;
}

Platform::~Platform() {
  gScenes->clear();
  gStage->removeChildren();
  gStage->freeRemoved();
  gDesktop = nullptr;
  gClipboard = nullptr;
}

void Platform::step() {
  gInput->deliverMoves();
  gClock->advance();
  gAccelerometer->step();
  gAudio->step();
  gNetwork->step();
  if (gDesktop) gDesktop->step();
  gClock->fireTimers();
  gTweens->step();
  gPhysics->step();
  gClock->frames().emit();
  gStage->freeRemoved();
  if (!gScenes->inTransition() && gScenes->scene() != pShown) {
    pShown = gScenes->scene();
    afterChange();
  }
  if (++pSteps % kStepsPerSecond == 0) returnUnusedMemory();
}

// Once a scene has gone, the textures that it held and the heap that it freed go back to the
// system, before the next scene's pictures, decoded meanwhile, are uploaded on top of them. After a
// change without a transition, the frame last presented still shows the old scene and holds its
// pictures.
void Platform::afterChange() {
  gScreen->invalidate();
  gScreen->freeUnused();
  pGiver->ask();
}

// What is kept for reuse lies in the gaps between what is still in use, and later pictures and
// textures rarely fit those gaps exactly, so play that builds and clears boards would leave more
// of them with every game. Once the program has grown by much, the system gets back the pages
// that nothing uses.
void Platform::returnUnusedMemory() {
  constexpr std::size_t kGrowth = 8 << 20;
  // Between frames, as while a screen is built, the last screen's textures may have no holder.
  gScreen->freeUnused();
  const std::size_t resident = residentBytes();
  if (pResident && resident < pResident + kGrowth) {
    pResident = std::min(pResident, resident);
    return;
  }
  // What is given back shows at the next checks, which lower the mark with it.
  pGiver->ask();
  pResident = resident;
}

void Platform::suspend() {
  if (std::exchange(pSuspended, true)) return;
  gInput->cancelAll();
  gAudio->setSuspended(true);
  gDevice->systemEvents().emit(SystemEvent::Suspend);
}

void Platform::resume() {
  if (!std::exchange(pSuspended, false)) return;
  gAudio->setSuspended(false);
  gScreen->invalidate();
  gDevice->systemEvents().emit(SystemEvent::Resume);
}
