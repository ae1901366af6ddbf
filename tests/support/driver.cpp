/*
 * Runs the platform and the app for tests and offers them hands, eyes and ears. Time advances
 * through `step`, on which the waiting, pressing and dragging are built. `reboot` replaces the
 * platform, `launch` adds the app, and `open` also goes to a screen and lets it settle. Sounds and
 * traces are collected by listeners and outlast a reboot, as does the private folder with fixtures
 * and documents, which goes with the driver.
 */
#include "support/driver.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "app.h"
#include "platform/audio/audio.h"
#include "platform/display/text.h"
#include "platform/input/accelerometer.h"
#include "platform/render/screen.h"
#include "platform/scene/scenemanager.h"
#include "screens.h"

namespace fs = std::filesystem;

namespace {

std::string makeFreshFolder() {
  std::string folder = fs::temp_directory_path() / "pompom-XXXXXX";
  // `mkdtemp` replaces the six X in the string itself, so `folder` holds the real name afterwards.
  if (!::mkdtemp(folder.data())) throw std::runtime_error("cannot make " + folder);
  return folder;
}

int countContaining(const std::vector<std::string>& lines, std::string_view part) {
  return static_cast<int>(std::ranges::count_if(
      lines, [&](const std::string& line) { return line.find(part) != std::string::npos; }));
}

// Lowest byte first: 8000 is 0x1F40 and gives 40 1F 00 00 with four bytes. More than four would
// shift beyond the width of the number.
std::string littleEndian(std::uint32_t number, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(number >> 8 * i);
  return out;
}

// Builds a WAV file in memory: 500 ms make 4000 samples of two bytes each. Negative samples wrap
// around when converted to unsigned, and their low two bytes are the two's complement that the
// format wants.
std::string toneFile(Milliseconds duration, float hertz) {
  constexpr int kRate = 8000;
  std::string samples;
  for (int i = 0; i < duration * kRate / 1000; ++i) {
    samples += littleEndian(static_cast<int>(16384 * std::sin(2 * kPi * hertz * i / kRate)), 2);
  }
  const std::string mono16Bit = littleEndian(1, 2) + littleEndian(1, 2) + littleEndian(kRate, 4) +
                                littleEndian(kRate * 2, 4) + littleEndian(2, 2) +
                                littleEndian(16, 2);
  // The length covers the body alone, so the inner chunks have to be complete before the outer
  // one. The bodies here have even lengths and need no padding.
  const auto chunk = [](const char* name, const std::string& body) {
    return name + littleEndian(body.size(), 4) + body;
  };
  return chunk("RIFF", "WAVE" + chunk("fmt ", mono16Bit) + chunk("data", samples));
}

}  // namespace

void forEachObject(DisplayObject& root, const std::function<void(DisplayObject&)>& visit) {
  visit(root);
  if (const auto* group = dynamic_cast<Group*>(&root)) {
    for (std::size_t i = 0; i < group->numChildren(); ++i) forEachObject(group->child(i), visit);
  }
}

Driver::Driver(DriverOptions options) : options(std::move(options)), pFolder(makeFreshFolder()) {
  reboot();
}

// The app goes before the platform it runs on, and the folder last, when both are done with it.
// The error code keeps a failed removal from throwing out of the destructor.
Driver::~Driver() {
  pApp.reset();
  pPlatform.reset();
  std::error_code ignored;
  fs::remove_all(pFolder, ignored);
}

void Driver::reboot() {
  pApp.reset();
  // Destroyed before the new one is made; a plain assignment would have both alive at once.
  pPlatform.reset();
  pFingers.clear();
  pPlatform = std::make_unique<Platform>(
      PlatformOptions{.directories = {{pFolder + "/fixtures", resourceFolder()},
                                      pFolder + "/documents",
                                      pFolder + "/temporary"},
                      .device = options.device,
                      .seed = options.seed,
                      .defaultFont = kDefaultFont,
                      .audioOutput = options.audioOutput,
                      .desktop = options.desktop ? options.desktop : &desktop,
                      .decodeAhead = options.decodeAhead,
                      .traceObserver = [this](TraceKind kind, const std::string& line) {
                        traces.push_back(line);
                        if (kind == TraceKind::BadResource) badResources.push_back(line);
                      }});
  // Listens anew after each reboot, as the audio comes with the platform. The volume is noted now
  // because it may change later.
  pScope.listen(gAudio->started(), [this](int channel) {
    sounds.push_back(gAudio->soundOn(channel)->name);
    lastHeard = Heard{sounds.back(), gAudio->volume(channel)};
  });
}

void Driver::launch() {
  reboot();
  pApp = std::make_unique<App>(options.settings);
}

void Driver::start() {
  launch();
  pApp->start();
}

void Driver::open(const std::string& screen) {
  if (!pApp) launch();
  if (!openScreen(screen)) throw std::invalid_argument("there is no screen " + screen);
  settle();
}

void Driver::step(int steps) {
  for (int i = 0; i < steps; ++i) pPlatform->step();
}

void Driver::wait(Milliseconds time) {
  for (const Milliseconds end = gClock->now() + time; !gClock->reached(end);) step();
}

