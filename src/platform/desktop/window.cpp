/*
 * Opens an SDL window with an OpenGL ES 2 context, either for the user to see or hidden for the
 * context alone. Both ways set SDL's hints, construct a `Window` to start the video subsystem, and
 * then let `create` make the window and its context. The object is owned from the start, so an
 * exception on the way still releases what was made. Its end shuts down the whole of SDL, so it
 * should outlive other users of the library.
 */
#include "platform/desktop/window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string_view>

namespace {

[[noreturn]] void fail(const std::string& what) {
  // SDL keeps only its latest error, so this must follow the failed call directly.
  throw std::runtime_error(what + " (" + SDL_GetError() + ")");
}

/// With no display SDL quietly settles for a driver that shows nothing.
bool hasDisplay() {
  // The name is null until the video subsystem runs, so a `Window` must exist first.
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  return driver != "offscreen" && driver != "dummy" && driver != "evdev";
}

}  // namespace

PixelSize PixelSize::parse(const std::string& text) {
  PixelSize size;
  char rest = 0;
  // The last field catches anything after the size: "1334x750" fills two fields, but "1334x750p"
  // fills three and is refused. Five characters to a number keep it from overflowing.
  const bool read = std::sscanf(text.c_str(), "%5dx%5d%c", &size.width, &size.height, &rest) == 2;
  if (!read || std::min(size.width, size.height) < 64 || std::max(size.width, size.height) > 8192) {
    throw std::runtime_error(text + " is not a size such as 1334x750, each side from 64 to 8192");
  }
  return size;
}

Window::Window() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) fail("there is no display to open a window on");
}

Window::~Window() {
  if (pContext) SDL_GL_DeleteContext(pContext);
  if (pWindow) SDL_DestroyWindow(pWindow);
  SDL_Quit();
}

std::unique_ptr<Window> Window::open(const std::string& title, std::optional<PixelSize> size) {
  // Otherwise a touch would arrive a second time as a mouse event.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // The constructor is private, out of reach of `std::make_unique`.
  std::unique_ptr<Window> window(new Window);
  if (!hasDisplay()) throw std::runtime_error("there is no display to open a window on");
  SDL_Rect display{};
  SDL_GetDisplayBounds(0, &display);
  window->create(
      title, size.value_or(PixelSize{display.w, display.h}),
      SDL_WINDOW_ALLOW_HIGHDPI | (size ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_FULLSCREEN_DESKTOP));
  return window;
}

std::unique_ptr<Window> Window::hidden() {
  // The override wins over a driver named in the environment.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  // Ctrl+C should end a test or a tool, not become an event that nobody reads.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  std::unique_ptr<Window> window(new Window);
  window->create("", {16, 16}, SDL_WINDOW_HIDDEN);
  return window;
}

void Window::create(const std::string& title, PixelSize size, unsigned flags) {
  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  for (const auto channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) {
    SDL_GL_SetAttribute(channel, 8);
  }
  pWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             size.width, size.height, flags | SDL_WINDOW_OPENGL);
  if (!pWindow) fail("cannot open a window");
  pContext = SDL_GL_CreateContext(pWindow);
  if (!pContext) fail("the graphics driver does not offer OpenGL ES 2");
  SDL_GL_SetSwapInterval(1);
}

PixelSize Window::pixelSize() const {
  PixelSize size;
  SDL_GL_GetDrawableSize(pWindow, &size.width, &size.height);
  return size;
}

float Window::pixelsPerPoint() const {
  int points = 0;
  SDL_GetWindowSize(pWindow, &points, nullptr);
  // A window of 1334 points with 2668 pixels gives 2. The lower bound of 1 prevents a division by
  // zero.
  return static_cast<float>(pixelSize().width) / static_cast<float>(std::max(points, 1));
}

std::optional<float> Window::displayInches() const {
  const int display = SDL_GetWindowDisplayIndex(pWindow);
  SDL_Rect bounds{};
  float dotsPerInch = 0;
  SDL_GetDisplayBounds(display, &bounds);
  SDL_GetDisplayDPI(display, nullptr, &dotsPerInch, nullptr);
  // The density stays 0 when SDL cannot tell it. Otherwise 1920 pixels at 96 to the inch give 20
  // inches.
  if (dotsPerInch <= 0) return std::nullopt;
  return static_cast<float>(std::max(bounds.w, bounds.h)) / dotsPerInch;
}

void Window::setIcon(const std::string& pngFile) {
  SDL_Surface* icon = IMG_Load(pngFile.c_str());
  if (!icon) return;
  SDL_SetWindowIcon(pWindow, icon);
  // SDL has made its own copy of the icon by now.
  SDL_FreeSurface(icon);
}

void Window::swapBuffers() { SDL_GL_SwapWindow(pWindow); }
