/*
 * Draws draw lists with OpenGL ES 2 into textures of the list's size, from where they are copied
 * to the window or read back. The canvas keeps its content between frames, so `present` may redraw
 * only the areas that changed. `draw` goes through the batches in order, and `use` sets up the
 * program, uniforms, textures and blending for each one drawn. Programs are compiled and pictures
 * uploaded when first needed, then kept. All of it, destruction included, needs the GL context to
 * be current.
 */
#include "platform/render/renderer.h"

#include <GLES2/gl2.h>

#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <set>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "platform/display/picture.h"
#include "platform/system/trace.h"

namespace {

// Every program is linked with these numbers, so the vertex arrays set up once in `draw` serve all
// its batches.
enum Attribute : GLuint { kPosition, kUv, kColor };

// `MASKS` comes from the lines that `Program` puts in front, because array sizes and loop bounds
// must be constants here. Positions arrive in target pixels, and the clip position and the mask
// coordinates both follow from them.
constexpr std::string_view kVertexShader = R"(
attribute vec2 position;
attribute vec2 uv;
attribute vec4 color;
uniform mat3 toClipSpace;
varying vec2 pictureUv;
varying vec4 tint;
#if MASKS > 0
uniform mat3 toMask[MASKS];
varying vec2 maskUv[MASKS];
#endif
void main() {
  gl_Position = vec4((toClipSpace * vec3(position, 1.0)).xy, 0.0, 1.0);
  pictureUv = uv;
  tint = color;
#if MASKS > 0
  for (int i = 0; i < MASKS; ++i) maskUv[i] = (toMask[i] * vec3(position, 1.0)).xy;
#endif
})";

// Colours stay premultiplied throughout: brightness is scaled by alpha, and the result is held
// between 0 and alpha. A mask weighs by the mean of its red, green and blue, and by 0 outside its
// picture, where the texture would otherwise repeat its edge pixels.
constexpr std::string_view kFragmentShader = R"(
precision highp float;
uniform sampler2D picture;
varying vec2 pictureUv;
varying vec4 tint;
#if MASKS > 0
uniform sampler2D mask[MASKS];
varying vec2 maskUv[MASKS];
#endif
#if FILTERED
uniform mat3 turnHue;
uniform float brightness;
#endif
void main() {
  vec4 color = tint;
#if TEXTURED
  color *= texture2D(picture, pictureUv);
#endif
#if FILTERED
  color.rgb = clamp(turnHue * color.rgb + brightness * color.a, 0.0, color.a);
#endif
#if MASKS > 0
  for (int i = 0; i < MASKS; ++i) {
    vec2 inside = step(0.0, maskUv[i]) * step(maskUv[i], vec2(1.0));
    color *= dot(texture2D(mask[i], maskUv[i]).rgb, vec3(1.0 / 3.0)) * inside.x * inside.y;
  }
#endif
  gl_FragColor = color;
})";

void attachShader(GLuint program, GLenum kind, const std::string& source) {
  const GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  glAttachShader(program, shader);
  // Only marks the shader, which lives on while the program holds it. A failed compilation shows
  // up when `Program` checks the link.
  glDeleteShader(shader);
}

void setUniform(GLint location, const Transform& t) {
  // Laid out by columns, since OpenGL ES 2 cannot transpose. The value goes to the program in use,
  // so `glUseProgram` must come first.
  const float columns[] = {t.xAxis.x, t.xAxis.y,  0,          t.yAxis.x, t.yAxis.y,
                           0,         t.origin.x, t.origin.y, 1};
  glUniformMatrix3fv(location, 1, GL_FALSE, columns);
}

void setBlend(Blend blend) {
  // Source colours are premultiplied, so `Normal` takes them as they are. `Multiply` adds source
  // times target to the share of the target that the alpha leaves: an opaque 0.5 over 0.8 gives
  // 0.4, and a transparent source changes nothing.
  const auto colors = [](GLenum source, GLenum target) {
    glBlendFuncSeparate(source, target, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  };
  switch (blend) {
    case Blend::Normal: return colors(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    case Blend::Add: return colors(GL_ONE, GL_ONE);
    case Blend::Multiply: return colors(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
    case Blend::Screen: return colors(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
    case Blend::Clear: return glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
  }
}

void clear(Color color) {
  glClearColor(color.r * color.a, color.g * color.a, color.b * color.a, color.a);
  glClear(GL_COLOR_BUFFER_BIT);
}

void useVertices(const std::vector<Vertex>& vertices) {
  if (vertices.empty()) return;
  // The driver reads straight from this memory when it draws, so the vector must stay alive and
  // unchanged until then.
  const Vertex& first = vertices.front();
  glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), &first.position);
  glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), &first.uv);
  glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), &first.color);
}