bool Driver::waitUntil(const std::function<bool()>& condition, Milliseconds limit) {
  // The condition is tested before the first step and again before the limit, so one that holds
  // already costs no time and one that comes true on the last step still counts.
  for (const Milliseconds end = gClock->now() + limit; !condition(); step()) {
    if (gClock->reached(end)) return false;
  }
  return true;
}

// A scene that only passes the app on rests for one step between its two transitions.
void Driver::settle() {
  // `waitUntil` gives up after 10 seconds and its result is ignored here, so an endless transition
  // goes round about three times before this limit makes it throw.
  const Milliseconds limit = gClock->now() + 30'000;
  do {
    waitUntil([] { return !gScenes->inTransition(); });
    if (gClock->reached(limit)) {
      throw std::runtime_error("Stuck in a transition to " + gScenes->sceneName());
    }
    step();
  } while (gScenes->inTransition());
}

void Driver::press(Vec2 at, int finger) {
  // Remembers where the finger is, for a later `moveTo` or `release`, which are not told.
  gInput->press(finger, pFingers[finger] = at);
  step();
}

void Driver::moveTo(Vec2 to, int finger, int steps) {
  const Vec2 from = pFingers[finger];
  for (int i = 1; i <= steps; ++i) {
    // From 0 to 100 in four steps this gives 25, 50, 75 and 100. The last step uses `to` itself,
    // so no rounding error is left.
    gInput->move(finger, pFingers[finger] = i == steps ? to : mix(from, to, 1.f * i / steps));
    step();
  }
}

// Takes no step, so a test sees what the release does at once and must wait for anything that
// needs time.
void Driver::release(int finger) { gInput->release(finger, pFingers[finger]); }

void Driver::cancel(int finger) { gInput->cancel(finger); }

void Driver::tap(Vec2 at) {
  press(at);
  release();
}

void Driver::drag(Vec2 from, Vec2 to, int steps) {
  press(from);
  moveTo(to, 0, steps);
  release();
}

void Driver::tilt(float right, float down) { gAccelerometer->setTilt(right, down); }

bool Driver::pressKey(Key key, KeyModifiers modifiers) {
  const bool down = gInput->key({key, KeyPhase::Down, modifiers});
  step();
  // The release is sent first and `down` tested after it; the other way round, a consumed press
  // would skip the release.
  return gInput->key({key, KeyPhase::Up, modifiers}) || down;
}

void Driver::type(const std::string& text) {
  gInput->type(text);
  step();
}

void Driver::suspendAndResume() {
  pPlatform->suspend();
  pPlatform->resume();
}

std::vector<Image*> Driver::images(std::string_view part) const {
  auto found = all<Image>();
  std::erase_if(found, [&](const Image* image) {
    // Shown does not mean on the screen: a picture that has been moved outside still counts.
    return !image->shown() || image->fileName().find(part) == std::string::npos;
  });
  return found;
}

Image* Driver::image(std::string_view part) const {
  const auto found = images(part);
  return found.empty() ? nullptr : found.back();
}

std::vector<std::string> Driver::texts() const {
  std::vector<std::string> said;
  for (const Text* text : all<Text>()) {
    if (text->shown()) said.push_back(text->text());
  }
  return said;
}

Census Driver::census() const {
  return {.objects = static_cast<int>(all<DisplayObject>().size()),
          .timers = gClock->timerCount(),
          .tweens = gTweens->count(),
          .frameListeners = gClock->frames().listenerCount(),
          .inputListeners = gInput->touches().listenerCount() + gInput->taps().listenerCount() +
                            gInput->keys().listenerCount() +
                            gAccelerometer->readings().listenerCount()};
}

int Driver::played(std::string_view part) const { return countContaining(sounds, part); }

int Driver::traced(std::string_view part) const { return countContaining(traces, part); }

Bitmap Driver::screenshot() const { return gScreen->screenshot(); }

Color Driver::pixel(Vec2 at) const { return gScreen->capture(Rect::at(at, {1, 1})).at(0, 0); }

void Driver::typeInto(Vec2 field, const std::string& text) {
  tap(field);
  // Selects the old content, so that one backspace removes it before the new text is typed.
  pressKey(Key::A, {.control = true});
  pressKey(Key::Backspace);
  type(text);
  pressKey(Key::Enter);
}

Text* Driver::shownText(std::string_view words, DisplayObject& root) const {
  Text* found = nullptr;
  for (Text* text : all<Text>(root)) {
    // Later matches replace earlier ones, and as the walk goes back to front the topmost remains.
    if (text->shown() && text->text() == words) found = text;
  }
  return found;
}

void Driver::addResource(const std::string& name, std::string_view bytes) const {
  const fs::path file = fs::path(pFolder) / "fixtures" / name;
  fs::create_directories(file.parent_path());
  // The temporary stream closes at the end of this statement, so the file is complete when the
  // caller goes on.
  std::ofstream(file, std::ios::binary) << bytes;
}

void Driver::addPicture(const std::string& name, const Bitmap& pixels) const {
  addResource(name, pixels.encodePng());
}

void Driver::addPicture(const std::string& name, Color color) const {
  addPicture(name, Bitmap::filled(8, 8, color));
}

void Driver::addSound(const std::string& name, Milliseconds duration, float hertz) const {
  addResource(name, toneFile(duration, hertz));
}
