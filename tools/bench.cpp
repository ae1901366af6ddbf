// Measures every screen, and a few fixed loads, at 1334 x 750.

#include <CLI/CLI.hpp>
#include <fmt/core.h>
#include <sys/resource.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>

#include "core/scenenames.h"
#include "platform/desktop/machine.h"
#include "platform/display/emitter.h"
#include "platform/display/image.h"
#include "platform/display/picture.h"
#include "platform/display/shape.h"
#include "platform/display/sprite.h"
#include "platform/render/screen.h"
#include "platform/scene/scenemanager.h"
#include "platform/system/random.h"
#include "scenes/puzzlegame/puzzlecreator.h"
#include "thisbuild.h"
#include "toolkit.h"
#include "util/xmlparser.h"

namespace {

constexpr int kFrames = 150;
/// A drag turns round after this many frames.
constexpr int kFramesToASweep = 25;

/// In real time, unlike all the app's own times.
template <class Work>
Milliseconds timeOf(const Work& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

/// The median and the 99th percentile, as two columns.
std::string spread(std::vector<Milliseconds> times) {
  if (times.empty()) return fmt::format("{:>6} {:>6}", "-", "-");
  std::ranges::sort(times);
  return fmt::format("{:6.2f} {:6.2f}", times[times.size() / 2], times[times.size() * 99 / 100]);
}

double residentMegabytes() { return static_cast<double>(residentBytes()) / (1 << 20); }

/// The most this process has had resident, in MiB.
double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

/// The share of a core that the process spent on work that stands for `frames` steps of the app.
template <class Work>
double shareOfACore(int frames, const Work& work) {
  const std::clock_t start = std::clock();
  work();
  const double busy = 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  return 100 * busy / (frames * kStepTime);
}

/// Runs frames as the window does; `advance` takes a step. Gives the columns of step time, draw
/// time and share redrawn. Frames that are not redrawn do not count towards the draw time,
/// and the count ends early if the app leaves `scene`.
std::string measureFrames(const std::string& scene, const std::function<void(int)>& advance) {
  std::vector<Milliseconds> steps;
  std::vector<Milliseconds> draws;
  for (int frame = 0; frame < kFrames; ++frame) {
    const Milliseconds step = timeOf([&] { advance(frame); });
    if (gScenes->sceneName() != scene) break;
    steps.push_back(step);
    bool drew = false;
    const Milliseconds draw = timeOf([&] { drew = gScreen->present(); });
    if (drew) draws.push_back(draw);
  }
  return fmt::format("{} {} {:4}%", spread(steps), spread(draws),
                     draws.size() * 100 / std::max<std::size_t>(steps.size(), 1));
}

/// Opens the context and compiles the common shaders, also for reduced copies, which the program
/// does only once.
void warmUp() {
  Group& group = gStage->add<Group>();
  group.add<Rectangle>(Rect{0, 0, 50, 50}, kWhite);
  for (const Color color : {kWhite, kWhite.withAlpha(0.5f)}) {
    group.add<Image>(std::make_shared<Picture>(Bitmap::filled(8, 8, color)), Vec2{50, 50});
  }
  group.add<Image>(std::make_shared<Picture>(Bitmap::filled(200, 200, kWhite)), Vec2{10, 10});
  // Drawn at a quarter of its size, it has its reduced copies made.
  group.add<Image>(std::make_shared<Picture>(Bitmap::filled(200, 200, kWhite)), Vec2{50, 50},
                   Vec2{10, 10});
  gScreen->present();
  group.remove();
}

std::string measureDrag(Driver& driver, const std::string& scene) {
  const auto fingerAt = [](int frame) {
    const float share = std::abs(frame % (2 * kFramesToASweep) - kFramesToASweep);
    return gStage->contentArea().pointAt({0.25f + 0.5f * share / kFramesToASweep, 0.4f});
  };
  driver.press(fingerAt(0));
  return measureFrames(scene, [&](int frame) { driver.moveTo(fingerAt(frame + 1)); });
}

void measureScreen(const std::string& screen, std::size_t nameWidth) {
  Driver driver({.decodeAhead = true});
  driver.launch();
  warmUp();
  const Milliseconds build = timeOf([&] {
    driver.open(screen);
    gScreen->present();
  });
  // A copy, since playing may go on to another scene.
  // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
  const std::string scene = gScenes->sceneName();
  goIntoPlay(driver, screen);
  gScreen->present();
  const std::string atRest = measureFrames(scene, [&](int) { driver.step(); });
  // Left alone for a while, all that it does by itself, drawing included.
  driver.wait(3000);
  const double still = shareOfACore(kFrames, [&] {
    for (int frame = 0; frame < kFrames; ++frame) {
      driver.step();
      gScreen->present();
    }
  });
  const std::string dragged = measureDrag(driver, scene);
  fmt::print("{:{}} {:6.0f} {:5.0f} | {} {:5.1f}% | {}\n", screen, nameWidth, build,
             residentMegabytes(), atRest, still, dragged);
  requireResources(driver);
}

/// From nothing to the town on the screen: the platform, the app, and the town built and drawn.
void measureLaunch(std::size_t nameWidth) {
  std::optional<Driver> driver;
  const Milliseconds took = timeOf([&] {
    driver.emplace(DriverOptions{.decodeAhead = true});
    driver->launch();
    driver->open(scenes::kMainMenu);
    gScreen->present();
  });
  fmt::print("{:{}} {:6.0f} {:5.0f} | from nothing to the town on the screen\n", "launch",
             nameWidth, took, residentMegabytes());
}

/// Every screen of the app in one run, as a child goes from one to the next, ten times over: the
/// most resident in the first tour and after the tenth.
void measureTours(std::size_t nameWidth) {
  constexpr int kTours = 10;
  auto screens = screensMatching("");
  // The editor is another program.
  std::erase_if(screens, [](const std::string& name) { return name.find("editor") != name.npos; });
  Driver driver({.decodeAhead = true});
  driver.launch();
  std::vector<double> peaks;
  for (int tour = 0; tour < kTours; ++tour) {
    for (const std::string& screen : screens) {
      driver.open(screen);
      goIntoPlay(driver, screen);
      for (int frame = 0; frame < 30; ++frame) {
        driver.step();
        gScreen->present();
      }
    }
    peaks.push_back(peakMegabytes());
  }
  fmt::print(
      "{:{}} {:>6} {:5.0f} | {} screens: {:.0f} MiB at the peak of the first tour, {:.0f} "
      "after {}, {:+.1f}%\n",
      "tours", nameWidth, "-", residentMegabytes(), screens.size(), peaks.front(), peaks.back(),
      kTours, 100 * (peaks.back() / peaks.front() - 1));
  requireResources(driver);
}

/// All that the content build made, which goes with the program.
void measureResources(std::size_t nameWidth) {
  std::uintmax_t bytes = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(resourceFolder())) {
    if (entry.is_regular_file()) bytes += entry.file_size();
  }
  fmt::print("{:{}} {:>6} {:>5} | {:.1f} MiB of built resources\n", "resources", nameWidth, "-",
             "-", static_cast<double>(bytes) / (1 << 20));
}

/// Starts a game again once it has been won, from the overlay's middle level or play button.
void replayWhenWon(Driver& driver) {
  if (gScenes->overlayName() != scenes::kGameCompleted || gScenes->inTransition()) return;
  for (const char* button : {"level2", "playbutton"}) {
    if (const Image* image = driver.image(button)) return driver.tap(*image);
  }
}

/// A child at play: a finger that taps, sweeps and holds anywhere but on the way out at the top
/// right, and a device that is tilted now and then.
void playAtRandom(Driver& driver, int frame) {
  constexpr int kFramesToAnAct = 12;
  const Rect area = gStage->contentArea();
  const auto anyPoint = [&] {
    const Vec2 point = area.pointAt({gRandom->fraction(), gRandom->fraction()});
    return point.x > area.pointAt({0.8f, 0}).x && point.y < area.pointAt({0, 0.25f}).y
               ? area.center()
               : point;
  };
  const int act = frame % kFramesToAnAct;
  if (act == 0) {
    if (tapIntoPlay(driver)) return;
    replayWhenWon(driver);
    driver.press(anyPoint());
    driver.tilt(gRandom->fraction() - 0.5f, gRandom->fraction() - 0.5f);
  } else if (act < kFramesToAnAct - 2) {
    driver.moveTo(anyPoint());
  } else if (act == kFramesToAnAct - 2) {
    driver.release();
  }
}

/// Plays a screen for minutes on end: the busiest steps, the frames, and whether memory grows.
void measureLongPlay(const std::string& screen, std::size_t nameWidth, int minutes) {
  Driver driver({.decodeAhead = true});
  driver.launch();
  warmUp();
  driver.open(screen);
  // A copy, since playing may go on to another scene.
  // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
  const std::string scene = gScenes->sceneName();
  goIntoPlay(driver, screen);
  std::vector<Milliseconds> steps;
  std::vector<Milliseconds> draws;
  double afterAMinute = 0;
  double halfway = 0;
  Milliseconds worst = 0;
  std::string worstAt;
  const int frames = minutes * 60 * kStepsPerSecond;
  int frame = 0;
  for (; frame < frames && gScenes->sceneName() == scene; ++frame) {
    playAtRandom(driver, frame);
    steps.push_back(timeOf([&] { driver.step(); }));
    if (steps.back() > worst) {
      worst = steps.back();
      worstAt = fmt::format("{:.1f} min, {}", frame / (60.0 * kStepsPerSecond),
                            gScenes->overlayName().empty() ? "in play" : gScenes->overlayName());
    }
    bool drew = false;
    const Milliseconds draw = timeOf([&] { drew = gScreen->present(); });
    if (drew) draws.push_back(draw);
    if (frame == 60 * kStepsPerSecond) afterAMinute = residentMegabytes();
    if (frame == frames / 2) halfway = residentMegabytes();
  }
  std::ranges::sort(steps);
  fmt::print("{:{}} {:5.1f} | {:6.2f} {:6.2f} {:6.2f} | {} | {:5.0f} {:5.0f} {:5.0f}\n", screen,
             nameWidth, frame / (60.0 * kStepsPerSecond), steps[steps.size() / 2],
             steps[steps.size() * 999 / 1000], steps.back(), spread(draws), afterAMinute, halfway,
             residentMegabytes());
  fmt::print("{:{}} the longest step at {}\n", "", nameWidth, worstAt);
  requireResources(driver);
}

/// Colours that differ from pixel to pixel. One that is not opaque fades in and out in bands.
std::shared_ptr<Picture> pattern(int width, int height, bool opaque) {
  Bitmap pixels = Bitmap::filled(width, height, kTransparent);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float opacity = opaque ? 1 : 0.5f + std::sin((x + y) / 40.f);
      pixels.set(
          x, y,
          {1.f * x / width, 1.f * y / height, gRandom->fraction(), std::clamp(opacity, 0.f, 1.f)});
    }
  }
  return std::make_shared<Picture>(std::move(pixels));
}