/// The matrix, by columns, that turns colours about the grey axis and keeps their lightness.
std::array<float, 9> hueTurn(float degrees) {
  const float angle = degrees * std::numbers::pi_v<float> / 180;
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  // At 120 degrees `c` is -0.5 and both `third` and `root` are 0.5, so `same` and `ahead` are 0
  // and `behind` is 1: red becomes green. The three add up to 1 at any angle, which leaves grey as
  // it is.
  const float third = (1 - c) / 3;
  const float root = std::sqrt(1.f / 3) * s;
  const float same = c + third;
  const float ahead = third - root;
  const float behind = third + root;
  // Each column is where one primary goes: red gains green, as the hue turns forwards.
  return {same, behind, ahead, ahead, same, behind, behind, ahead, same};
}

/// Makes a texture and leaves it bound.
GLuint makeTexture(int width, int height, const void* pixels) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // The default filter needs reduced copies, without which the texture cannot be sampled. Clamping
  // is required for sizes that are not powers of two.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  return name;
}

}  // namespace

struct Renderer::Program {
  Program(bool textured, std::size_t masks, bool filtered) : name(glCreateProgram()) {
    const std::string options =
        fmt::format("#define TEXTURED {:d}\n#define MASKS {}\n#define FILTERED {:d}\n", textured,
                    masks, filtered);
    attachShader(name, GL_VERTEX_SHADER, options + std::string(kVertexShader));
    attachShader(name, GL_FRAGMENT_SHADER, options + std::string(kFragmentShader));
    glBindAttribLocation(name, kPosition, "position");
    glBindAttribLocation(name, kUv, "uv");
    glBindAttribLocation(name, kColor, "color");
    glLinkProgram(name);
    GLint linked = GL_FALSE;
    glGetProgramiv(name, GL_LINK_STATUS, &linked);
    if (!linked) throw std::runtime_error("the graphics driver cannot compile our shaders");

    glUseProgram(name);
    toClipSpace = glGetUniformLocation(name, "toClipSpace");
    turnHue = glGetUniformLocation(name, "turnHue");
    brightness = glGetUniformLocation(name, "brightness");
    for (std::size_t i = 0; i < masks; ++i) {
      toMask.push_back(glGetUniformLocation(name, fmt::format("toMask[{}]", i).c_str()));
      // Unit 0 stays with the picture, as that is a sampler's initial value; the masks follow from
      // 1, as in `Renderer::use`. The program remembers this, so it is set only once.
      glUniform1i(glGetUniformLocation(name, fmt::format("mask[{}]", i).c_str()), 1 + i);
    }
  }
  ~Program() { glDeleteProgram(name); }

  GLuint name;
  // A uniform that the options leave out has the location -1, which OpenGL ignores when it is set.
  GLint toClipSpace = -1;
  GLint turnHue = -1;
  GLint brightness = -1;
  std::vector<GLint> toMask;
};

Renderer::Renderer() {
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &pLongestSide);
  const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  // Without this extension, OpenGL ES 2 allows reduced copies only for sizes that are powers of
  // two.
  pCanMipmap = extensions && std::strstr(extensions, "GL_OES_texture_npot");
  glGenFramebuffers(1, &pOffscreen.name);
  glGenFramebuffers(1, &pCanvas.name);
  glDisable(GL_DITHER);
  for (const Attribute attribute : {kPosition, kUv, kColor}) glEnableVertexAttribArray(attribute);
}

Renderer::~Renderer() {
  for (const auto& [picture, texture] : pTextures) glDeleteTextures(1, &texture.name);
  for (const Framebuffer* framebuffer : {&pOffscreen, &pCanvas}) {
    glDeleteTextures(1, &framebuffer->texture);
    glDeleteFramebuffers(1, &framebuffer->name);
  }
}

// Tells whether the old content is still there. Another size makes a new texture, whose pixels are
// undefined until drawn.
bool Renderer::bindAt(Framebuffer& framebuffer, int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.name);
  if (width == framebuffer.width && height == framebuffer.height) return true;
  glDeleteTextures(1, &framebuffer.texture);
  framebuffer.texture = makeTexture(width, height, nullptr);
  // The canvas is copied pixel for pixel.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, framebuffer.texture,
                         0);
  framebuffer.width = width;
  framebuffer.height = height;
  return false;
}

Bitmap Renderer::read(const Framebuffer& framebuffer) {
  Bitmap bitmap{framebuffer.width, framebuffer.height, {}};
  bitmap.bytes.resize(std::size_t{4} * bitmap.width * bitmap.height);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.name);
  glReadPixels(0, 0, bitmap.width, bitmap.height, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.bytes.data());
  return bitmap;
}

