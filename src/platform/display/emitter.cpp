/*
 * Reads particle effects from JSON tables and runs them in fixed steps. Each step ages and moves
 * the living particles, then throws new ones while the emitter is in its throwing state. Once
 * throwing has ended, steps go on until the last particle dies, and only then may the emitter
 * remove itself. Particles keep positions in the group's coordinates, which painting turns back
 * into the emitter's own.
 */
#include "platform/display/emitter.h"

#include <utility>

#include "platform/display/pictures.h"
#include "platform/render/painter.h"
#include "platform/system/jsontable.h"
#include "platform/system/random.h"
#include "platform/system/trace.h"

namespace {

using Range = EmitterDescription::Range;

// Bounds the living particles, the burst and the number still owed.
constexpr int kMostParticles = 2000;
constexpr float kStepSeconds = 1.f / kStepsPerSecond;

/// Reads a member that is a number, which then stands for every field, or a list of numbers.
/// Where that is not what it holds, the fields keep what they have.
void read(const Json& table, const char* key, std::initializer_list<float*> fields,
          std::string_view file) {
  const Json& member = memberOf(table, key);
  if (!table.contains(key)) return;
  const bool readable = member.is_number() ||
                        (member.is_array() && std::ranges::all_of(member, [](const Json& value) {
                           return value.is_number();
                         }));
  if (!readable) return traceUnreadable(file, key, member, "a number or a list of numbers");
  std::size_t index = 0;
  for (float* field : fields) {
    // A list shorter than the fields leaves `value` as the list itself, which is no number, so the
    // remaining fields stay as they are: [1, 0.5, 0] sets a colour but not its opacity. A single
    // number goes to every field.
    const Json& value = member.is_array() && index < member.size() ? member[index++] : member;
    // Clamped while still a double, because a value such as 1e300 does not fit in a float.
    if (value.is_number()) *field = static_cast<float>(std::clamp(value.get<double>(), -1e6, 1e6));
  }
}

void read(const Json& table, const char* key, Range& r, std::string_view file) {
  read(table, key, {&r.least, &r.most}, file);
}
void read(const Json& table, const char* key, Vec2& v, std::string_view file) {
  read(table, key, {&v.x, &v.y}, file);
}
void read(const Json& table, const char* key, Color& c, std::string_view file) {
  read(table, key, {&c.r, &c.g, &c.b, &c.a}, file);
}

float drawFrom(Range range) { return std::lerp(range.least, range.most, gRandom->fraction()); }

}  // namespace

EmitterDescription EmitterDescription::load(const Path& file) {
  const Json table = loadTable(file).value_or(Json());
  const auto texture = textOf(table, "textureFileName", file.name);
  if (!texture) {
    traceBadResource("Missing or broken emitter description: {}", file.name);
    // With a duration of 0 the emitter finishes in its first step.
    return {.duration = 0};
  }
  // A name with a slash is looked up from the description's base directory, a bare name in the
  // description's own folder.
  const bool hasFolder = texture->find('/') != std::string::npos;
  EmitterDescription made{
      .texture =
          gPictures->load(hasFolder ? Path(*texture, file.directory) : file.folder() + *texture),
      .blend = blendNamed(textOf(table, "blend", file.name).value_or("")),
      .duration = numberOf(table, "duration", file.name).value_or(-1),
      .burst = integerOf(table, "burst", 0, kMostParticles, file.name).value_or(0)};
  read(table, "rate", {&made.rate}, file.name);
  read(table, "area", made.area, file.name);
  read(table, "gravity", made.gravity, file.name);
  read(table, "life", made.life, file.name);
  read(table, "angle", made.angle, file.name);
  read(table, "speed", made.speed, file.name);
  read(table, "startSize", made.startSize, file.name);
  // Must follow the reading of `startSize`: a table without `endSize` then gives particles that
  // keep their size. The end colour below works the same way.
  made.endSize = made.startSize;
  read(table, "endSize", made.endSize, file.name);
  read(table, "rotation", made.rotation, file.name);
  read(table, "spin", made.spin, file.name);
  read(table, "startColor", made.startColor, file.name);
  made.endColor = made.startColor;
  read(table, "endColor", made.endColor, file.name);
  return made;
}

Emitter::Emitter(EmitterDescription description, Vec2 position)
    : pDescription(std::move(description)) {
  setPosition(position);
  start();
}

