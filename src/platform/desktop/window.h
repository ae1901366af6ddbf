#pragma once

#include <memory>
#include <optional>
#include <string>

struct SDL_Window;

struct PixelSize {
  int width = 0;
  int height = 0;

  /// From a text such as "1334x750". Throws `std::runtime_error`, with a line fit for the user.
  static PixelSize parse(const std::string& text);
};

/// A window with a current OpenGL ES 2 context. Opening one throws `std::runtime_error`, with a
/// line fit for the user, when the machine cannot give it.
class Window {
 public:
  /// Full-screen unless it is given a size.
  static std::unique_ptr<Window> open(const std::string& title, std::optional<PixelSize> size);
  /// One that needs no display, only for the sake of its context.
  static std::unique_ptr<Window> hidden();

  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  PixelSize pixelSize() const;
  /// Pixels to one of the points in which the mouse is reported.
  float pixelsPerPoint() const;
  /// The longer side of the display that the window is on, where that is known.
  std::optional<float> displayInches() const;

  /// Shows a PNG as the window's icon, where the desktop shows one; a file that does not load
  /// leaves the icon as it was.
  void setIcon(const std::string& pngFile);

  void swapBuffers();

 private:
  Window();
  void create(const std::string& title, PixelSize size, unsigned flags);

  SDL_Window* pWindow = nullptr;
  void* pContext = nullptr;
};
