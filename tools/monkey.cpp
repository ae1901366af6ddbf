// Throws seeded random input at every screen, and checks that nothing breaks or is left behind.

#include <CLI/CLI.hpp>
#include <fmt/core.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <numeric>
#include <set>

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/config.h"
#include "platform/render/painter.h"
#include "platform/scene/scenemanager.h"
#include "platform/system/device.h"
#include "platform/system/files.h"
#include "platform/system/random.h"
#include "toolkit.h"
#include "util/xmlparser.h"

namespace {

struct Arguments {
  std::string pattern;
  std::uint64_t seed = std::time(nullptr);
  int runs = 3;
  int actions = 600;
  bool verbose = false;
};

constexpr char kBlankScene[] = "blank";
/// How many actions the monkey may spend on other screens before it is brought back.
constexpr int kLongestWander = 15;
/// How often it makes sure that it could leave the screen it is on, and how hard it tries.
constexpr int kActionsToAWayOut = 40;
constexpr int kBackPressesToLeave = 3;
constexpr int kTapsToLeave = 200;
/// The author's tool, on a desktop, is left by closing its window, and its own windows, which the
/// author drags aside, may cover the button that plays the scene.
constexpr char kLeftByItsWindow[] = "editorscene";
/// Painting to a list is cheap, but real drawing costs as much as hundreds of steps.
constexpr int kActionsToAPainting = 5;
constexpr int kActionsToADrawing = 150;
constexpr int kFingers = 3;

const std::vector<std::pair<int, int>> kDisplays{{1024, 768}, {1334, 750}, {1560, 720}};
const std::vector<std::string> kTypings{"a", "Zoë", "Маша", "7", "-1.5", " ", "<&\"'>", "../x"};
const std::vector kKeys{Key::Enter, Key::Tab, Key::Backspace, Key::Delete, Key::Left,
                        Key::Right, Key::Up,  Key::Down,      Key::Home,   Key::End,
                        Key::A,     Key::C,   Key::V,         Key::X};
/// Plain keys, and selecting and the shortcuts of copy and paste.
const std::vector<KeyModifiers> kModifiers{{}, {}, {.shift = true}, {.control = true}};

DriverOptions optionsFor(std::uint64_t seed) {
  const auto [width, height] = kDisplays[seed % kDisplays.size()];
  return {.device = {.platformName = "Android", .pixelWidth = width, .pixelHeight = height},
          .seed = seed};
}

/// Consecutive seeds go through every screen shape in every language.
std::string languageFor(std::uint64_t seed, const std::vector<std::string>& languages) {
  return languages[seed / kDisplays.size() % languages.size()];
}

/// Where the monkey is: the scene, and the overlay over it if any.
std::string placeNow() { return gScenes->sceneName() + " " + gScenes->overlayName(); }

std::string describe(const Census& c) {
  return fmt::format("{} objects, {} timers, {} tweens, {} frame and {} input listeners", c.objects,
                     c.timers, c.tweens, c.frameListeners, c.inputListeners);
}

class Monkey final : Driver {
 public:
  Monkey(std::string screen, std::uint64_t seed, bool verbose)
      : Driver(optionsFor(seed)),
        pScreen(std::move(screen)),
        pLanguage(languageFor(seed, options.settings.availableLanguages)),
        pChance(~seed),
        pVerbose(verbose) {}

  void play(int actions) {
    launch();
    gConfig->setLanguage(pLanguage);
    gConfig->setVoiceLanguage(pLanguage);
    launch();
    gScenes->define(kBlankScene, [] { return std::make_unique<Scene>(); });
    goBlank();
    const Census before = census();
    comeBack();
    for (int done = 1; done <= actions; ++done) {
      act();
      check();
      if (done % kActionsToAPainting == 0) paint();
      if (done % kActionsToADrawing == 0) screenshot();
      if (done % kActionsToAWayOut == 0) requireWayOut();
      pWandered = gScenes->sceneName() == pHome ? 0 : pWandered + 1;
      if (pWandered > kLongestWander) comeBack();
    }
    requireNothingLeft(before);
    requireSavedBooksLoad();
  }

 private:
  struct Action {
    const char* name;
    int weight;
    void (Monkey::*perform)();
  };