Vec2 anywhere() {
  return gStage->contentArea().pointAt({gRandom->fraction(), gRandom->fraction()});
}

void addReferenceScene() {
  for (const bool opaque : {true, false, false}) {
    gStage->add<Image>(pattern(1334, 750, opaque), gStage->contentSize(), gStage->center());
  }
  const auto sheet = std::make_shared<ImageSheet>(
      pattern(400, 200, false),
      std::vector<ImageSheet::Frame>{{{0, 0, 0.5f, 1}, {100, 100}}, {{0.5f, 0, 1, 1}, {100, 100}}});
  for (int i = 0; i < 60; ++i) {
    auto& sprite = gStage->add<Sprite>(std::vector<SpriteSequence>{{"walk", sheet, 1, 2, 300}});
    sprite.setPosition(anywhere());
    sprite.play();
    sprite.scope().tween(
        sprite, {.position = anywhere(), .rotation = 90, .time = 3000, .iterations = kForever});
  }
  gStage->add<Emitter>(EmitterDescription{.texture = pattern(64, 64, false),
                                          .blend = Blend::Add,
                                          .rate = 200,
                                          .speed = {100, 350},
                                          .spin = {-90, 90}},
                       gStage->center());
}

void measureReferenceScene(std::size_t nameWidth) {
  Driver driver;
  addReferenceScene();
  driver.wait(1000);
  gScreen->present();
  const std::size_t particles = driver.find<Emitter>()->particleCount();
  const std::string moving = measureFrames({}, [&](int) { driver.step(); });
  fmt::print("{:{}} {:>6} {:5.0f} | {} | 3 layers, 60 sprites, {} particles\n", "reference scene",
             nameWidth, "-", residentMegabytes(), moving, particles);

  gTweens->cancelAll();
  for (Sprite* sprite : driver.all<Sprite>()) sprite->pause();
  driver.find<Emitter>()->pause();
  const std::clock_t start = std::clock();
  measureFrames({}, [&](int) { driver.step(); });
  const double busy = 1000.0 * (std::clock() - start) / CLOCKS_PER_SEC;
  fmt::print("\nStanding still, that scene takes {:.2f}% of a core.\n",
             100 * busy / (kFrames * kStepTime));
}

