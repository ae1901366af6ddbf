#pragma once

#include <map>
#include <memory>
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

  void drawToWindow(const DrawList& list);
  /// Draws to a buffer of the renderer's own, and waits until it is done.
  void drawOffscreen(const DrawList& list);
  /// What the last `drawOffscreen` drew.
  Bitmap readOffscreen() const;

  int longestSide() const { return pLongestSide; }

 private:
  enum class Target { Window, Offscreen };
  struct Program;

  struct Texture {
    unsigned name = 0;
    bool opaque = false;
    bool hasMipmaps = false;
    bool usesMipmaps = false;
  };

  void draw(const DrawList& list, Target target);
  void use(const Material& material, const Transform& toClipSpace);
  const Program& programFor(const Material& material);
  const Texture& bind(const std::shared_ptr<Picture>& picture, int unit, bool shrunk);
  Texture upload(Picture& picture) const;
  void freeUnusedTextures();

  int pLongestSide = 0;
  bool pCanMipmap = false;
  unsigned pFramebuffer = 0;
  unsigned pFramebufferTexture = 0;
  int pFramebufferWidth = 0;
  int pFramebufferHeight = 0;
  /// By whether it is textured, its number of masks, and whether it is filtered.
  std::map<std::tuple<bool, std::size_t, bool>, std::unique_ptr<Program>> pPrograms;
  std::map<std::weak_ptr<Picture>, Texture, std::owner_less<>> pTextures;
};
