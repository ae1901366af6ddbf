// Writes a picture of every screen in every shape of display, and contact sheets of them.

#include <CLI/CLI.hpp>
#include <fmt/core.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>

#include "core/booksystem/config.h"
#include "platform/desktop/machine.h"
#include "platform/desktop/window.h"
#include "platform/display/picture.h"
#include "platform/display/shape.h"
#include "platform/display/text.h"
#include "platform/render/screen.h"
#include "platform/scene/scenemanager.h"
#include "platform/system/files.h"
#include "toolkit.h"

namespace fs = std::filesystem;

namespace {

// The defaults hold for any option the command line leaves out. An empty pattern does more than
// match: it also makes makeGallery clear each shape's folder first.
struct Arguments {
  std::string pattern;
  std::string language = "en";
  Milliseconds wait = 3000;
  std::vector<std::string> shapes{"1024x768", "1334x750", "1560x720"};
};

const Path kSamplePhoto = "resource/users/character3.png";

constexpr std::size_t kSheetColumns = 3;
constexpr std::size_t kScreensToASheet = 12;
constexpr float kThumbnailWidth = 560;
constexpr float kLabelHeight = 40;
constexpr float kGap = 12;

fs::path galleryFolder() { return fs::path(programFolder()).parent_path() / "gallery"; }

std::string nameOf(PixelSize display) {
  return fmt::format("{}x{}", display.width, display.height);
}

// The name is taken by value because it is edited in place. A slash becomes an underscore, so
// "a/b" is the file a_b.png and not a folder.
fs::path fileFor(std::string screen, PixelSize display) {
  std::ranges::replace_if(
      screen, [](unsigned char c) { return !std::isalnum(c) && c != '.' && c != '-'; }, '_');
  return galleryFolder() / nameOf(display) / (screen + ".png");
}

// The file's folder must exist already, as a stream does not create one. Flushing before the test
// lets it catch a failed write as well as a failed opening.
void save(const Bitmap& pixels, const fs::path& file) {
  std::ofstream out(file, std::ios::binary);
  out << pixels.encodePng() << std::flush;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

/// A fresh app, with one screen open.
class Sitting final : public Driver {
 public:
  // The languages are set between two launches, so that the screen opens in an app that started
  // with them.
  Sitting(const std::string& screen, PixelSize display, const Arguments& arguments)
      : Driver({.device = {.pixelWidth = display.width, .pixelHeight = display.height}}) {
    launch();
    gConfig->setLanguage(arguments.language);
    gConfig->setTextLanguage(arguments.language);
    gConfig->setVoiceLanguage(arguments.language);
    launch();
    // The stand-in camera gives a plain colour, which the photo avatar screen would show as its
    // photo; a picture of a child is nearer to what a camera sees.
    if (const auto photo = gFiles->read(kSamplePhoto))
      desktop.camera.photo = Bitmap::decode(*photo);
    open(screen);
  }
};

/// How long a screen stays, if it passes on by itself before its picture is due. Runs repeat
/// exactly, so a rehearsal tells.
std::optional<Milliseconds> lifeOf(const std::string& screen, PixelSize display,
                                   const Arguments& arguments) {
  Sitting rehearsal(screen, display, arguments);
  const Milliseconds opened = gClock->now();
  const Handle<Scene> scene = gScenes->scene();
  std::optional<Milliseconds> leftAt;
  // Declared after the variables its listener refers to, and so destroyed before them.
  Scope watching;
  watching.everyFrame([&] {
    if (!leftAt && gScenes->scene() != scene.get()) leftAt = gClock->now();
  });
  goIntoPlay(rehearsal, screen);
  rehearsal.wait(arguments.wait);
  if (!leftAt) return std::nullopt;
  return *leftAt - opened;
}

// The old picture goes first, so that a failure cannot leave it to pass for a new one. A screen
// that left after 2400 ms in rehearsal is taken at 1600 ms, while it still shows, and is not sent
// into play. Resources are checked last, when the picture is already saved.
void picture(const std::string& screen, PixelSize display, const Arguments& arguments) {
  fs::remove(fileFor(screen, display));
  const auto life = lifeOf(screen, display, arguments);
  Sitting sitting(screen, display, arguments);
  if (!life) goIntoPlay(sitting, screen);
  sitting.wait(life ? *life * 2 / 3 : arguments.wait);
  save(sitting.screenshot(), fileFor(screen, display));
  requireResources(sitting);
}

// A file that cannot be opened adds no bytes, so the decoder is then given an empty string.
std::shared_ptr<Picture> loadPicture(const fs::path& file) {
  std::ostringstream bytes;
  bytes << std::ifstream(file, std::ios::binary).rdbuf();
  return std::make_shared<Picture>(Bitmap::decode(bytes.str()));
}

void contactSheet(std::span<const std::string> screens, PixelSize display, const fs::path& file) {
  const Driver driver;
  // The height keeps the display's proportions: 1024x768 gives 560 by 420, and 1334x750 gives 560
  // by 315.
  const Vec2 size{kThumbnailWidth, std::round(kThumbnailWidth * display.height / display.width)};
  Group& sheet = gStage->add<Group>();
  for (std::size_t i = 0; i < screens.size(); ++i) {
    // At 1024x768, index 4 is column 1 of row 1, centred on (572, 460). Its label goes at y 685,
    // in the strip between its lower edge at 670 and the next row at 710.
    const Vec2 center{(size.x + kGap) * (i % kSheetColumns),
                      (size.y + kLabelHeight) * (i / kSheetColumns)};
    sheet.add<Image>(loadPicture(fileFor(screens[i], display)), size, center);
    sheet.add<Text>(screens[i], TextStyle{.size = 20}, center + Vec2{0, size.y / 2 + 15});
  }
  gStage->background = Color::hex(0x303038);
  // Capturing the group's bounds fits the picture to the thumbnails there are, so a last sheet
  // with few of them comes out smaller.
  save(gScreen->capture(sheet.contentBounds().grown(kGap)), file);
}

// Each task holds a span into the caller's vector, not a copy of the names, so that vector must
// stay alive and unchanged until the tasks have run.
std::vector<Task> sheetTasks(const std::vector<std::string>& screens, PixelSize display) {
  const auto sheetFile = [&](std::size_t number) {
    return galleryFolder() / fmt::format("sheet-{}-{}.png", nameOf(display), number);
  };
  // Sheets are numbered from 1 without gaps, so removal stops at the first number that has no
  // file. A run with fewer sheets thus leaves no old ones behind.
  for (std::size_t stale = 1; fs::remove(sheetFile(stale));) ++stale;
  std::vector<Task> tasks;
  for (std::span rest = screens; !rest.empty();) {
    // Thirty screens make sheets of 12, 12 and 6.
    const auto some = rest.first(std::min(rest.size(), kScreensToASheet));
    const fs::path file = sheetFile(tasks.size() + 1);
    tasks.push_back({file.filename(), [=] { contactSheet(some, display, file); }});
    rest = rest.subspan(some.size());
  }
  return tasks;
}

bool makeGallery(const Arguments& arguments) {
  const auto screens = screensMatching(arguments.pattern);
  std::vector<Task> pictures;
  std::vector<Task> sheets;
  for (const std::string& shape : arguments.shapes) {
    const PixelSize display = PixelSize::parse(shape);
    // With a pattern, the pictures of the other screens are kept.
    if (arguments.pattern.empty()) fs::remove_all(galleryFolder() / nameOf(display));
    fs::create_directories(galleryFolder() / nameOf(display));
    for (const std::string& screen : screens) {
      pictures.push_back(
          {screen + " at " + nameOf(display), [=] { picture(screen, display, arguments); }});
    }
    std::ranges::copy(sheetTasks(screens, display), std::back_inserter(sheets));
  }
  // The sheets read the files that the pictures write, so the pictures must finish first. Both
  // results are stored before they are combined, so a failed picture does not stop the sheets.
  const bool pictured = runApart(pictures);
  const bool collected = runApart(sheets);
  fmt::print("{} pictures and {} contact sheets are in {}\n", pictures.size(), sheets.size(),
             galleryFolder().string());
  return pictured && collected;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  CLI::App parser("Writes a picture of every screen to build/gallery/.", "gallery");
  parser.add_option("pattern", arguments.pattern, "Only screens that this expression matches");
  parser.add_option("--language", arguments.language, "The language of the texts")
      ->check(CLI::IsMember(thisBuild().availableLanguages));
  parser.add_option("--wait", arguments.wait, "How long each screen runs first")->type_name("MS");
  // Each use of the option takes a single value, so in "--shape 800x600 menu" the last word is
  // still the pattern.
  parser.add_option("--shape", arguments.shapes, "A display's size, in place of the usual three")
      ->allow_extra_args(false)
      ->type_name("WxH");
  // On a bad option or a request for help, this macro returns from main, and no gallery is made.
  CLI11_PARSE(parser, argc, argv);
  return exitStatusOf([&] { return makeGallery(arguments); });
}
