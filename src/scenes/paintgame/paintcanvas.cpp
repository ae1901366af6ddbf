/*
 * Turns touches into strokes on a board and keeps the number of display objects down by merging
 * them into one image. `onPaint` feeds `drawLine`, which picks a brush by type; the pieces it adds
 * wait in `pLines`. After a delay `captureScreen` renders `pDrawingCanvas` into `pMergedDraw`, and
 * after another `destroyLines` removes what was rendered and starts over if more has been drawn.
 * Backgrounds and stickers lie in `pDisplayGroup`, outside the drawing canvas, so flattening does
 * not take them in. A change of background clears the drawing; saving and sharing capture the
 * whole group.
 */
#include "scenes/paintgame/paintcanvas.h"

#include <fmt/format.h>

#include "core/booksystem/buildsettings.h"
#include "core/booksystem/config.h"
#include "core/booksystem/soundhandlers.h"
#include "core/booksystem/soundmanager.h"
#include "core/designarea.h"
#include "core/scenenames.h"
#include "platform/audio/audio.h"
#include "platform/desktop/desktop.h"
#include "platform/display/image.h"
#include "platform/display/line.h"
#include "platform/display/picture.h"
#include "platform/display/pictures.h"
#include "platform/display/stage.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/system/random.h"
#include "scenes/genericpopup.h"
#include "scenes/lib/camerapopup.h"
#include "scenes/lib/outside.h"
#include "scenes/paintgame/paintmenu.h"
#include "scenes/paintgame/vectorimporter.h"
#include "scenes/shellstate.h"
#include "util/analyticsmanager.h"
#include "util/localize.h"

namespace {

constexpr Color kBoardColor = Color::hex(0xf8e9ef);
/// How many of a stroke's last segments its speed is the mean of.
constexpr std::size_t kSpeedSamples = 10;
/// Above this speed the pencil stamps its grain along the segment rather than laying one patch.
constexpr float kPencilStampSpeed = 7;
constexpr float kPencilOpacity = 0.6f;
/// The brush stops widening at this speed.
constexpr float kBrushTopSpeed = 10;
/// Below this speed the marker soaks in: a wider line and darker joints.
constexpr float kMarkerSoakSpeed = 3;
constexpr float kMarkerSoak = -0.05f;
constexpr Milliseconds kPhotoDelay = 1500;
constexpr Vec2 kPictureSize{1332, 960};
constexpr Vec2 kLineArtSize{1024, 750};

Color offset(Color color, float by) {
  const auto clamp = [](float channel) { return std::clamp(channel, 0.f, 1.f); };
  return {clamp(color.r + by), clamp(color.g + by), clamp(color.b + by), color.a};
}

}  // namespace

// An unknown name gives `None`, for which `drawLine` adds nothing to the board.
PaintCanvas::BrushType brushNamed(std::string_view type) {
  if (type == "pencil") return PaintCanvas::BrushType::Pencil;
  if (type == "brush") return PaintCanvas::BrushType::Brush;
  if (type == "marker") return PaintCanvas::BrushType::Marker;
  if (type == "eraser") return PaintCanvas::BrushType::Eraser;
  if (type == "bucket") return PaintCanvas::BrushType::Bucket;
  return PaintCanvas::BrushType::None;
}

PaintCanvas::PaintCanvas(Path resourcesPath)
    : pDrawingCanvas(pDisplayGroup.add<Group>()),
      pBoard(pDrawingCanvas.add<Rectangle>(gStage->contentArea(), kBoardColor)),
      pResourcesPath(std::move(resourcesPath)),
      pPencil{gPictures->load(pResourcesPath + "pencilpattern.png")} {
  // Over a picture or photo the board has alpha 0 but must still catch the finger.
  pBoard.hitWhenUnseen = true;
  pScope.listen(pDisplayGroup.touches(), [this](const Touch& touch) { return onPaint(touch); });
}

// Text that `toColor` cannot read leaves the current colour in place.
void PaintCanvas::setColor(const std::string& hex) {
  if (const auto color = toColor(hex)) pColor = *color;
}

// Input.

