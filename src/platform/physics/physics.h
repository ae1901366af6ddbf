#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/display/displayobject.h"
#include "platform/time/signal.h"

class b2Body;
class b2World;

/// Design units in a metre: gravity, impulses and forces are in metres, kilograms and seconds.
inline constexpr float kUnitsPerMetre = 30;

enum class BodyType {
  /// Does not fall or give way; moving its object pushes what it meets.
  Static,
  Dynamic,
};

/// One part of a body's outline, in its object's own units and turned with it.
struct BodyShape {
  /// A circle, or else a box.
  std::optional<float> radius;
  Vec2 halfSize;
  Vec2 offset;
  /// In degrees.
  float angle = 0;
};

struct BodyOptions {
  BodyType type = BodyType::Dynamic;
  /// None is the object's own rectangle.
  std::vector<BodyShape> shapes;
  float density = 1;
  float friction = 0.3f;
  float bounce = 0.2f;
  /// Reports its contacts but does not push.
  bool sensor = false;
  bool fixedRotation = false;
};

class Physics;

/// The body of a display object in the physics world. It lives in the coordinates of the object's
/// group, so moving a camera group moves the picture and the world together. Writing the object's
/// position or rotation, or tweening it, moves the body; a dynamic body moves its object after
/// every step. The body goes with its object.
class Body final : public Trackable {
 public:
  Body(Physics& physics, DisplayObject& object, const BodyOptions& options);
  ~Body() override;
  Body(const Body&) = delete;
  Body& operator=(const Body&) = delete;

  DisplayObject* object() const { return pObject.get(); }

  void setType(BodyType type);
  /// Puts the body and its object there at once, pushing nothing on the way, and stops it.
  void place(Vec2 position, float rotation = 0);
  BodyType type() const { return pType; }
  /// In newton-seconds, at a point of the object's group.
  void applyImpulse(Vec2 impulse, Vec2 at);
  /// In units a second.
  Vec2 velocity() const;
  void setVelocity(Vec2 velocity);
  void stop();

  /// A contact begins, with the other body.
  Signal<void(Body& other)> contacts;
  /// A contact was solved in the last step; the force is the impulse that it took.
  Signal<void(Body& other, float force)> collisions;

 private:
  friend class Physics;

  /// Brings the body to where its object was put, and gives a static body the speed to get there
  /// in one step, so that it pushes what lies in its way.
  void follow(float stepSeconds);
  void ensureMass();
  /// Brings the object to where its body went.
  void lead();

  b2Body* pBody = nullptr;
  Handle<DisplayObject> pObject;
  BodyType pType;
  /// Where the object was when the body last agreed with it.
  Vec2 pPlace;
  float pRotation = 0;
};

/// The one physics world. It steps with the platform while it runs, after the timers and tweens;
/// reports come once the step is over, to the bodies first and then to the world, so that their
/// handlers may remove bodies or pause the world.
class Physics {
 public:
  Physics();
  ~Physics();

  /// Runs the world with that gravity, in metres a second squared; also one that was paused.
  void start(Vec2 gravity);
  void pause() { pRunning = false; }
  void resume() { pRunning = true; }
  bool running() const { return pRunning; }
  void setGravity(Vec2 gravity);

  /// The object must lie in the group of the world's other bodies. The body goes with it.
  Body& addBody(DisplayObject& object, const BodyOptions& options = {});
  int bodyCount() const { return static_cast<int>(pBodies.size()); }

  /// Every solved contact: the two bodies and its force.
  Signal<void(Body& a, Body& b, float force)> collisions;

  void step();

 private:
  friend class Body;
  class Reports;

  void forget(Body& body);

  std::unique_ptr<b2World> pWorld;
  std::unique_ptr<Reports> pReports;
  std::vector<std::unique_ptr<Body>> pBodies;
  bool pRunning = false;
};

extern Physics* gPhysics;
