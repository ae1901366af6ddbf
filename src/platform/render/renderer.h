#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <tuple>

#include "platform/display/bitmap.h"
#include "platform/render/drawlist.h"

/// Draws lists with OpenGL ES 2. A context must be current for as long as the renderer lives.
/// A picture's texture is made when it is first drawn, and freed after the picture is.
class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Draws a frame onto a canvas of the renderer's own, which keeps it, then copies that to the
  /// window, or without one waits until it is done. When the canvas holds the frame before and
  /// `changed` says where this one differs from it, only that is drawn anew.
  void present(const DrawList& list, const std::optional<std::vector<Rect>>& changed,
               bool toWindow);
  /// What the canvas shows.
  Bitmap readCanvas() const;
  /// Draws to another buffer of the renderer's own, and waits until it is done.
  void drawOffscreen(const DrawList& list);
  /// What the last `drawOffscreen` drew.
  Bitmap readOffscreen() const;

  int longestSide() const { return pLongestSide; }
  /// Deletes the textures of pictures that nothing holds any more.
  void freeUnusedTextures();
  /// Deletes the textures of pictures that the list does not draw, also of those still held.
  void freeTexturesNotIn(const DrawList& list);

 private:
  struct Program;
  /// Whether it is textured, its number of masks, and whether it is filtered.
  using ProgramKind = std::tuple<bool, std::size_t, bool>;

  struct Texture {
    unsigned name = 0;
    bool opaque = false;
    bool hasMipmaps = false;
    bool usesMipmaps = false;
    int generation = 0;
  };

  struct Framebuffer {
    unsigned name = 0;
    unsigned texture = 0;
    int width = 0;
    int height = 0;
  };

  /// Binds the framebuffer, made anew at the size. Gives whether it kept what it held.
  static bool bindAt(Framebuffer& framebuffer, int width, int height);
  static Bitmap read(const Framebuffer& framebuffer);
  /// Draws what lies in `areas` of the list, or all of it, to the bound framebuffer.
  void draw(const DrawList& list, std::span<const Rect> areas = {});
  void copyCanvasToWindow();
  void use(const Material& material, const Transform& toClipSpace);
  const Program& programFor(const Material& material);
  const Program& programFor(const ProgramKind& kind);
  const Texture& bind(const std::shared_ptr<Picture>& picture, int unit, bool shrunk);
  Texture upload(Picture& picture) const;

  int pLongestSide = 0;
  bool pCanMipmap = false;
  Framebuffer pOffscreen;
  Framebuffer pCanvas;
  bool pCanvasIsDrawn = false;
  std::map<ProgramKind, std::unique_ptr<Program>> pPrograms;
  std::map<std::weak_ptr<Picture>, Texture, std::owner_less<>> pTextures;
};
