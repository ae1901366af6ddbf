/*
 * Reads the layout of the chosen grid, cuts the picture into pieces by the rectangles listed
 * there, and passes them on to the board. create only keeps the parameters; enter does all the
 * work and leaves for the board scene in the same call. cutPieces captures the picture once and
 * crops every piece out of that one capture.
 */
#include "scenes/puzzlegame/puzzlecreator.h"

#include "core/scenenames.h"
#include "platform/display/group.h"
#include "platform/display/image.h"
#include "platform/render/screen.h"
#include "util/xmlparser.h"

namespace {

constexpr Transition kToBoard = fade(300);
constexpr Vec2 kPictureSize = PuzzleCreator::kPictureSize;

/// The pieces' rectangles in picture units, in piece order.
std::vector<Rect> pieceAreas(const XmlNode& pieces) {
  std::vector<Rect> areas;
  const std::vector<XmlNode*> items = pieces.children("item");
  for (auto item = items.rbegin(); item != items.rend(); ++item) {
    areas.push_back(Rect::around((*item)->position(), (*item)->size()));
  }
  return areas;
}

}  // namespace

void PuzzleCreator::create(const SceneParams& params) { pParams = params.as<PuzzleCutParams>(); }

void PuzzleCreator::enter() {
  const PuzzleGrid grid{pParams.columns, pParams.rows};
  const std::string layout = layoutFileOf(grid);
  const auto root = XmlParser::loadElement("resource/puzzlegame/layouts/" + layout, "layout");
  const XmlNode* puzzle = root ? root->child("puzzle") : nullptr;
  const XmlNode* pieces = puzzle ? puzzle->child("pieces") : nullptr;
  PuzzleBoardParams board{.layout = layout, .puzzleId = pParams.puzzleId};
  // If the layout, its puzzle element or its pieces element is missing, the board still opens,
  // with an empty list of pieces.
  if (pieces) {
    board.pieces = cutPieces(pictureOf(pParams.puzzleId), pParams.puzzleId.isCustom(), *pieces);
  }
  gScenes->gotoScene(scenes::kPuzzle, kToBoard, std::move(board));
}

std::vector<std::shared_ptr<Picture>> cutPieces(const Path& file, bool isPhoto,
                                                const XmlNode& pieces) {
  const std::vector<Rect> areas = pieceAreas(pieces);
  // The union below starts from the first area, so there must be at least one.
  if (areas.empty()) return {};
  // The picture is captured by itself, so that nothing else on the screen, such as the side bars
  // of a wide one, gets into the pieces; it is never shown.
  Group easel;
  Image& picture = isPhoto ? easel.add<Image>(file) : easel.add<Image>(file, kPictureSize);
  picture.anchor = {0, 0};
  // One factor taken from the width keeps a photo's proportions: 1920 by 1080 is scaled by 0.5 to
  // 960 by 540, not to the full 679. The check on the width avoids a division by zero.
  if (isPhoto && picture.width > 0) picture.setScale(kPictureSize.x / picture.width);

  Rect all = areas.front();
  for (const Rect& area : areas) all = all.united(area);
  const Bitmap pixels = gScreen->capture(picture, all);
  // Pixels per unit of the capture. If 960 units were captured as 1920 pixels this is 2, and a
  // piece 100 units right of the union's left edge is cropped from pixel 200.
  const float fineness = all.width() > 0 ? static_cast<float>(pixels.width) / all.width() : 0;
  const auto inPixels = [&](float units) { return static_cast<int>(std::round(units * fineness)); };
  std::vector<std::shared_ptr<Picture>> cut;
  for (const Rect& area : areas) {
    // Offsets count from the union's corner, because the capture begins there and not at the
    // picture's origin.
    auto piece = std::make_shared<const Bitmap>(
        pixels.cropped(inPixels(area.left - all.left), inPixels(area.top - all.top),
                       inPixels(area.width()), inPixels(area.height())));
    const Vec2 size{static_cast<float>(piece->width), static_cast<float>(piece->height)};
    cut.push_back(std::make_shared<Picture>(
        size, [piece] { return *piece; }, kPieceName));
  }
  return cut;
}
