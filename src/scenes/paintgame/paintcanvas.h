#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/display/blend.h"
#include "platform/display/brush.h"
#include "platform/display/component.h"
#include "platform/display/group.h"
#include "platform/display/shape.h"

class Image;
class PaintMenu;
class VectorImporter;

/// The drawing board of the paint activity: strokes of four brushes, the bucket's fill of a
/// colouring page's regions, the stickers dropped on it, and a background that is the plain
/// board, a picture, a colouring page or a photo.
///
/// Shortly after every stroke what was drawn is flattened into one picture, so the board never
/// holds more than a stroke's worth of objects. There is no undo.
class PaintCanvas final : public Component {
 public:
  enum class BrushType { Pencil, Brush, Marker, Eraser, Bucket, None };
  /// What `setVectorialBackground` and `changeBackground` are given.
  struct Background {
    /// "blank", "custom" for a photo, or the name of a picture or a colouring page.
    std::string value = "blank";
    Vec2 offset;
    Vec2 scale{1, 1};
    bool isBackground = false;
  };

  static constexpr float kBrushSize = 18;
  static constexpr Milliseconds kFlattenDelay = 25;

  explicit PaintCanvas(Path resourcesPath);

  void setMenu(PaintMenu& menu) { pMenu = &menu; }
  void setColor(const std::string& hex);
  void setBrushType(BrushType type) { pBrushType = type; }
  void setBrushSize(float factor) { pBrushSizeFactor = factor; }

  /// A background chosen by the child: asks first when the board holds something.
  void setVectorialBackground(const Background& background);
  /// Clears the board and shows the new background.
  void changeBackground(const Background& background, bool isCustom);
  /// Clears strokes, stickers and filled regions; the background stays.
  void resetCanvas();
  /// Saves the picture to the photo library, and says whether that worked.
  void saveCanvas();
  /// Shares the picture by mail. Only once an adult has passed the gate.
  void onShareCanvas();
  /// A sticker that the menu has dropped on the board, which is now its group.
  void addSticker(Group& sticker);

  /// The bucket's fill of one region of the colouring page.
  void paintVectorialBackgroundArea(DisplayObject& shape);

  Group& pDrawingCanvas;
  Rectangle& pBoard;
  float pBrushSizeFactor = 1;
  BrushType pBrushType = BrushType::Pencil;
  Color pColor{0.5f, 0.1f, 0.9f};
  /// Nothing has been drawn or filled since the last clearing.
  bool pIsBlank = true;
  /// Stickers dropped since the last clearing, once for each drop.
  std::vector<Handle<Group>> pStickers;
  int pCustomImageIndex = 0;

 private:
  bool onPaint(const Touch& touch);
  bool erasesToTransparency() const;
  /// Gives every object of the stroke under way that blend.
  void blendStroke(Blend blend);
  void drawStart(Vec2 at);
  void drawEnd(Vec2 at);
  void drawLine(Vec2 from, Vec2 to);
  void drawPencilLine(Vec2 from, Vec2 to, float speed);
  void drawBrushLine(Vec2 from, Vec2 to, float speed);
  void drawMarkerLine(Vec2 from, Vec2 to, float speed);
  void drawEraserLine(Vec2 from, Vec2 to, float speed);
  void addStroke(DisplayObject& object);
  void addPencilStamp(Vec2 center, Vec2 size, Vec2 way, Color tint, float alpha);
  void addDot(Vec2 at, float radius, Color color);
  void addSegment(Vec2 from, Vec2 to, float width, Color color);
  void startFlatten();
  void captureScreen();
  void destroyLines();
  void eraseCanvas();
  void deleteStickers();
  void removeBackground();
  void showPhoto();
  void showPicture(const std::string& name);
  void showPage(const Background& background);
  void afterSave(bool saved);

  const Path pResourcesPath;
  Brush::Texture pPencil;
  std::optional<Vec2> pLastPoint;
  std::vector<float> pDistances;
  std::optional<int> pFocusedTouch;
  /// Where the stroke under way began in `pLines`.
  std::size_t pStrokeStart = 0;
  /// Pending stroke objects, in drawing order.
  std::vector<Handle<DisplayObject>> pLines;
  /// How many of `pLines` the last capture took in.
  std::size_t pCaptured = 0;
  Handle<Image> pMergedDraw;
  bool pCapturing = false;
  Ticket pTimer;
  Handle<VectorImporter> pVectorBg;
  Handle<DisplayObject> pVectorBgRef;
  PaintMenu* pMenu = nullptr;
  Ticket pPhotoDelay;
  Ticket pSaving;
};

/// The brush that a tool's type names; `None` for the background and sticker tools.
PaintCanvas::BrushType brushNamed(std::string_view type);