/// A long drawing on the paint board: what a stroke costs from its first segment to its flatten,
/// at the start and after hundreds, and what the flatten itself costs.
void measureStrokes(std::size_t nameWidth) {
  constexpr int kStrokes = 500;
  Driver driver({.decodeAhead = true});
  driver.launch();
  warmUp();
  driver.open(scenes::kPaint);
  driver.wait(500);
  gScreen->present();
  std::vector<Milliseconds> strokes;
  std::vector<Milliseconds> flattens;
  std::vector<Milliseconds> frames;
  for (int i = 0; i < kStrokes; ++i) {
    const float y = 100 + static_cast<float>(i % 50) * 12;
    Milliseconds flatten = 0;
    Milliseconds frame = 0;
    strokes.push_back(timeOf([&] {
      driver.press({400, y});
      gScreen->present();
      for (int k = 1; k <= 6; ++k) {
        driver.moveTo({400 + 110.f * static_cast<float>(k), y + 3.f * static_cast<float>(k)});
        gScreen->present();
      }
      driver.release();
      // The board is flattened in the first of these steps, and cleared in the second.
      for (int k = 0; k < 3; ++k) {
        const Milliseconds step = timeOf([&] { driver.step(); });
        const Milliseconds draw = timeOf([&] { gScreen->present(); });
        if (step > flatten) {
          flatten = step;
          frame = step + draw;
        }
      }
    }));
    flattens.push_back(flatten);
    frames.push_back(frame);
  }
  const auto median = [](std::vector<Milliseconds> times) {
    std::ranges::sort(times);
    return times[times.size() / 2];
  };
  const auto tenFrom = [&](int first) {
    return std::vector<Milliseconds>(strokes.begin() + first, strokes.begin() + first + 10);
  };
  fmt::print(
      "{:{}} {:>6} {:5.0f} | strokes 1-10 {:.2f} ms, 491-500 {:.2f} ms; flatten {}, its frame {}\n",
      "500 strokes of paint", nameWidth, "-", residentMegabytes(), median(tenFrom(0)),
      median(tenFrom(kStrokes - 10)), spread(flattens), spread(frames));
}

