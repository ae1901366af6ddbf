#pragma once

#include <memory>
#include <vector>

#include "platform/display/blend.h"
#include "platform/display/color.h"
#include "platform/display/displayobject.h"

/// What an emitter throws. In a description file each field is a member of the same name; a range
/// is a number or [least, most], a colour is [red, green, blue, opacity] from 0 to 1.
struct EmitterDescription {
  /// Each particle draws its own value.
  struct Range {
    float least = 0;
    float most = 0;
  };

  /// A texture named without a folder is looked for beside the description. When the file is
  /// missing or broken there is a trace line, and the description throws nothing.
  static EmitterDescription load(const Path& file);

  /// From the member "textureFileName".
  std::shared_ptr<Picture> texture;
  Blend blend = Blend::Normal;
  /// How long it throws after a start; below 0, until it is stopped.
  Milliseconds duration = -1;
  /// Particles thrown at once on every start.
  int burst = 0;
  /// Particles a second.
  float rate = 0;
  /// Particles start anywhere in a box of this size around the emitter: [width, height].
  Vec2 area;
  /// In units a second squared: [x, y].
  Vec2 gravity;
  Range life{1000, 1000};
  Range angle{0, 360};
  /// In units a second.
  Range speed;
  /// The texture's width at birth and at death.
  Range startSize{32, 32};
  Range endSize{32, 32};
  Range rotation;
  /// In degrees a second.
  Range spin;
  Color startColor = kWhite;
  Color endColor = kWhite;
};

/// Throws particles from its position, starting at once. They live in the coordinates of the
/// emitter's group, so a moving emitter leaves a trail. It has no box and takes no input.
class Emitter final : public DisplayObject {
 public:
  explicit Emitter(EmitterDescription description, Vec2 position = {});
  explicit Emitter(const Path& description, Vec2 position = {});

  /// Whether it removes itself when its duration is over and the last particle has gone.
  bool removeWhenFinished = true;

  /// Goes on after a pause, or throws anew after a stop or the end of its duration.
  void start();
  /// Throws no more; those in the air fly on.
  void stop() { pState = State::Stopped; }
  /// Holds everything still.
  void pause();

  bool emitting() const { return pState == State::Throwing && pStepping.active(); }
  std::size_t particleCount() const { return pParticles.size(); }

  std::optional<Rect> box() const override { return std::nullopt; }

 private:
  enum class State { Throwing, Stopped, Finished };

  struct Particle {
    Vec2 position;
    Vec2 velocity;
    float life;
    float startSize;
    float endSize;
    float rotation;
    float spin;
    float age = 0;
  };

  void step();
  void moveParticles();
  void throwParticles();
  void paint(Painter& painter) const override;

  EmitterDescription pDescription;
  State pState = State::Stopped;
  bool pPaused = false;
  Milliseconds pElapsed = 0;
  /// Particles due but not yet thrown; a slow rate adds less than one a step.
  float pOwed = 0;
  std::vector<Particle> pParticles;
  Ticket pStepping;
};
