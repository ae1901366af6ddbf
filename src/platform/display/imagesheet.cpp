#include "platform/display/imagesheet.h"

#include "platform/display/pictures.h"
#include "platform/system/jsontable.h"
#include "platform/system/trace.h"

std::shared_ptr<const ImageSheet> ImageSheet::load(const Path& image, const Path& frameData) {
  auto sheet = std::make_shared<ImageSheet>(gPictures->load(image));
  if (!sheet->picture) return sheet;
  const Json data = loadTable(frameData).value_or(Json());
  const float scale = std::max(numberOf(data, "scale").value_or(1), 0.01f);
  const Vec2 pixels = sheet->picture->size();
  const Transform toShares = Transform::placement({}, 0, {1 / pixels.x, 1 / pixels.y});
  for (const Json& frame : memberOf(data, "frames")) {
    const auto number = [&](const char* key) { return numberOf(frame, key).value_or(0); };
    const Vec2 size{number("width"), number("height")};
    if (!(size.x > 0 && size.y > 0)) {
      sheet->frames.clear();
      break;
    }
    sheet->frames.push_back({toShares(Rect::at({number("x"), number("y")}, size)), size / scale});
  }
  if (sheet->frames.empty()) traceBadResource("Missing or broken frame data: {}", frameData.name);
  return sheet;
}
