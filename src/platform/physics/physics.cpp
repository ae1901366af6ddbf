/*
 * Keeps a Box2D world and display objects in agreement. Physics::step drops bodies whose object is
 * gone, has the others follow their objects, advances the world by a fixed step and lets the
 * bodies lead their objects. Meanwhile the contact listener only gathers reports, which are
 * emitted afterwards, when the world is no longer locked against changes. pPlace and pRotation
 * link the two directions: an object that differs from them at the next step was moved by other
 * code.
 */
#include "platform/physics/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/time/clock.h"

namespace {

constexpr float kStepSeconds = 1.0f / kStepsPerSecond;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

b2Vec2 toWorld(Vec2 units) { return {units.x / kUnitsPerMetre, units.y / kUnitsPerMetre}; }
Vec2 toUnits(b2Vec2 metres) { return {metres.x * kUnitsPerMetre, metres.y * kUnitsPerMetre}; }
float toRadians(float degrees) { return degrees * std::numbers::pi_v<float> / 180; }
float toDegrees(float radians) { return radians * 180 / std::numbers::pi_v<float>; }

/// Static bodies are kinematic inside, so that moving one pushes what it meets.
b2BodyType toBox2d(BodyType type) {
  return type == BodyType::Static ? b2_kinematicBody : b2_dynamicBody;
}

Body& bodyOf(b2Fixture* fixture) {
  // The physics library keeps our body as a number.
  return *reinterpret_cast<Body*>(  // NOLINT(performance-no-int-to-ptr)
      fixture->GetBody()->GetUserData().pointer);
}

}  // namespace

/// Collects what the step found, to be told once it is over.
class Physics::Reports final : public b2ContactListener {
 public:
  struct Report {
    Handle<Body> a;
    Handle<Body> b;
    /// None for the start of a contact.
    std::optional<float> force;
  };

  void BeginContact(b2Contact* contact) override {
    pReports.push_back({bodyOf(contact->GetFixtureA()), bodyOf(contact->GetFixtureB()), {}});
  }

  // Box2D solves no contact with a sensor, so a sensor yields only BeginContact reports. The force
  // is summed over the contact points: a box lying flat with 0.4 and 0.6 at its two corners
  // reports 1.
  void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override {
    float force = 0;
    for (int i = 0; i < impulse->count; ++i) force += impulse->normalImpulses[i];
    pReports.push_back({bodyOf(contact->GetFixtureA()), bodyOf(contact->GetFixtureB()), force});
  }

  std::vector<Report> take() { return std::exchange(pReports, {}); }

 private:
  std::vector<Report> pReports;
};

Physics* gPhysics = nullptr;

Physics::Physics()
    : pWorld(std::make_unique<b2World>(b2Vec2{0, 0})), pReports(std::make_unique<Reports>()) {
  pWorld->SetContactListener(pReports.get());
}

Physics::~Physics() {
  // Each body's destructor calls into the world, so the bodies go while it exists. pReports is
  // declared after pWorld and so destroyed before it; detaching keeps the world from holding a
  // dead listener.
  pBodies.clear();
  pWorld->SetContactListener(nullptr);
}

void Physics::start(Vec2 gravity) {
  setGravity(gravity);
  pRunning = true;
}

void Physics::setGravity(Vec2 gravity) { pWorld->SetGravity({gravity.x, gravity.y}); }

Body& Physics::addBody(DisplayObject& object, const BodyOptions& options) {
  // The heap allocation keeps a body's address fixed while the vector grows, which the returned
  // reference and the pointer stored in Box2D rely on.
  return *pBodies.emplace_back(std::make_unique<Body>(*this, object, options));
}

void Physics::step() {
  // A body goes with its object.
  std::erase_if(pBodies, [](const auto& body) { return !body->object(); });
  if (!pRunning) return;
  for (const auto& body : pBodies) body->follow(kStepSeconds);
  pWorld->Step(kStepSeconds, kVelocityIterations, kPositionIterations);
  for (const auto& body : pBodies) body->lead();
  // Bodies removed by a report take part in no later one.
  const auto alive = [](const Handle<Body>& body) { return body && body->object(); };
  for (auto& [a, b, force] : pReports->take()) {
    if (!alive(a) || !alive(b)) continue;
    if (!force) {
      a->contacts.emit(*b);
      if (alive(a) && alive(b)) b->contacts.emit(*a);
      continue;
    }
    a->collisions.emit(*b, *force);
    if (alive(a) && alive(b)) b->collisions.emit(*a, *force);
    if (alive(a) && alive(b)) collisions.emit(*a, *b, *force);
  }
}