  void act() {
    static constexpr Action kActions[] = {
        {"tap", 36, &Monkey::tapSomething},   {"double tap", 4, &Monkey::tapTwice},
        {"drag", 20, &Monkey::dragSomething}, {"finger", 12, &Monkey::useAnyFinger},
        {"cancel", 3, &Monkey::cancelATouch}, {"tilt", 4, &Monkey::tiltAnyWay},
        {"type", 3, &Monkey::useKeyboard},    {"wait", 13, &Monkey::waitAWhile},
        {"play", 3, &Monkey::startPlaying},   {"back", 1, &Monkey::goBack},
        {"suspend", 1, &Monkey::suspend}};
    static_assert(std::accumulate(std::begin(kActions), std::end(kActions), 0,
                                  [](int sum, const Action& a) { return sum + a.weight; }) == 100);
    const Action* action = kActions;
    for (int lot = pChance.upTo(100); lot > action->weight; ++action) lot -= action->weight;
    if (pVerbose) {
      fmt::print(stderr, "{:8.0f} ms  {} in {} {}\n", gClock->now(), action->name,
                 gScenes->sceneName(), gScenes->overlayName());
    }
    (this->*action->perform)();
  }

  Vec2 pointIn(const Rect& area) { return area.pointAt({pChance.fraction(), pChance.fraction()}); }
  Vec2 anywhere() { return pointIn(gStage->contentArea()); }

  /// The objects on the screen that listen to touches, back to front.
  std::vector<DisplayObject*> targets() const {
    auto found =
        all<DisplayObject>(gScenes->overlay() ? gScenes->overlay()->pDisplayGroup : *gStage);
    std::erase_if(found, [](DisplayObject* object) {
      return object->touches().listenerCount() + object->taps().listenerCount() == 0 ||
             !(object->shown() || object->hitWhenUnseen) ||
             !object->contentBounds().overlaps(gStage->contentArea());
    });
    return found;
  }

  Vec2 pointOn(const DisplayObject& target) {
    return pointIn(target.contentBounds().intersected(gStage->contentArea()));
  }

  /// Mostly a point at which a touch would reach some object that listens.
  Vec2 aim() {
    const auto found = targets();
    if (found.empty() || pChance.upTo(6) == 1) return anywhere();
    return pointOn(*pChance.pick(found));
  }

  void tapSomething() {
    tap(aim());
    step(pChance.between(0, 8));
  }

  void tapTwice() {
    const Vec2 point = aim();
    tap(point);
    tap(point);
  }

  void dragSomething() {
    const Vec2 from = aim();
    const Vec2 to = pChance.upTo(2) == 1 ? aim() : pointIn(gStage->contentArea().grown(50));
    drag(from, to, pChance.upTo(12));
  }

  /// These fingers stay down while other things happen.
  void useAnyFinger() {
    const int finger = pChance.upTo(kFingers - 1);
    if (pHeld.insert(finger).second) return press(aim(), finger);
    moveTo(aim(), finger, pChance.upTo(4));
    if (pChance.upTo(3) > 1) lift(finger);
  }

  void lift(int finger) {
    release(finger);
    pHeld.erase(finger);
  }

  void cancelATouch() {
    press(aim());
    if (pChance.upTo(2) == 1) moveTo(anywhere(), 0, 3);
    cancel();
  }

  void tiltAnyWay() {
    const Vec2 way = pointIn(Rect{}.grown(1));
    tilt(way.x, way.y);
    step(10);
  }

  void useKeyboard() {
    type(pChance.pick(kTypings));
    pressKey(pChance.pick(kKeys), pChance.pick(kModifiers));
  }

  void waitAWhile() { wait(pChance.upTo(8) == 1 ? pChance.upTo(8000) : pChance.upTo(1000)); }
  void startPlaying() { tapIntoPlay(*this); }
  void goBack() { pressKey(Key::Back); }
  void suspend() { suspendAndResume(); }

  /// Throws unless the back key, or tapping what can be tapped, leads off the screen: to
  /// another scene or overlay, or out of the app.
  void requireWayOut() {
    if (gScenes->sceneName().find(kLeftByItsWindow) != std::string::npos) return;
    for (const int finger : std::set(pHeld)) lift(finger);
    gInput->cancelAll();
    settle();
    const std::string place = placeNow();
    const auto left = [&] {
      settle();
      return placeNow() != place || std::exchange(gDevice->exitRequested, false);
    };
    for (int i = 0; i < kBackPressesToLeave; ++i) {
      pressKey(Key::Back);
      if (left()) return;
    }
    // Each thing that can be tapped in turn, smallest first, since buttons are small. They are
    // found anew each time, as a tap may change them.
    for (int i = 0; i < kTapsToLeave; ++i) {
      auto found = targets();
      std::ranges::stable_sort(found, {}, [](const DisplayObject* object) {
        const Rect box = object->contentBounds().intersected(gStage->contentArea());
        return box.width() * box.height();
      });
      tap(found.empty() ? anywhere() : found[i % found.size()]->contentBounds().center());
      wait(pChance.upTo(600));
      if (left()) return;
    }
    const std::string picture = fmt::format("build/stuck-{}.png", ::getpid());
    if (std::FILE* file = std::fopen(picture.c_str(), "wb")) {
      const std::string png = screenshot().encodePng();
      std::fwrite(png.data(), 1, png.size(), file);
      std::fclose(file);
    }
    throw std::runtime_error(
        fmt::format("There is no way out of {}: neither {} presses of the "
                    "back key nor {} taps lead anywhere else. It looks as "
                    "{} shows.",
                    place, kBackPressesToLeave, kTapsToLeave, picture));
  }