bool PaintCanvas::onPaint(const Touch& touch) {
  const Vec2 at = pDrawingCanvas.contentToLocal(touch.position);
  if (touch.began()) {
    gInput->setFocus(pDisplayGroup, touch);
    pFocusedTouch = touch.id;
    pDistances.clear();
    // Set before `drawStart`, so that the marker's first dot counts as part of the stroke.
    pStrokeStart = pLines.size();
    drawStart(at);
    pLastPoint = at;
  } else if (pFocusedTouch != touch.id) {
    return true;
  } else if (touch.moved()) {
    // Repeated reports of the same point are skipped, so no segment has zero length.
    if (pLastPoint && at != *pLastPoint) {
      drawLine(*pLastPoint, at);
      pLastPoint = at;
    }
  } else {
    gInput->releaseFocus(touch);
    pFocusedTouch.reset();
    drawEnd(at);
    pLastPoint.reset();
    if (erasesToTransparency()) blendStroke(Blend::Clear);
    // If a flattening round is already running, `destroyLines` starts the next one for this
    // stroke.
    if (!pCapturing) startFlatten();
  }
  return true;
}

// Over a picture the eraser erases the drawing to transparency. While the stroke is under way
// it shows in the board's colour, since erasing on the screen would take the picture away too.
bool PaintCanvas::erasesToTransparency() const {
  return pBrushType == BrushType::Eraser && pBoard.alpha == 0;
}

// Covers the pieces from `pStrokeStart` on. A handle whose object is gone gives a null pointer,
// which both casts pass over.
void PaintCanvas::blendStroke(Blend blend) {
  for (std::size_t i = pStrokeStart; i < pLines.size(); ++i) {
    if (auto* line = dynamic_cast<Line*>(pLines[i].get())) line->blend = blend;
    if (auto* shape = dynamic_cast<Shape*>(pLines[i].get())) shape->blend = blend;
  }
}

void PaintCanvas::drawStart(Vec2 at) {
  if (pBrushType != BrushType::Marker) return;
  // The radius is half the marker's width plus 1, so the dot stands out slightly from the line it
  // begins or ends.
  addDot(at, kBrushSize / 2 * pBrushSizeFactor / 2 + 1, offset(pColor, kMarkerSoak));
}

void PaintCanvas::drawEnd(Vec2 at) { drawStart(at); }

void PaintCanvas::drawLine(Vec2 from, Vec2 to) {
  // Speed here is the mean length of the last moves, not a rate over time: lengths 4, 8 and 12
  // give 8. The floor of 1 per move keeps the mean at 1 or more.
  pDistances.push_back(std::max(distance(from, to), 1.f));
  if (pDistances.size() > kSpeedSamples) pDistances.erase(pDistances.begin());
  float sum = 0;
  for (const float each : pDistances) sum += each;
  const float speed = sum / static_cast<float>(pDistances.size());
  switch (pBrushType) {
    case BrushType::Pencil: drawPencilLine(from, to, speed); break;
    case BrushType::Brush: drawBrushLine(from, to, speed); break;
    case BrushType::Marker: drawMarkerLine(from, to, speed); break;
    case BrushType::Eraser: drawEraserLine(from, to, speed); break;
    default: break;
  }
  pIsBlank = false;
}

// Brushes.

void PaintCanvas::addStroke(DisplayObject& object) { pLines.emplace_back(object); }

void PaintCanvas::addPencilStamp(Vec2 center, Vec2 size, Vec2 way, Color tint, float alpha) {
  pPencil.angle = static_cast<float>(gRandom->between(1, 360));
  auto& stamp = pDrawingCanvas.add<Rectangle>(Rect::around(center, size), Brush(pPencil, tint));
  stamp.alpha = alpha;
  // Only the grain's lie shows which way the pencil went.
  stamp.setScale(way.x < 0 ? -1.f : 1.f, way.y < 0 ? -1.f : 1.f);
  addStroke(stamp);
}

void PaintCanvas::addDot(Vec2 at, float radius, Color color) {
  addStroke(pDrawingCanvas.add<Circle>(at, radius, color));
}