Body::Body(Physics& physics, DisplayObject& object, const BodyOptions& options)
    : pObject(object), pType(options.type), pPlace(object.position()), pRotation(object.rotation) {
  b2BodyDef definition;
  definition.type = toBox2d(options.type);
  definition.position = toWorld(object.position());
  definition.angle = toRadians(object.rotation);
  // Changing gravity wakes no sleeping body in Box2D, so a body allowed to sleep could hang still
  // after setGravity.
  definition.allowSleep = false;
  // Without this flag Box2D sweeps a dynamic body only against bodies that are not dynamic, and
  // two fast ones could pass through each other within a step.
  definition.bullet = options.type == BodyType::Dynamic;
  definition.fixedRotation = options.fixedRotation;
  definition.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  pBody = physics.pWorld->CreateBody(&definition);

  auto shapes = options.shapes;
  if (shapes.empty()) {
    const Rect box = object.box().value_or(Rect{});
    shapes.push_back({.halfSize = box.size() / 2, .offset = box.center()});
  }
  for (const BodyShape& shape : shapes) {
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2FixtureDef fixture;
    if (shape.radius) {
      circle.m_radius = std::max(*shape.radius, 1.f) / kUnitsPerMetre;
      circle.m_p = toWorld(shape.offset);
      fixture.shape = &circle;
    } else {
      // A box needs some area, so each half side is at least one unit: 0 by 50 becomes a box of 2
      // by 100 units.
      const Vec2 half{std::max(shape.halfSize.x, 1.f), std::max(shape.halfSize.y, 1.f)};
      polygon.SetAsBox(half.x / kUnitsPerMetre, half.y / kUnitsPerMetre, toWorld(shape.offset),
                       toRadians(shape.angle));
      fixture.shape = &polygon;
    }
    fixture.density = std::max(options.density, 0.f);
    fixture.friction = std::max(options.friction, 0.f);
    fixture.restitution = std::max(options.bounce, 0.f);
    fixture.isSensor = options.sensor;
    pBody->CreateFixture(&fixture);
  }
  ensureMass();
}

Body::~Body() { pBody->GetWorld()->DestroyBody(pBody); }

void Body::ensureMass() {
  if (pBody->GetType() != b2_dynamicBody || pBody->GetMass() > 0) return;
  // Weighed as if of density 1, and then given a kilogram, so that even a body of no density
  // falls and can be pushed.
  std::vector<float> densities;
  for (b2Fixture* fixture = pBody->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
    densities.push_back(fixture->GetDensity());
    fixture->SetDensity(1);
  }
  pBody->ResetMassData();
  b2MassData mass;
  pBody->GetMassData(&mass);
  // Inertia is proportional to mass, so this leaves the inertia of one kilogram: a centred box of
  // 2 by 2 metres weighs 4 with inertia 2.67 and keeps 0.67.
  if (mass.mass > 0) mass.I /= mass.mass;
  mass.mass = 1;
  auto density = densities.begin();
  for (b2Fixture* fixture = pBody->GetFixtureList(); fixture; fixture = fixture->GetNext())
    fixture->SetDensity(*density++);
  pBody->SetMassData(&mass);
}

void Body::setType(BodyType type) {
  pType = type;
  pBody->SetType(toBox2d(type));
  // SetType weighs the body anew from its densities, which drops a mass given by hand.
  ensureMass();
  if (type == BodyType::Static) stop();
  pBody->SetBullet(type == BodyType::Dynamic);
}

void Body::place(Vec2 position, float rotation) {
  pObject->setPosition(position);
  pObject->rotation = rotation;
  // Moving the remembered place along makes follow see no change, so a static body gets no speed
  // from the jump.
  pPlace = position;
  pRotation = rotation;
  pBody->SetTransform(toWorld(position), toRadians(rotation));
  stop();
}

void Body::applyImpulse(Vec2 impulse, Vec2 at) {
  pBody->ApplyLinearImpulse({impulse.x, impulse.y}, toWorld(at), true);
}

Vec2 Body::velocity() const { return toUnits(pBody->GetLinearVelocity()); }

void Body::setVelocity(Vec2 velocity) { pBody->SetLinearVelocity(toWorld(velocity)); }

void Body::stop() {
  pBody->SetLinearVelocity({0, 0});
  pBody->SetAngularVelocity(0);
}

void Body::follow(float stepSeconds) {
  const DisplayObject& object = *pObject;
  const bool moved = object.position() != pPlace || object.rotation != pRotation;
  if (pType == BodyType::Static) {
    // Back where it was put last time, and on its way to where it is put now.
    pBody->SetTransform(toWorld(pPlace), toRadians(pRotation));
    pBody->SetLinearVelocity(toWorld((object.position() - pPlace) / stepSeconds));
    pBody->SetAngularVelocity(toRadians(object.rotation - pRotation) / stepSeconds);
  } else if (moved) {
    // A jump that keeps the velocity: a falling body whose object is moved goes on falling at the
    // same speed.
    pBody->SetTransform(toWorld(object.position()), toRadians(object.rotation));
  }
  pPlace = object.position();
  pRotation = object.rotation;
}

void Body::lead() {
  DisplayObject& object = *pObject;
  if (pType == BodyType::Static) {
    pBody->SetLinearVelocity({0, 0});
    pBody->SetAngularVelocity(0);
    // Set to the exact place, so that rounding in the step cannot add up over time.
    pBody->SetTransform(toWorld(pPlace), toRadians(pRotation));
    return;
  }
  object.setPosition(toUnits(pBody->GetPosition()));
  object.rotation = toDegrees(pBody->GetAngle());
  // Read back from the object, so that follow compares like with like; a value converted
  // separately could differ by rounding and pass for a move.
  pPlace = object.position();
  pRotation = object.rotation;
}
