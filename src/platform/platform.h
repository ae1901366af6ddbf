#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/system/device.h"
#include "platform/system/files.h"
#include "platform/system/trace.h"

class AudioOutput;
class Clipboard;
class Desktop;
class Scene;
class Window;

/// All that the platform is told about the world outside. What it points to must outlive it.
struct PlatformOptions {
  DirectoryRoots directories;
  DeviceInfo device;
  std::uint64_t seed = 0;
  std::string defaultFont;
  /// Null runs without a display.
  Window* window = nullptr;
  /// Null is silence.
  AudioOutput* audioOutput = nullptr;
  /// Becomes `gDesktop`. Only a run that opens no scene can do without.
  Desktop* desktop = nullptr;
  /// Becomes `gClipboard`. Null keeps what is copied in memory, for this run alone.
  Clipboard* clipboard = nullptr;
  /// Decodes pictures on other threads as soon as they are loaded; for runs that will draw them.
  bool decodeAhead = false;
  Tracer::Observer traceObserver;
};

/// The 2D platform: it owns the services behind `gStage`, `gScenes`, `gInput`, `gAudio` and the
/// others, of which there is one set at a time. The window and the test driver both run it by
/// reporting input to `gInput` and calling `step`.
class Platform {
 public:
  explicit Platform(PlatformOptions options);
  ~Platform();

  /// Moves everything on by a thirtieth of a second.
  void step();

  /// Cancels the touches, holds the sound and tells the app. Do not step until `resume`.
  void suspend();
  void resume();
  bool suspended() const { return pSuspended; }

 private:
  struct Services;
  class Giver;

  void afterChange();
  void returnUnusedMemory();

  std::unique_ptr<Services> pServices;
  std::unique_ptr<Giver> pGiver;
  bool pSuspended = false;
  int pSteps = 0;
  const Scene* pShown = nullptr;
  /// What the program held after memory was last given back, or less when it has shrunk since.
  std::size_t pResident = 0;
};