Emitter::Emitter(const Path& description, Vec2 position)
    : Emitter(EmitterDescription::load(description), position) {}

void Emitter::start() {
  if (!pStepping.active()) pStepping = scope().everyFrame([this] { step(); });
  // `exchange` clears the pause in every case. An emitter paused after it finished throwing only
  // lets its remaining particles live on, and one paused while throwing carries on with its
  // elapsed time and debt. One that ended unpaused starts afresh with a new burst.
  const bool goesOn = std::exchange(pPaused, false) && pState == State::Finished;
  if (goesOn || pState == State::Throwing) return;
  pState = State::Throwing;
  pElapsed = 0;
  pOwed = static_cast<float>(pDescription.burst);
}

void Emitter::pause() {
  // Stays unset when no steps are running, so that pausing an ended emitter does not stop the next
  // `start()` from beginning a new run.
  pPaused |= pStepping.active();
  pStepping.cancel();
}

void Emitter::step() {
  // Moving comes before throwing, so that new particles are first drawn at their starting place
  // and age.
  moveParticles();
  if (pState == State::Throwing) throwParticles();
  if (pState == State::Throwing || !pParticles.empty()) return;
  pStepping.cancel();
  if (pState == State::Finished && removeWhenFinished) remove();
}

void Emitter::moveParticles() {
  for (Particle& particle : pParticles) {
    particle.age += static_cast<float>(kStepTime);
    // Velocity changes before position, so gravity already counts in a particle's first move.
    particle.velocity += pDescription.gravity * kStepSeconds;
    particle.position += particle.velocity * kStepSeconds;
    particle.rotation += particle.spin * kStepSeconds;
  }
  // Removing at `age >= life` keeps the share of life in `paint` below 1.
  std::erase_if(pParticles, [](const Particle& particle) { return particle.age >= particle.life; });
}

void Emitter::throwParticles() {
  const EmitterDescription& d = pDescription;
  // The fraction left over is carried to the next step: at 1.5 particles a step, one is thrown,
  // then two, then one again. When the emitter is full the debt waits for room, and the cap keeps
  // it from growing without end.
  pOwed = std::min<float>(pOwed + d.rate * kStepSeconds, kMostParticles);
  for (; pOwed >= 1 && pParticles.size() < kMostParticles; --pOwed) {
    const Vec2 share{gRandom->fraction(), gRandom->fraction()};
    const Vec2 way = direction(drawFrom(d.angle));
    // The position is fixed in the group's coordinates at birth. A life of at least 1 keeps
    // `paint` from dividing by zero.
    pParticles.push_back({.position = Rect::around(position(), d.area).pointAt(share),
                          .velocity = way * drawFrom(d.speed),
                          .life = std::max(drawFrom(d.life), 1.f),
                          .startSize = drawFrom(d.startSize),
                          .endSize = drawFrom(d.endSize),
                          .rotation = drawFrom(d.rotation),
                          .spin = drawFrom(d.spin)});
  }
  pElapsed += kStepTime;
  // Checked after throwing, so even the shortest duration gets its burst. A negative duration
  // never ends.
  if (d.duration >= 0 && pElapsed >= d.duration) pState = State::Finished;
}

void Emitter::paint(Painter& painter) const {
  const auto& texture = pDescription.texture;
  if (!texture) return;
  // Size means width, and height follows the texture: a 64 by 32 texture at size 10 is drawn 10 by
  // 5.
  const Vec2 shape{1, texture->size().y / texture->size().x};
  painter.setBlend(pDescription.blend);
  for (const Particle& particle : pParticles) {
    const float share = particle.age / particle.life;
    const float size = std::lerp(particle.startSize, particle.endSize, share);
    // Taking off `position()` cancels the offset that drawing the emitter adds, so particles
    // already thrown do not follow when it moves.
    const Transform place =
        Transform::placement(particle.position - position(), particle.rotation, shape * size);
    PictureQuad quad{.corners = PictureQuad::cornersOf(Rect{}.grown(0.5f)),
                     .tint = mix(pDescription.startColor, pDescription.endColor, share),
                     .smoothEdges = false};
    for (Vec2& corner : quad.corners) corner = place(corner);
    painter.drawPicture(texture, quad);
  }
}
