#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/bitmap.h"
#include "platform/display/image.h"
#include "platform/display/stage.h"
#include "platform/display/text.h"
#include "platform/input/input.h"
#include "platform/platform.h"
#include "support/fakedesktop.h"
#include "thisbuild.h"

class App;

struct DriverOptions {
  DeviceInfo device;
  BuildSettings settings = thisBuild();
  std::uint64_t seed = 1;
  AudioOutput* audioOutput = nullptr;
  /// For runs that draw every frame; see `PlatformOptions`.
  bool decodeAhead = false;
  /// The other programs, where not the fake `desktop`.
  Desktop* desktop = nullptr;
};

/// What is running; comparing two of these shows what something left behind.
struct Census {
  int objects = 0;
  int timers = 0;
  int tweens = 0;
  int frameListeners = 0;
  /// Screen-wide listeners of touches, taps, keys and the accelerometer.
  int inputListeners = 0;

  bool operator==(const Census&) const = default;
};

/// Runs the real platform, and on request the real app, without a display: on a virtual clock,
/// with a fixed seed and fresh directories. Input goes in where the window's does, and nothing is
/// drawn unless pixels are asked for. Positions are in content coordinates.
class Driver {
 public:
  explicit Driver(DriverOptions options = {});
  virtual ~Driver();

  /// What the next `reboot` or `launch` starts with.
  DriverOptions options;
  /// The camera, the photo library, the mail program and the browser.
  FakeDesktop desktop;

  /// Ends the app, if it runs, and starts the platform anew. The directories stay as they are.
  void reboot();
  /// Reboots, and builds the app's services without opening a scene.
  void launch();
  /// Launches, and goes to the first scene as a plain start does.
  void start();
  /// Opens one of `screenNames`, launching first if need be, and waits until it has settled.
  void open(const std::string& screen);

  // Time.

  void step(int steps = 1);
  void wait(Milliseconds time);
  /// Steps until the condition holds. False when it still does not after `limit`.
  bool waitUntil(const std::function<bool()>& condition, Milliseconds limit = 10'000);
  /// Steps until scenes and overlays have stopped changing. Throws if they never do.
  void settle();

  // Input. Each of these takes the time that a hand would.

  void press(Vec2 at, int finger = 0);
  void moveTo(Vec2 to, int finger = 0, int steps = 1);
  void release(int finger = 0);
  void cancel(int finger = 0);
  void tap(Vec2 at);
  /// Taps the middle of the object, which reacts only if it is really on top and on the screen.
  void tap(const DisplayObject& object) { tap(object.contentBounds().center()); }
  void drag(Vec2 from, Vec2 to, int steps = 8);
  /// How far the right and the bottom edge dip, from -1 to 1, until the next call.
  void tilt(float right, float down);
  /// Presses and releases a key, with the modifiers held. True when either was consumed.
  bool pressKey(Key key, KeyModifiers modifiers = {});
  /// Taps the field at that point, types over all that it holds, and ends the edit with the
  /// return key.
  void typeInto(Vec2 field, const std::string& text);
  void type(const std::string& text);
  void suspendAndResume();

  // What can be seen and heard.

  /// The display objects of a type, or the components of a type, back to front.
  template <class T>
  std::vector<T*> all(DisplayObject& root = *gStage) const;
  /// The topmost of them, or null.
  template <class T>
  T* find() const {
    const auto found = all<T>();
    return found.empty() ? nullptr : found.back();
  }
  /// The topmost text on show that says exactly that, or null.
  Text* shownText(std::string_view words, DisplayObject& root = *gStage) const;
  /// The shown images whose file name contains `part`, back to front.
  std::vector<Image*> images(std::string_view part) const;
  /// The topmost of them, or null.
  Image* image(std::string_view part) const;
  /// What the shown texts say, back to front.
  std::vector<std::string> texts() const;
  Census census() const;

  /// The file names of the sounds started, in order.
  std::vector<std::string> sounds;
  /// The last sound started, and the volume of its channel then.
  struct Heard {
    std::string sound;
    float volume = 0;
  };
  std::optional<Heard> lastHeard;
  /// How many of `sounds` contain `part`.
  int played(std::string_view part) const;

  std::vector<std::string> traces;
  /// How many of `traces` contain `part`.
  int traced(std::string_view part) const;
  /// The trace lines about missing and broken resources.
  std::vector<std::string> badResources;

  Bitmap screenshot() const;
  Color pixel(Vec2 at) const;

  // Fixtures: resources that stand in front of the real ones, until the driver goes.

  void addResource(const std::string& name, std::string_view bytes) const;
  void addPicture(const std::string& name, const Bitmap& pixels) const;
  void addPicture(const std::string& name, Color color = kWhite) const;
  /// A plain tone.
  void addSound(const std::string& name, Milliseconds duration, float hertz = 440) const;

 private:
  std::string pFolder;
  std::map<int, Vec2> pFingers;
  std::unique_ptr<Platform> pPlatform;
  std::unique_ptr<App> pApp;
  Scope pScope;
};

/// Visits an object and all inside it, back to front.
void forEachObject(DisplayObject& root, const std::function<void(DisplayObject&)>& visit);

template <class T>
std::vector<T*> Driver::all(DisplayObject& root) const {
  std::vector<T*> found;
  forEachObject(root, [&](DisplayObject& object) {
    Trackable* candidate = &object;
    if constexpr (std::derived_from<T, Component>) {
      const auto* group = dynamic_cast<Group*>(&object);
      candidate = group ? group->component() : nullptr;
    }
    if (auto* match = dynamic_cast<T*>(candidate)) found.push_back(match);
  });
  return found;
}