void measureParsing() {
  std::string book = R"(<book id="large"><scenes>)";
  for (int scene = 0; book.size() < 1'000'000; ++scene) {
    book += fmt::format(R"(<scene id="scene{}" type="bookscene"><layers><layer>)", scene);
    for (int item = 0; item < 40; ++item) {
      book += fmt::format(R"(
        <item type="image" id="item{0}" left="{0}" top="480" width="100" height="100">
          <file>picture{0}.png</file><translation lang="en">Cats &amp; dogs</translation>
        </item>)",
                          item);
    }
    book += "</layer></layers></scene>\n";
  }
  book += "</scenes></book>";
  std::vector<Milliseconds> times(9);
  std::ranges::generate(times, [&] { return timeOf([&] { XmlParser::ParseXmlText(book); }); });
  std::ranges::sort(times);
  fmt::print("A book of 1 MB is parsed in {:.1f} ms.\n", times[times.size() / 2]);
}

/// The jigsaw's heaviest moments: cutting the picture into 35 pieces, and a piece dragged over
/// the board among others.
void measureJigsaw() {
  Driver driver({.decodeAhead = true});
  driver.launch();
  warmUp();
  const auto layout = XmlParser::loadElement("resource/puzzlegame/layouts/layout7x5.xml", "layout");
  const XmlNode* puzzle = layout ? layout->child("puzzle") : nullptr;
  const XmlNode* pieces = puzzle ? puzzle->child("pieces") : nullptr;
  if (!pieces) throw std::runtime_error("the jigsaw's layout of 35 pieces is missing");
  const Path picture = "resource/puzzlegame/puzzlepackage1/scene1.jpg";
  const Milliseconds first = timeOf([&] { cutPieces(picture, false, *pieces); });
  std::vector<Milliseconds> cuts(9);
  std::ranges::generate(cuts, [&] { return timeOf([&] { cutPieces(picture, false, *pieces); }); });
  std::ranges::sort(cuts);
  fmt::print("35 jigsaw pieces are cut in {:.1f} ms, or {:.1f} ms with the picture's decoding.\n",
             cuts[cuts.size() / 2], first);

  driver.open("scenes.puzzlegame.puzzlecreator#35");
  const Rect screen = gStage->contentArea();
  const auto trayPiece = [&] {
    for (Image* piece : driver.images(kPieceName)) {
      const Vec2 at = piece->contentBounds().center();
      if (at.x < screen.pointAt({0.15f, 0}).x && screen.contains(at)) return at;
    }
    throw std::runtime_error("no piece in the jigsaw's tray");
  };
  for (int loose = 0; loose < 15; ++loose) {
    const Vec2 from = trayPiece();
    driver.press(from);
    driver.moveTo(from + Vec2{12, 0});
    driver.moveTo(screen.pointAt({0.3f + 0.1f * (loose % 5), 0.25f + 0.25f * (loose / 5)}), 0, 4);
    driver.release();
    driver.wait(500);
  }
  const Vec2 from = trayPiece();
  driver.press(from);
  driver.moveTo(from + Vec2{12, 0});
  int frame = 0;
  const std::string dragged = measureFrames(gScenes->sceneName(), [&](int) {
    const float share = std::abs(++frame % 50 - 25) / 25.f;
    driver.moveTo(screen.pointAt({0.25f + 0.5f * share, 0.3f + 0.3f * share}));
  });
  fmt::print("A jigsaw piece dragged among 15 others, step and draw: {}\n", dragged);
  requireResources(driver);
}