  void comeBack() {
    closeAlerts();
    open(pScreen);
    pHome = gScenes->sceneName();
    pWandered = 0;
  }

  /// Alerts lie above the scenes, and rightly outlast them.
  void closeAlerts() {
    for (int i = 0; i < 20 && gInput->keyboardHeld(); ++i) pressKey(Key::Back);
  }

  void goBlank() {
    gScenes->gotoScene(kBlankScene);
    settle();
  }

  void paint() const {
    DrawList list{.area = gStage->contentArea()};
    Painter painter(list, {});
    gStage->draw(painter);
  }

  void check() {
    requireResources(*this);
    // A held finger shuts out all others on a screen without multi-touch.
    if (!pHeld.empty() && pChance.upTo(3) == 1) lift(*pHeld.begin());
    // Half the time, the next action falls into the transition.
    if (gScenes->inTransition() && pChance.upTo(2) == 1) settle();
  }

  void requireNothingLeft(const Census& before) {
    goBlank();
    gInput->cancelAll();
    closeAlerts();
    const bool clean = waitUntil([&] { return census() == before; });
    requireResources(*this);
    if (gScenes->sceneName() != kBlankScene || gScenes->overlay()) {
      throw std::runtime_error(fmt::format("A screen that was left went on to open {} {}",
                                           gScenes->sceneName(), gScenes->overlayName()));
    }
    if (clean) return;
    throw std::runtime_error(fmt::format("Something was left behind.\n  Before: {}\n  After:  {}",
                                         describe(before), describe(census())));
  }

  /// A book that the editor saved opens again, each of its scenes, in the player.
  void requireSavedBooksLoad() {
    gConfig->pEditingMode = false;
    for (const std::string& id : gFiles->list(inDocuments("books"))) {
      const Path file = inDocuments("books/" + id + "/scenes.xml");
      if (!gFiles->exists(file)) continue;
      const auto book = XmlParser::loadElement(file, "book");
      if (!book) throw std::runtime_error(fmt::format("The saved book {} does not load", id));
      for (const XmlNode* scene : book->listed("scenes", "scene")) {
        const std::string sceneId = scene->attribute("id", "");
        open(fmt::format("{}/{}", id, sceneId));
        if (gBookManager->getCurrentSceneName() != sceneId) {
          throw std::runtime_error(
              fmt::format("The saved book {} does not open its scene {}", id, sceneId));
        }
      }
      goBlank();
    }
  }

  const std::string pScreen;
  const std::string pLanguage;
  /// Apart from the app's generator, so that watching does not change what the app does.
  Random pChance;
  const bool pVerbose;
  std::string pHome;
  int pWandered = 0;
  std::set<int> pHeld;
};

bool letLoose(const Arguments& arguments) {
  const auto screens = screensMatching(arguments.pattern);
  std::vector<Task> tasks;
  for (int run = 0; run < arguments.runs; ++run) {
    const std::uint64_t seed = arguments.seed + run;
    for (const std::string& screen : screens) {
      tasks.push_back(
          {fmt::format("{} with seed {}", screen, seed),
           [=] { Monkey(screen, seed, arguments.verbose).play(arguments.actions); },
           fmt::format("To repeat it: ./run monkey '^{}$' --seed {} --runs 1 --actions {} -v",
                       screen, seed, arguments.actions)});
    }
  }
  fmt::print("{} screens, {} runs of {} actions on each, from seed {}: {} actions\n",
             screens.size(), arguments.runs, arguments.actions, arguments.seed,
             static_cast<long long>(tasks.size()) * arguments.actions);
  const bool passed = runApart(tasks);
  if (passed) fmt::print("Nothing broke.\n");
  return passed;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  CLI::App parser("Throws random input at every screen.", "monkey");
  parser.add_option("pattern", arguments.pattern, "Only screens that this expression matches");
  parser.add_option("--seed", arguments.seed, "The first run's seed; by default, the time");
  parser.add_option("--runs", arguments.runs, "Runs on each screen, each with the next seed")
      ->check(CLI::PositiveNumber);
  parser.add_option("--actions", arguments.actions, "Actions in a run")->check(CLI::PositiveNumber);
  parser.add_flag("-v,--verbose", arguments.verbose, "Print every action");
  CLI11_PARSE(parser, argc, argv);
  return exitStatusOf([&] { return letLoose(arguments); });
}