void Renderer::present(const DrawList& list, const std::optional<std::vector<Rect>>& changed,
                       bool toWindow) {
  const bool kept = bindAt(pCanvas, list.width, list.height) && pCanvasIsDrawn;
  // No list of areas means that all must be drawn, while an empty list means nothing. The empty
  // one must not reach `draw`, which would take it for the whole target.
  if (kept && changed) {
    // Nothing changed that shows, when all lies outside the target.
    if (!changed->empty()) draw(list, *changed);
  } else {
    draw(list);
  }
  pCanvasIsDrawn = true;
  if (toWindow) {
    copyCanvasToWindow();
  } else {
    glFinish();
  }
}

Bitmap Renderer::readCanvas() const { return read(pCanvas); }

void Renderer::drawOffscreen(const DrawList& list) {
  bindAt(pOffscreen, list.width, list.height);
  draw(list);
  glFinish();
}

Bitmap Renderer::readOffscreen() const { return read(pOffscreen); }

void Renderer::copyCanvasToWindow() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, pCanvas.width, pCanvas.height);
  // `draw` leaves the scissor at its last clip, which would cut the copy down.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  const Program& program = programFor({true, 0, false});
  glUseProgram(program.name);
  // The canvas lies as bitmaps do, and a window's rows run upwards.
  setUniform(program.toClipSpace, Transform::placement({-1, 1}, 0, {2, -2}));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, pCanvas.texture);
  constexpr std::array<std::uint8_t, 4> kOpaque{255, 255, 255, 255};
  const std::vector<Vertex> corners{{{0, 0}, {0, 0}, kOpaque}, {{1, 0}, {1, 0}, kOpaque},
                                    {{1, 1}, {1, 1}, kOpaque}, {{0, 0}, {0, 0}, kOpaque},
                                    {{1, 1}, {1, 1}, kOpaque}, {{0, 1}, {0, 1}, kOpaque}};
  useVertices(corners);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(corners.size()));
}

// Draws into the framebuffer that the caller has bound. Each area is cleared and painted by
// itself; passing no areas stands for the whole target.
void Renderer::draw(const DrawList& list, std::span<const Rect> areas) {
  // Drawn as bitmaps lie, from the top row down.
  const Transform toClipSpace =
      Transform::placement({-1, -1}, 0, {2.f / list.width, 2.f / list.height});
  const auto clipTo = [&](const Rect& clip) {
    const auto whole = [](float pixels) { return static_cast<int>(std::lround(pixels)); };
    // Rows count from the same end as the list's pixels, so nothing is flipped. A negative size,
    // from clips that do not meet, would be an error and becomes 0.
    glScissor(whole(clip.left), whole(clip.top), std::max(whole(clip.right) - whole(clip.left), 0),
              std::max(whole(clip.bottom) - whole(clip.top), 0));
  };
  const Rect whole{0, 0, static_cast<float>(list.width), static_cast<float>(list.height)};
  if (areas.empty()) areas = std::span(&whole, 1);

  // What each batch covers, so that an area is drawn with only the batches that reach it: every
  // draw costs the software driver dearly, however little of it lies in the area.
  std::vector<Rect> reaches;
  reaches.reserve(list.batches.size());
  int first = 0;
  for (const Batch& batch : list.batches) {
    Rect box{whole.right, whole.bottom, whole.left, whole.top};
    for (int at = first; at < first + batch.vertexCount; ++at) {
      const Vec2 point = list.vertices[static_cast<std::size_t>(at)].position;
      box = {std::min(box.left, point.x), std::min(box.top, point.y), std::max(box.right, point.x),
             std::max(box.bottom, point.y)};
    }
    reaches.push_back(Rect{box.left - 1, box.top - 1, box.right + 1, box.bottom + 1}.intersected(
        batch.material.clip));
    first += batch.vertexCount;
  }

  // What the last screen showed goes before this one's pictures arrive.
  freeUnusedTextures();
  glViewport(0, 0, list.width, list.height);
  glEnable(GL_SCISSOR_TEST);
  useVertices(list.vertices);
  const bool hasBars = list.area.topLeft() != Vec2{};
  for (const Rect& drawn : areas) {
    clipTo(drawn);
    // With bars around `list.area`, everything is black first and the background then fills only
    // the inside.
    clear(hasBars ? kBlack : list.background);
    clipTo(list.area.intersected(drawn));
    if (hasBars) clear(list.background);
    first = 0;
    for (std::size_t i = 0; i < list.batches.size(); ++i) {
      const Batch& batch = list.batches[i];
      const Rect clip = reaches[i].intersected(drawn);
      if (clip.width() > 0 && clip.height() > 0) {
        clipTo(clip);
        use(batch.material, toClipSpace);
        glDrawArrays(GL_TRIANGLES, first, batch.vertexCount);
      }
      // Counted for skipped batches too, as the next one's vertices lie behind theirs.
      first += batch.vertexCount;
    }
  }
}