void PaintCanvas::addSegment(Vec2 from, Vec2 to, float width, Color color) {
  addStroke(pDrawingCanvas.add<Line>(std::vector{from, to}, width, color));
}

void PaintCanvas::drawPencilLine(Vec2 from, Vec2 to, float speed) {
  const float side = kBrushSize * pBrushSizeFactor;
  const Vec2 way = to - from;
  if (speed > kPencilStampSpeed) {
    const int stamps = static_cast<int>(std::floor(speed));
    // A segment of 16 units at speed 8 gets 8 stamps, 2 units apart. The first lies on `from` and
    // none on `to`, where the next segment begins.
    const Vec2 step = way / speed;
    Color tint = pColor;
    tint.a = kPencilOpacity;
    for (int k = 1; k <= stamps; ++k) {
      addPencilStamp(from + step * static_cast<float>(k - 1), {side, side}, way, tint,
                     kPencilOpacity);
    }
  } else {
    // The patch is as large as the segment's extent plus one brush side, so even a tiny move
    // leaves a full mark.
    addPencilStamp(from, {std::abs(way.x) + side, std::abs(way.y) + side}, way, pColor, 1);
  }
}

void PaintCanvas::drawBrushLine(Vec2 from, Vec2 to, float speed) {
  // Lies between 0.4 and 4, since speed is at least 1 and is capped at 10; at the top the colour
  // is lifted by 4 / 90, about 0.04.
  const float pace = std::min(speed, kBrushTopSpeed) / 2.5f;
  const float width = kBrushSize / 10 * pBrushSizeFactor * pace;
  // A faster stroke is wider and paler.
  const Color color = offset(pColor, pace / 90);
  addSegment(from, to, width, color);
  // The round dot fills the notch between two straight segments that meet at an angle.
  addDot(to, width / 2, color);
}

void PaintCanvas::drawMarkerLine(Vec2 from, Vec2 to, float speed) {
  float width = kBrushSize / 2 * pBrushSizeFactor;
  float joint = 0;
  if (speed < kMarkerSoakSpeed) {
    joint = kMarkerSoak;
    width += 1;
  }
  addSegment(from, to, width, pColor);
  addDot(to, width / 2, offset(pColor, joint));
  // Lifts the oldest waiting piece above the new ones; in a first marker stroke that is the
  // starting dot.
  if (!pLines.empty() && pLines.front()) pLines.front()->toFront();
}

// Paints in the board's colour; over a picture `blendStroke` later turns these same pieces into
// real erasing.
void PaintCanvas::drawEraserLine(Vec2 from, Vec2 to, float /*speed*/) {
  const float width = kBrushSize / 2 * pBrushSizeFactor;
  addSegment(from, to, width, kBoardColor);
  addDot(to, width / 2, kBoardColor);
}

// Flattening.

void PaintCanvas::startFlatten() {
  // Stays set until `destroyLines` ends the round, so a stroke finished meanwhile does not start a
  // second timer.
  pCapturing = true;
  pTimer = pScope.after(kFlattenDelay, [this] { captureScreen(); });
}

void PaintCanvas::captureScreen() {
  const Rect area = pBoard.contentBounds();
  // A stroke still under way is taken in as it will end, or a sponge would leave pale streaks.
  const bool erasing = pFocusedTouch && erasesToTransparency();
  if (erasing) blendStroke(Blend::Clear);
  Bitmap pixels = gScreen->capture(pDrawingCanvas, area);
  // Set back after the capture, so that the unfinished stroke goes on showing in the board's
  // colour.
  if (erasing) blendStroke(Blend::Normal);
  auto& merged =
      pDrawingCanvas.add<Image>(std::make_shared<Picture>(std::move(pixels)), area.size(),
                                pDrawingCanvas.contentToLocal(area.center()));
  // The old image goes after the capture, since its pixels are part of the new one.
  if (pMergedDraw) pMergedDraw->remove();
  pMergedDraw = merged;
  // Counts from the front of `pLines`. These pieces stay one more delay beneath the merged image,
  // while new ones are appended behind them in the list.
  pCaptured = pLines.size();
  pTimer = pScope.after(kFlattenDelay, [this] { destroyLines(); });
}

