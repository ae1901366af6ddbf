/*
 * Reads a picture and the table that cuts it into frames, and hands out one shared sheet for each
 * pair of resource files. The map holds weak pointers, so a sheet goes with its last user and is
 * read again when next wanted.
 */
#include "platform/display/imagesheet.h"

#include <map>
#include <string>
#include <utility>

#include "platform/display/pictures.h"
#include "platform/system/jsontable.h"
#include "platform/system/trace.h"

namespace {

/// The sheets of the resource directory that are in use, so that each is read once however many
/// sprites show it.
std::map<std::pair<std::string, std::string>, std::weak_ptr<const ImageSheet>> gSharedSheets;

}  // namespace

std::shared_ptr<const ImageSheet> ImageSheet::load(const Path& image, const Path& frameData) {
  if (image.directory != Directory::Resource || frameData.directory != Directory::Resource)
    return read(image, frameData);
  auto& shared = gSharedSheets[{image.name, frameData.name}];
  auto sheet = shared.lock();
  if (!sheet) shared = sheet = read(image, frameData);
  return sheet;
}

std::shared_ptr<const ImageSheet> ImageSheet::read(const Path& image, const Path& frameData) {
  const Json data = loadTable(frameData).value_or(Json());
  // The lower limit keeps the divisions by scale away from zero and negative numbers.
  const float scale = std::max(numberOf(data, "scale", frameData.name).value_or(1), 0.01f);
  auto sheet = std::make_shared<ImageSheet>(gPictures->loadAtDensity(image, scale));
  if (!sheet->picture) return sheet;
  const Vec2 pixels = sheet->picture->size();
  // Turns pixels into shares: in a picture 1200 wide, a frame from 0 to 600 becomes 0 to 0.5, and
  // at scale 2 is 300 units wide.
  const Transform toShares = Transform::placement({}, 0, {1 / pixels.x, 1 / pixels.y});
  for (const Json& frame : memberOf(data, "frames")) {
    const auto number = [&](const char* key) {
      return numberOf(frame, key, frameData.name).value_or(0);
    };
    const Vec2 size{number("width"), number("height")};
    if (!(size.x > 0 && size.y > 0)) {
      // One frame without a positive size empties the whole sheet, which leads to the trace below.
      sheet->frames.clear();
      break;
    }
    sheet->frames.push_back({toShares(Rect::at({number("x"), number("y")}, size)), size / scale});
  }
  if (sheet->frames.empty()) traceBadResource("Missing or broken frame data: {}", frameData.name);
  return sheet;
}