void printHeading(std::size_t nameWidth) {
  const std::string columns =
      fmt::format("{:>6} {:>6} {:>6} {:>6} {:>5}", "step", "99%", "draw", "99%", "drawn");
  const std::string alone = columns + fmt::format(" {:>6}", "core");
  fmt::print("{:{}} | {:{}} | {}\n", "Times in ms: the median and the 99th percentile",
             nameWidth + 13, "left alone, then still", alone.size(), "while a finger drags");
  fmt::print("{:{}} {:>6} {:>5} | {} | {}\n", "screen", nameWidth, "build", "MiB", alone, columns);
}

bool measurePlay(const std::string& pattern, int minutes) {
  const auto screens = screensMatching(pattern);
  std::size_t width = 36;
  for (const std::string& screen : screens) width = std::max(width, screen.size());
  fmt::print("{:{}} {:>5} | {:>6} {:>6} {:>6} | {:>6} {:>6} | {:>5} {:>5} {:>5}\n",
             "Played at random", width, "min", "step", "99.9%", "max", "draw", "99%", "MiB 1",
             "half", "end");
  std::vector<Task> tasks;
  for (const std::string& screen : screens) {
    tasks.push_back({screen, [=] { measureLongPlay(screen, width, minutes); }});
  }
  return runApart(tasks, 1);
}

bool measure(const std::string& pattern) {
  const std::string kFixedLoads = "reference";
  const std::string kStrokeLoad = "strokes";
  const std::string kJigsawLoad = "jigsaw";
  const std::string kTourLoad = "tours";
  const bool fixedOnly = pattern == kFixedLoads || pattern == kStrokeLoad ||
                         pattern == kJigsawLoad || pattern == kTourLoad;
  const auto screens = fixedOnly ? std::vector<std::string>{} : screensMatching(pattern);
  std::size_t width = 36;
  for (const std::string& screen : screens) width = std::max(width, screen.size());
  std::vector<Task> tasks;
  for (const std::string& screen : screens) {
    tasks.push_back({screen, [=] { measureScreen(screen, width); }});
  }
  if (pattern.empty() || pattern == kFixedLoads) {
    tasks.push_back({"the launch", [=] { measureLaunch(width); }});
    tasks.push_back({"the resources", [=] { measureResources(width); }});
    tasks.push_back({"the reference scene", [=] { measureReferenceScene(width); }});
    tasks.push_back({"parsing", measureParsing});
  }
  if (pattern.empty() || pattern == kTourLoad)
    tasks.push_back({"the tours", [=] { measureTours(width); }});
  if (pattern.empty() || pattern == kStrokeLoad) {
    tasks.push_back({"a long drawing", [=] { measureStrokes(width); }});
  }
  if (pattern.empty() || pattern == kFixedLoads || pattern == kJigsawLoad)
    tasks.push_back({"the jigsaw", measureJigsaw});
  printHeading(width);
  return runApart(tasks, 1);
}

}  // namespace

int main(int argc, char** argv) {
  std::string pattern;
  int minutes = 0;
  CLI::App parser("Measures every screen.", "bench");
  parser.add_option(
      "pattern", pattern,
      "Only screens that this expression matches; 'reference' for the fixed loads (the "
      "launch, the resources' size, a reference scene), 'tours' for ten tours of "
      "every screen, "
      "'strokes' for a long drawing, 'jigsaw' for the cutting and dragging of 35 "
      "pieces");
  parser.add_option("--play", minutes,
                    "Plays each screen at random for that many minutes of its own time instead");
  CLI11_PARSE(parser, argc, argv);
  return exitStatusOf(
      [&] { return minutes > 0 ? measurePlay(pattern, minutes) : measure(pattern); });
}
