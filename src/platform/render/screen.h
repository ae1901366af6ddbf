#pragma once

#include <memory>

#include "platform/display/bitmap.h"
#include "platform/render/drawlist.h"
#include "platform/render/viewport.h"

class DisplayObject;
class Renderer;
class Window;

/// Turns the display list into pixels, for the window and for captures.
class Screen {
 public:
  /// Without a window, a hidden one is opened when pixels are first asked for.
  Screen(int pixelWidth, int pixelHeight, Window* window);
  ~Screen();

  const Viewport& viewport() const { return pViewport; }
  /// The content area keeps its size in units, and is fitted into the new size.
  void resize(int pixelWidth, int pixelHeight);

  /// Draws the stage to the window, unless that would change nothing. True when it drew.
  bool present();
  /// Makes the next `present` draw whole, because the window has lost what it showed or because
  /// the pictures of what it showed are to go.
  void invalidate() { pPresented = {}; }

  /// Lets go of what is kept for pictures that nothing shows any more, as a screen that was left
  /// no longer holds them.
  void freeUnused();
  /// Makes the next `present` let go first of what is kept for pictures that it will not draw, as
  /// when a scene that is being left goes out of sight for good.
  void freeUndrawnNext() { pFreeUndrawn = true; }

  /// The whole window as it would look now, black bars included.
  Bitmap screenshot();
  /// What the last `present` drew, which it drew in part when little had changed.
  Bitmap presented();

  // Captures are as fine as the screen, and need not lie on it. Areas are in content coordinates.

  /// All that the stage shows in an area.
  Bitmap capture(const Rect& area);
  /// One object by itself, on transparency: all of its content bounds, or only an area.
  Bitmap capture(const DisplayObject& object);
  Bitmap capture(const DisplayObject& object, const Rect& area);

 private:
  DrawList stageList() const;
  Bitmap pixelsOf(const DrawList& list);
  Renderer& renderer();

  Viewport pViewport;
  Window* pWindow;
  std::unique_ptr<Window> pHiddenWindow;
  std::unique_ptr<Renderer> pRenderer;
  DrawList pPresented;
  bool pFreeUndrawn = false;
};

extern Screen* gScreen;