// Only what the capture took in goes; what was drawn since is flattened next.
void PaintCanvas::destroyLines() {
  const auto captured =
      pLines.begin() + static_cast<std::ptrdiff_t>(std::min(pCaptured, pLines.size()));
  for (auto it = pLines.begin(); it != captured; ++it) {
    if (*it) (*it)->remove();
  }
  pLines.erase(pLines.begin(), captured);
  // The stroke's start moves down with the list: with 12 captured, 15 becomes 3 and 9 becomes 0.
  // The minimum keeps the unsigned index from wrapping.
  pStrokeStart -= std::min(pStrokeStart, pCaptured);
  pCaptured = 0;
  pCapturing = false;
  if (!pLines.empty()) startFlatten();
}

void PaintCanvas::eraseCanvas() {
  // A pending capture or removal must not act on the emptied list; clearing `pCapturing` below
  // lets the next stroke start a new round.
  pTimer.cancel();
  if (pMergedDraw) pMergedDraw->remove();
  for (const auto& line : pLines) {
    if (line) line->remove();
  }
  pLines.clear();
  pCaptured = pStrokeStart = 0;
  pCapturing = false;
}

void PaintCanvas::deleteStickers() {
  for (const auto& sticker : pStickers) {
    if (sticker) sticker->remove();
  }
  pStickers.clear();
}

void PaintCanvas::addSticker(Group& sticker) {
  pDisplayGroup.insert(sticker);
  pStickers.emplace_back(sticker);
}

// Backgrounds.

void PaintCanvas::setVectorialBackground(const Background& background) {
  if (background.value == "custom") {
    // `showPhoto` builds the same name before it raises the index, so the index must not change in
    // between; the next photo then gets a new file.
    const std::string name = fmt::format("custom{}.jpg", pCustomImageIndex);
    gScenes->showOverlay(scenes::kCameraPopup, kAtOnce,
                         CameraPopupParams{.callback =
                                               [this, background] {
                                                 pPhotoDelay =
                                                     pScope.after(kPhotoDelay, [this, background] {
                                                       changeBackground(background, true);
                                                       gScenes->hideOverlay();
                                                     });
                                               },
                                           .imagename = name});
    return;
  }
  // Stickers alone are also reason to ask, since `changeBackground` deletes them without a further
  // question.
  if (pIsBlank && pStickers.empty()) return changeBackground(background, false);
  gAudio->play(gSoundHandlers->tap);
  askYesOrNo("Are you sure you want to delete your drawing?", "deletedrawing.mp3",
             [this, background](bool yes) {
               if (yes) changeBackground(background, false);
             });
}

void PaintCanvas::removeBackground() {
  if (pVectorBg) pVectorBg->remove();
  if (pVectorBgRef) pVectorBgRef->remove();
  pVectorBg = {};
  pVectorBgRef = {};
}

void PaintCanvas::changeBackground(const Background& background, bool isCustom) {
  eraseCanvas();
  deleteStickers();
  pIsBlank = true;
  removeBackground();
  if (pMenu) pMenu->afterChooseBackground();
  if (background.value == "blank") {
    pBoard.alpha = 1;
  } else if (background.isBackground) {
    isCustom ? showPhoto() : showPicture(background.value);
    // With the board unseen the picture behind shows through, and `erasesToTransparency` takes
    // this alpha as its sign.
    pBoard.alpha = 0;
  } else {
    pBoard.alpha = 1;
    showPage(background);
  }
}

void PaintCanvas::showPhoto() {
  auto& photo =
      pDisplayGroup.add<Image>(inTemporary(fmt::format("custom{}.jpg", pCustomImageIndex++)));
  // Avoids dividing by a width of 0. A photo 640 wide on a stage 1280 wide is doubled; the height
  // follows and may not match the stage's.
  const float width = photo.width > 0 ? photo.width : 1;
  photo.setScale(gStage->width() / width);
  photo.setPosition(gStage->center());
  // New children go on top, so without this the photo would cover the drawing.
  photo.toBack();
  pVectorBgRef = photo;
}

