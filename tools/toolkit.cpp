/*
 * Picks screens by pattern, taps from a book scene into its game, and runs tasks in forked
 * children. The tapping code keeps no state of its own: it asks the scene and the driver afresh at
 * each step which button leads on. A child's outcome reaches the parent only as a wait status, so
 * the reason for an exception is printed by the child itself.
 */
#include "toolkit.h"

#include <fmt/format.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <map>
#include <regex>
#include <set>
#include <thread>

#include "core/scenenames.h"
#include "screens.h"

namespace {

/// The play button springs in 1500 ms after a game starts.
constexpr Milliseconds kLongestWaitToPlay = 2500;
constexpr int kMostTapsToPlay = 4;
constexpr unsigned kLongestTaskSeconds = 600;

bool isInBook() { return gScenes->sceneName().starts_with(scenes::kBookScenePrefix); }

Image* wayIntoPlay(const Driver& driver) {
  if (!isInBook() || gScenes->inTransition()) return nullptr;
  // The chooser is itself an overlay, so it must be tested before the line that gives up under any
  // overlay.
  if (gScenes->overlayName() == scenes::kChooseGameLevel) return driver.image("level2");
  return gScenes->overlay() ? nullptr : driver.image("playbutton");
}

[[noreturn]] void runAsChild(const Task& task) {
  ::alarm(kLongestTaskSeconds);
  // Exiting here keeps the child from returning into the parent's loop and forking tasks itself.
  std::exit(exitStatusOf([&] {
    task.work();
    return true;
  }));
}

std::string describeEnd(int status) {
  if (!WIFSIGNALED(status)) return "see above";
  return WTERMSIG(status) == SIGALRM ? "it never ended" : ::strsignal(WTERMSIG(status));
}

}  // namespace

std::vector<std::string> screensMatching(const std::string& pattern) {
  const Driver driver;
  const std::regex wanted(pattern);
  auto names = screenNames();
  requireResources(driver);
  std::erase_if(names, [&](const std::string& name) { return !std::regex_search(name, wanted); });
  if (names.empty()) throw std::runtime_error("no screen matches '" + pattern + "'");
  return names;
}

bool tapIntoPlay(Driver& driver) {
  if (!wayIntoPlay(driver)) return false;
  // Buttons spring in, and cannot be hit while they are tiny.
  driver.wait(600);
  // Looked up again, since the scene may have changed during the wait.
  const Image* button = wayIntoPlay(driver);
  if (button) driver.tap(*button);
  driver.settle();
  return button != nullptr;
}

void goIntoPlay(Driver& driver, const std::string& screen) {
  // Not for a screen that only lies over a book's scene, as the level chooser does.
  if (screen.find('/') == std::string::npos) return;
  const auto asks = [&] { return wayIntoPlay(driver) != nullptr; };
  // A level chooser followed by a play button takes two taps; a third wait then runs out and ends
  // the loop.
  for (int taps = 0; taps < kMostTapsToPlay && driver.waitUntil(asks, kLongestWaitToPlay); ++taps) {
    tapIntoPlay(driver);
  }
}

void requireResources(const Driver& driver) {
  // The set reports a resource met several times just once.
  const std::set lines(driver.badResources.begin(), driver.badResources.end());
  if (!lines.empty()) throw std::runtime_error(fmt::format("{}", fmt::join(lines, "\n")));
}

// hardware_concurrency may return 0, and with no slots runApart would never start a child.
int coreCount() { return std::max<int>(std::thread::hardware_concurrency(), 1); }

bool runApart(const std::vector<Task>& tasks, int atOnce) {
  std::map<pid_t, const Task*> running;
  bool passed = true;
  // With three tasks and two slots: fork two, reap one, fork the third, reap the rest.
  for (auto next = tasks.begin(); next != tasks.end() || !running.empty();) {
    if (next != tasks.end() && std::ssize(running) < atOnce) {
      // Unflushed output would be copied into the child and printed twice.
      std::fflush(nullptr);
      const pid_t child = ::fork();
      if (child < 0) throw std::runtime_error("cannot start a process");
      if (child == 0) runAsChild(*next);
      running[child] = &*next++;
      continue;
    }
    int status = 0;
    // Whichever child ends first frees its slot.
    const auto ended = running.extract(::wait(&status));
    if (!ended || status == 0) continue;
    const Task& task = *ended.mapped();
    fmt::print(stderr, "FAILED: {} ({}). {}\n", task.label, describeEnd(status), task.advice);
    passed = false;
  }
  return passed;
}

int exitStatusOf(const std::function<bool()>& body) {
  try {
    return body() ? EXIT_SUCCESS : EXIT_FAILURE;
  } catch (const std::exception& error) {
    fmt::print(stderr, "{}\n", error.what());
    return EXIT_FAILURE;
  }
}
