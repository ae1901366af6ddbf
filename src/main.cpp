/*
 * Starts the desktop program: reads the command line, checks it, then opens the window and the
 * sound and hands over to the event loop. Values flow from `Arguments` into `PlatformOptions`,
 * which is filled in two steps, since the first few are enough for listing the screens. Requests
 * that only print, or that name an unknown screen, end before a window opens. A
 * `std::runtime_error` thrown on the way ends up in `main` as one message and exit code 1.
 */
#include <CLI/CLI.hpp>
#include <fmt/core.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>

#include "app.h"
#include "platform/audio/openaloutput.h"
#include "platform/desktop/desktopclipboard.h"
#include "platform/desktop/eventloop.h"
#include "platform/desktop/linuxdesktop.h"
#include "platform/desktop/machine.h"
#include "platform/desktop/window.h"
#include "platform/platform.h"
#include "screens.h"
#include "thisbuild.h"

namespace {

struct Arguments {
  std::optional<std::string> window;
  std::optional<std::string> open;
  std::optional<std::string> device;
  // Counts in whole seconds, so two starts within one second get the same seed.
  std::uint64_t seed = std::time(nullptr);
  bool list = false;
};

void describeOptions(CLI::App& parser, Arguments& arguments) {
  parser.add_option("--window", arguments.window, "Play in a window of that size, not full-screen")
      ->type_name("WxH");
  parser.add_option("--open", arguments.open, "Start at a scene, or at <book id>/<scene id>")
      ->type_name("NAME");
  parser.add_flag("--list", arguments.list, "Print all that --open takes");
  parser.add_option("--seed", arguments.seed, "Fix the random generator")->type_name("N");
  parser.add_option("--device", arguments.device, "The platform name to report, such as Android")
      ->type_name("NAME");
}

PlatformOptions platformOptions(const Arguments& arguments) {
  if (!std::filesystem::exists(resourceFolder() + "/strings.lan")) {
    throw std::runtime_error("the resources are missing from " + resourceFolder() +
                             "; ./run build makes them");
  }
  return {.directories = userDirectories("pompom", resourceFolder()),
          .seed = arguments.seed,
          .defaultFont = kDefaultFont};
}

/// Looks at the resources only, so that asking does not count as the app's first start.
std::vector<std::string> listScreens(const PlatformOptions& options) {
  // Gone again when the function returns, before `run` makes the one that plays.
  const Platform platform(options);
  return screenNames();
}

void run(const Arguments& arguments) {
  const auto size =
      arguments.window ? std::optional(PixelSize::parse(*arguments.window)) : std::nullopt;
  PlatformOptions options = platformOptions(arguments);
  if (arguments.list) {
    for (const std::string& name : listScreens(options)) fmt::print("{}\n", name);
    return;
  }
  if (arguments.open && std::ranges::count(listScreens(options), *arguments.open) == 0) {
    throw std::runtime_error("there is no screen " + *arguments.open + "; --list prints them all");
  }

  const auto window = Window::open("Pompom", size);
  window->setIcon(resourceFolder() + "/resource/common/appicon.png");
  // May be null, and then the app plays in silence.
  const auto audioOutput = OpenAlOutput::openDefault();
  LinuxDesktop desktop({.album = picturesFolder() + "/Pompom"});
  // The options hold bare pointers to the desktop, clipboard, window and audio output. All four
  // are declared before `platform`, so they are destroyed after it.
  options.desktop = &desktop;
  DesktopClipboard clipboard;
  options.clipboard = &clipboard;
  options.window = window.get();
  options.audioOutput = audioOutput.get();
  options.decodeAhead = true;
  options.device = describeMachine(*window);
  if (arguments.device) options.device.platformName = *arguments.device;

  Platform platform(options);
  App app(thisBuild());
  // `start` is the fallback: it runs without `--open`, and also when `openScreen` gives false.
  if (!arguments.open || !openScreen(*arguments.open)) app.start();
  runEventLoop(platform, *window);
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  CLI::App parser("Pompom: a town of games for children of three to six.", "pompom");
  describeOptions(parser, arguments);
  try {
    // CLI11 throws its errors as kinds of `std::runtime_error`, `CallForHelp` among them, so the
    // handler for help has to stay first; otherwise `--help` would be reported as a failure.
    parser.parse(argc, argv);
    run(arguments);
  } catch (const CLI::CallForHelp&) {
    fmt::print("{}", parser.help());
  } catch (const std::runtime_error& error) {
    fmt::print(stderr, "pompom: {}\n", error.what());
    return 1;
  }
  return 0;
}