void PaintCanvas::showPicture(const std::string& name) {
  auto& picture = pDisplayGroup.add<Image>(pResourcesPath + "backgrounds/" + name + ".jpg",
                                           kPictureSize, gStage->center());
  picture.toBack();
  pVectorBgRef = picture;
}

void PaintCanvas::showPage(const Background& background) {
  const Path folder = pResourcesPath + "vectorialbg/";
  const Vec2 at = gStage->center() + background.offset;
  auto& page = pDisplayGroup.add<VectorImporter>(
      VectorImporter::Parameters{.file = folder + background.value + ".json",
                                 .x = at.x,
                                 .y = at.y,
                                 .bezierSubdivisions = 5,
                                 .strokeWidthScalar = 2,
                                 .makeOpenShapesLines = false,
                                 .autoCenter = true});
  page.setScale(background.scale.x, background.scale.y);
  // Added after the page, so the line art lies over the filled regions.
  pVectorBgRef =
      pDisplayGroup.add<Image>(folder + background.value + ".png", kLineArtSize, gStage->center());
  for (const auto& shape : page.shapes()) {
    if (!shape.object) continue;
    DisplayObject& object = *shape.object;
    // `resetCanvas` hides regions with alpha 0, and they must still take a tap to be filled again.
    object.hitWhenUnseen = true;
    object.alpha = 1;
    object.onTap(pScope, [this, &object] { paintVectorialBackgroundArea(object); });
  }
  pVectorBg = page;
}

// Fills a whole region by changing its colour. Nothing enters `pLines`, so the region stays
// separate and can be filled again with another colour. Taps with other brushes, and shapes that
// are not polygons, are ignored.
void PaintCanvas::paintVectorialBackgroundArea(DisplayObject& shape) {
  if (pBrushType != BrushType::Bucket) return;
  auto* region = dynamic_cast<Polygon*>(&shape);
  if (!region) return;
  region->fill = pColor;
  region->alpha = 1;
  pIsBlank = false;
}

// Keeps the background, unlike `changeBackground`. Page regions are hidden rather than removed,
// which takes their fill out of sight until the bucket shows them again.
void PaintCanvas::resetCanvas() {
  eraseCanvas();
  deleteStickers();
  pIsBlank = true;
  if (!pVectorBg) return;
  for (const auto& shape : pVectorBg->shapes()) {
    if (shape.object) shape.object->alpha = 0;
  }
}

// Saving and sharing.

void PaintCanvas::saveCanvas() {
  // A second request while a save is still running is ignored.
  if (pSaving.active()) return;
  // Captures the whole group rather than the drawing canvas, so background, line art and stickers
  // are in the picture too.
  Bitmap picture = gScreen->capture(pDisplayGroup, visibleArea());
  pSaving = gDesktop->saveToPhotoLibrary(
      std::move(picture), pScope, [this](const DesktopReply& reply) { afterSave(reply.done()); });
}

void PaintCanvas::afterSave(bool saved) {
  if (saved) {
    showNotice("Your drawing has been saved in the photo gallery.", "savedrawing.mp3");
  } else {
    showNotice("Your drawing could not be saved.", "notsaveddrawing.mp3");
  }
}

// The board stays as it is: the picture is taken from what is shown.
void PaintCanvas::onShareCanvas() {
  const Path file = inTemporary(fmt::format("tosend{}.png", gShareCounter));
  const Bitmap picture = gScreen->capture(pDisplayGroup, visibleArea());
  if (!picture.save(file)) return showWarning("The mail program could not be opened.");
  // Raised once the file is written, so the next picture gets another name, while a failed try
  // uses its number again.
  ++gShareCounter;
  if (gAnalytics) gAnalytics->logEvent("share_paint");
  composeMail(pScope, {.subject = _->t("My drawing"),
                       .body = shareMailBody(
                           _->t("Do you like my drawing? I have done it with the Application"),
                           "Pompom", gConfig->settings().webSite),
                       .bodyIsHtml = true,
                       .attachment = file});
}
