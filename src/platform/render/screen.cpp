/*
 * Turns the stage, or one object, into a draw list and has a renderer draw it. `present` compares
 * the new list with the last one drawn, so an unchanged stage is not drawn again and a changed one
 * can be redrawn in part. Captures go through `pixelsOf` to the offscreen buffer, and leave the
 * presented list alone. Both get the renderer from `renderer()`, which makes it on first use.
 */
#include "platform/render/screen.h"

#include <utility>

#include "platform/desktop/window.h"
#include "platform/display/pictures.h"
#include "platform/display/stage.h"
#include "platform/render/painter.h"
#include "platform/render/renderer.h"

Screen* gScreen = nullptr;

Screen::Screen(int pixelWidth, int pixelHeight, Window* window)
    : pViewport{pixelWidth, pixelHeight, contentSizeFor(pixelWidth, pixelHeight)},
      pWindow(window) {}

Screen::~Screen() = default;

void Screen::resize(int pixelWidth, int pixelHeight) {
  pViewport.width = std::max(pixelWidth, 1);
  pViewport.height = std::max(pixelHeight, 1);
}

Renderer& Screen::renderer() {
  // The window comes first, since the renderer needs a current context from its constructor on.
  if (!pWindow && !pHiddenWindow) pHiddenWindow = Window::hidden();
  if (!pRenderer) pRenderer = std::make_unique<Renderer>();
  return *pRenderer;
}

DrawList Screen::stageList() const {
  DrawList list{pViewport.width, pViewport.height, pViewport.area(), gStage->background};
  list.vertices.reserve(pPresented.vertices.size());
  Painter painter(list, pViewport.toPixels());
  gStage->draw(painter);
  return list;
}

bool Screen::present() {
  DrawList list = stageList();
  // Runs before the comparison, so that the textures go even when the frame is unchanged.
  if (std::exchange(pFreeUndrawn, false) && pRenderer) pRenderer->freeTexturesNotIn(list);
  if (list == pPresented) return false;
  const auto changed = changedAreas(pPresented, list);
  pPresented = std::move(list);
  renderer().present(pPresented, changed, pWindow != nullptr);
  if (pWindow) pWindow->swapBuffers();
  gPictures->settle();
  return true;
}

void Screen::freeUnused() {
  if (pRenderer) pRenderer->freeUnusedTextures();
}

Bitmap Screen::pixelsOf(const DrawList& list) {
  renderer().drawOffscreen(list);
  return renderer().readOffscreen();
}

Bitmap Screen::screenshot() { return pixelsOf(stageList()); }

Bitmap Screen::presented() { return renderer().readCanvas(); }

Bitmap Screen::capture(const Rect& area) { return capture(*gStage, area); }

Bitmap Screen::capture(const DisplayObject& object) {
  return capture(object, object.contentBounds());
}

Bitmap Screen::capture(const DisplayObject& object, const Rect& area) {
  if (!(area.width() > 0 && area.height() > 0)) return {};
  // Capped so that the longer side fits the renderer's limit: 1280 x 750 units at 2 pixels per
  // unit, with a limit of 2048, give 1.6 and a bitmap of 2048 x 1200.
  const float fineness = std::min(gStage->pixelsPerUnit(),
                                  renderer().longestSide() / std::max(area.width(), area.height()));
  const Vec2 pixels{std::max(std::round(area.width() * fineness), 1.f),
                    std::max(std::round(area.height() * fineness), 1.f)};
  DrawList list{static_cast<int>(pixels.x), static_cast<int>(pixels.y), Rect::at({}, pixels),
                &object == gStage ? gStage->background : kTransparent};
  // Scales by the rounded size rather than by `fineness`, so that the area fills the bitmap
  // exactly.
  Transform toPixels =
      Transform::placement({}, 0, {pixels.x / area.width(), pixels.y / area.height()}) *
      Transform::translation(-area.topLeft());
  if (object.parent()) toPixels = toPixels * object.parent()->toContent();
  Painter painter(list, toPixels);
  object.draw(painter);
  return pixelsOf(list);
}
