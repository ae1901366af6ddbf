#include "platform/render/renderer.h"

#include <GLES2/gl2.h>

#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "platform/display/picture.h"
#include "platform/system/trace.h"

namespace {

enum Attribute : GLuint { kPosition, kUv, kColor };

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
  glDeleteShader(shader);
}

void setUniform(GLint location, const Transform& t) {
  const float columns[] = {t.xAxis.x, t.xAxis.y,  0,          t.yAxis.x, t.yAxis.y,
                           0,         t.origin.x, t.origin.y, 1};
  glUniformMatrix3fv(location, 1, GL_FALSE, columns);
}

void setBlend(Blend blend) {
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
      glUniform1i(glGetUniformLocation(name, fmt::format("mask[{}]", i).c_str()), 1 + i);
    }
  }
  ~Program() { glDeleteProgram(name); }

  GLuint name;
  GLint toClipSpace = -1;
  GLint turnHue = -1;
  GLint brightness = -1;
  std::vector<GLint> toMask;
};

Renderer::Renderer() {
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &pLongestSide);
  const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  pCanMipmap = extensions && std::strstr(extensions, "GL_OES_texture_npot");
  glGenFramebuffers(1, &pFramebuffer);
  glDisable(GL_DITHER);
  for (const Attribute attribute : {kPosition, kUv, kColor}) glEnableVertexAttribArray(attribute);
}

Renderer::~Renderer() {
  for (const auto& [picture, texture] : pTextures) glDeleteTextures(1, &texture.name);
  glDeleteTextures(1, &pFramebufferTexture);
  glDeleteFramebuffers(1, &pFramebuffer);
}

void Renderer::drawToWindow(const DrawList& list) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  draw(list, Target::Window);
}

void Renderer::drawOffscreen(const DrawList& list) {
  glBindFramebuffer(GL_FRAMEBUFFER, pFramebuffer);
  if (list.width != pFramebufferWidth || list.height != pFramebufferHeight) {
    glDeleteTextures(1, &pFramebufferTexture);
    pFramebufferTexture = makeTexture(list.width, list.height, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pFramebufferTexture,
                           0);
    pFramebufferWidth = list.width;
    pFramebufferHeight = list.height;
  }
  draw(list, Target::Offscreen);
  glFinish();
}

Bitmap Renderer::readOffscreen() const {
  Bitmap bitmap{pFramebufferWidth, pFramebufferHeight, {}};
  bitmap.bytes.resize(std::size_t{4} * bitmap.width * bitmap.height);
  glBindFramebuffer(GL_FRAMEBUFFER, pFramebuffer);
  glReadPixels(0, 0, bitmap.width, bitmap.height, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.bytes.data());
  return bitmap;
}

void Renderer::draw(const DrawList& list, Target target) {
  // A window's rows run upwards. The offscreen buffer is drawn the other way, as bitmaps lie.
  const bool flipped = target == Target::Window;
  const float down = flipped ? -1 : 1;
  const Transform toClipSpace =
      Transform::placement({-1, -down}, 0, {2.f / list.width, 2 * down / list.height});
  const auto clipTo = [&](const Rect& clip) {
    const auto whole = [](float pixels) { return static_cast<int>(std::lround(pixels)); };
    glScissor(whole(clip.left), flipped ? list.height - whole(clip.bottom) : whole(clip.top),
              whole(clip.right) - whole(clip.left), whole(clip.bottom) - whole(clip.top));
  };

  glViewport(0, 0, list.width, list.height);
  glDisable(GL_SCISSOR_TEST);
  const bool hasBars = list.area.topLeft() != Vec2{};
  clear(hasBars ? kBlack : list.background);
  glEnable(GL_SCISSOR_TEST);
  clipTo(list.area);
  if (hasBars) clear(list.background);

  useVertices(list.vertices);
  int first = 0;
  for (const Batch& batch : list.batches) {
    clipTo(batch.material.clip);
    use(batch.material, toClipSpace);
    glDrawArrays(GL_TRIANGLES, first, batch.vertexCount);
    first += batch.vertexCount;
  }
  freeUnusedTextures();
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
  const bool opaque = material.picture && bind(material.picture, 0, material.shrunk).opaque;
  if (opaque && material.solid) return glDisable(GL_BLEND);
  glEnable(GL_BLEND);
  setBlend(material.blend);
}

const Renderer::Program& Renderer::programFor(const Material& material) {
  const std::tuple kind{material.picture != nullptr, material.masks.size(),
                        !material.filter.none()};
  auto& program = pPrograms[kind];
  if (!program)
    program =
        std::apply([](auto... options) { return std::make_unique<Program>(options...); }, kind);
  return *program;
}

const Renderer::Texture& Renderer::bind(const std::shared_ptr<Picture>& picture, int unit,
                                        bool shrunk) {
  glActiveTexture(GL_TEXTURE0 + unit);
  Texture& texture = pTextures[picture];
  if (!texture.name) {
    texture = upload(*picture);
    // A mask's pixels are needed again for every touch on it.
    if (unit == 0) picture->releasePixels();
  }
  glBindTexture(GL_TEXTURE_2D, texture.name);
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
  if (tooLarge || pixels.empty())
    return {makeTexture(1, 1, Bitmap::filled(1, 1, kTransparent).bytes.data())};
  return {makeTexture(pixels.width, pixels.height, pixels.bytes.data()), pixels.opaque()};
}

void Renderer::freeUnusedTextures() {
  std::erase_if(pTextures, [](const auto& entry) {
    if (entry.first.expired()) glDeleteTextures(1, &entry.second.name);
    return entry.first.expired();
  });
}