void Renderer::use(const Material& material, const Transform& toClipSpace) {
  const Program& program = programFor(material);
  glUseProgram(program.name);
  setUniform(program.toClipSpace, toClipSpace);
  if (!material.filter.none()) {
    const auto turn = hueTurn(material.filter.hue);
    glUniformMatrix3fv(program.turnHue, 1, GL_FALSE, turn.data());
    glUniform1f(program.brightness, material.filter.brightness);
  }
  for (std::size_t i = 0; i < material.masks.size(); ++i) {
    bind(material.masks[i].picture, static_cast<int>(1 + i), false);
    setUniform(program.toMask[i], material.masks[i].fromTarget);
  }
  // `opaque` comes from the picture's pixels, `solid` from how it is placed. With both, blending
  // would give the source unchanged, so it is switched off.
  const bool opaque = material.picture && bind(material.picture, 0, material.shrunk).opaque;
  if (opaque && material.solid) return glDisable(GL_BLEND);
  glEnable(GL_BLEND);
  setBlend(material.blend);
}

const Renderer::Program& Renderer::programFor(const Material& material) {
  return programFor({material.picture != nullptr, material.masks.size(), !material.filter.none()});
}

const Renderer::Program& Renderer::programFor(const ProgramKind& kind) {
  auto& program = pPrograms[kind];
  // Compiled at the first use. If that throws, the entry stays empty and the next call tries
  // again.
  if (!program)
    program =
        std::apply([](auto... options) { return std::make_unique<Program>(options...); }, kind);
  return *program;
}

const Renderer::Texture& Renderer::bind(const std::shared_ptr<Picture>& picture, int unit,
                                        bool shrunk) {
  glActiveTexture(GL_TEXTURE0 + unit);
  Texture& texture = pTextures[picture];
  // Pixels made finer replace the texture.
  if (texture.name && texture.generation != picture->generation()) {
    glDeleteTextures(1, &texture.name);
    texture = {};
  }
  if (!texture.name) {
    texture = upload(*picture);
    texture.generation = picture->generation();
    // A mask's pixels are needed again for every touch on it.
    if (unit == 0) picture->releasePixels();
  }
  glBindTexture(GL_TEXTURE_2D, texture.name);
  // The filter belongs to the texture, so it is changed only when this use differs from the last.
  // The reduced copies are made once and kept.
  if (pCanMipmap && shrunk != texture.usesMipmaps) {
    if (!std::exchange(texture.hasMipmaps, true)) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    shrunk ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    texture.usesMipmaps = shrunk;
  }
  return texture;
}

Renderer::Texture Renderer::upload(Picture& picture) const {
  const Bitmap& pixels = picture.pixels();
  const bool tooLarge = std::max(pixels.width, pixels.height) > pLongestSide;
  if (tooLarge) traceBadResource("Picture too large to draw: {}", picture.name());
  // A single transparent pixel takes the picture's place, so nothing shows. While that texture is
  // kept, `bind` neither uploads nor traces again.
  if (tooLarge || pixels.empty())
    return {makeTexture(1, 1, Bitmap::filled(1, 1, kTransparent).bytes.data())};
  // Opacity is noted now, because `bind` may release the pixels right after.
  return {makeTexture(pixels.width, pixels.height, pixels.bytes.data()), pixels.opaque()};
}

void Renderer::freeTexturesNotIn(const DrawList& list) {
  std::set<const Picture*> drawn;
  for (const Batch& batch : list.batches) {
    drawn.insert(batch.material.picture.get());
    for (const auto& mask : batch.material.masks) drawn.insert(mask.picture.get());
  }
  std::erase_if(pTextures, [&](const auto& entry) {
    // Holding the picture during the comparison makes sure that its address still means the same
    // picture. Plain colour puts a null in the set, which the test of `picture` below keeps from
    // matching.
    const auto picture = entry.first.lock();
    if (picture && drawn.contains(picture.get())) return false;
    glDeleteTextures(1, &entry.second.name);
    return true;
  });
}

void Renderer::freeUnusedTextures() {
  // Nobody can draw with a picture that has expired, so its texture will not be asked for again.
  std::erase_if(pTextures, [](const auto& entry) {
    if (entry.first.expired()) glDeleteTextures(1, &entry.second.name);
    return entry.first.expired();
  });
}
