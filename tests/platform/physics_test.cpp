/*
 * Lets boxes fall, push and jump in the physics world and reads the result from their display
 * objects, which the bodies move and are moved by. y grows downwards, so the gravity of {0, 10}
 * pulls towards the floor. The boxes sit in a world group inside a camera group, which lets a test
 * shift the view without touching a body. Time passes only in wait() and step().
 */
#include "platform/physics/physics.h"

#include "platform/display/group.h"
#include "platform/display/shape.h"
#include "platform/display/stage.h"
#include "support/test.h"

namespace {

/// A world in a group of its own, with a floor whose top lies at y 600.
class World : public PlatformTest {
 protected:
  World() {
    gPhysics->start({0, 10});
    // A centre at 620 and a height of 40 put the top at 600.
    floor = &addBox({600, 620}, {1200, 40}, {.type = BodyType::Static, .bounce = 0});
  }

  Body& addBox(Vec2 at, Vec2 size, const BodyOptions& options = {}) {
    // The rectangle is drawn around its own origin, so the position of a box is its centre.
    auto& box = world.add<Rectangle>(Rect::around({}, size), kWhite);
    box.setPosition(at);
    return gPhysics->addBody(box, options);
  }

  Group& camera = gStage->add<Group>();
  Group& world = camera.add<Group>();
  Body* floor = nullptr;
};

TEST_F(World, ABoxFallsOntoTheFloorAndRestsThereWithGentleReports) {
  Body& box = addBox({600, 300}, {60, 60}, {.bounce = 0});
  std::vector<float> forces;
  int contacts = 0;
  Scope listening;
  // Adds one only when the other body is the floor; a total of 1 also shows that a resting box
  // does not report the contact again and again.
  listening.listen(box.contacts, [&](Body& other) { contacts += &other == floor; });
  listening.listen(box.collisions, [&](Body&, float force) { forces.push_back(force); });
  wait(3000);
  // Half of the 60 high box above the floor's top: 600 - 30 = 570.
  EXPECT_NEAR(box.object()->y, 570, 1.5);
  EXPECT_EQ(contacts, 1);
  ASSERT_FALSE(forces.empty());
  // The landing is a blow; lying still is not.
  EXPECT_GT(std::ranges::max(forces), 10 * forces.back());
}

TEST_F(World, AHandlerMayRemoveABodyAndItIsToldNoMore) {
  Body& box = addBox({600, 300}, {60, 60});
  int reports = 0;
  Scope listening;
  listening.listen(box.contacts, [&](Body&) {
    ++reports;
    // The body goes while its own contact is being reported. The collision listener would raise
    // the count past 1 if the same landing were still passed on.
    box.object()->remove();
  });
  listening.listen(box.collisions, [&](Body&, float) { ++reports; });
  const int bodies = gPhysics->bodyCount();
  wait(3000);
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(gPhysics->bodyCount(), bodies - 1);
}

TEST_F(World, MovingAStaticBodyPushesAndMovingTheCameraMovesNothing) {
  Body& box = addBox({600, 570}, {60, 60});
  Body& pusher = addBox({450, 560}, {60, 80}, {.type = BodyType::Static});
  wait(500);
  // The camera moves before the pushing starts; had the bodies taken this for movement of their
  // own, the positions below would be off by 300.
  camera.x = -300;
  for (int i = 0; i < 30; ++i) {
    // 30 steps of 5 take the pusher from 450 to 600, so its right edge, at 630, passes the place
    // where the box stood. The box can only have been pushed.
    pusher.object()->x += 5;
    step();
  }
  EXPECT_GT(box.object()->x, 620);
  EXPECT_NEAR(pusher.object()->x, 600, 0.01);
}

TEST_F(World, APlacedBodyJumpsThereAndSweepsNothingAway) {
  Body& box = addBox({600, 570}, {60, 60});
  Body& ball = addBox({700, 570}, {40, 40});
  wait(500);
  // The way from 700 to 300 leads across the box at 600. Carrying the ball there as a movement
  // would knock the box aside, for either type of body.
  for (const BodyType type : {BodyType::Static, BodyType::Dynamic}) {
    ball.setType(type);
    ball.place({300, 500}, 30);
    step();
    EXPECT_NEAR(box.object()->x, 600, 0.5);
    EXPECT_NEAR(ball.object()->x, 300, 0.5);
    EXPECT_NEAR(ball.object()->rotation, 30, 0.5);
    ball.place({700, 570});
    step();
    EXPECT_NEAR(box.object()->x, 600, 0.5);
  }
}

TEST_F(World, APausedWorldStandsStillAndStartingAgainResumesIt) {
  Body& box = addBox({600, 300}, {60, 60});
  wait(200);
  gPhysics->pause();
  const float y = box.object()->y;
  wait(1000);
  EXPECT_EQ(box.object()->y, y);
  // Starting again must keep the bodies and let the box fall on from where it stopped.
  gPhysics->start({0, 10});
  wait(200);
  EXPECT_GT(box.object()->y, y);
}

TEST_F(World, ALightBodyStillHasMassAndAFastOneDoesNotPassAThinWall) {
  Body& light = addBox({300, 300}, {30, 30}, {.density = 0});
  light.applyImpulse({1, 0}, light.object()->position());
  step();
  EXPECT_GT(light.velocity().x, 0);
  // With a mass of zero the impulse would give no usable speed; the upper bound catches one that
  // has run away.
  EXPECT_LT(light.velocity().x, 1e4);

  gPhysics->setGravity({0, 0});
  // The wall is only 4 wide, from 898 to 902, so a fast bullet could be in front of it in one step
  // and behind it in the next.
  addBox({900, 300}, {4, 400}, {.type = BodyType::Static});
  Body& bullet = addBox({700, 300}, {10, 10});
  bullet.applyImpulse({50, 0}, bullet.object()->position());
  wait(1000);
  EXPECT_LT(bullet.object()->x, 900);
}

TEST_F(World, ABodySetGoingKeepsThatSpeedInUnitsASecond) {
  gPhysics->setGravity({0, 0});
  Body& box = addBox({300, 300}, {30, 30});
  box.setVelocity({-90, 60});
  wait(1000);
  EXPECT_THAT(box.velocity(), isNear(Vec2{-90, 60}, 0.01f));
  // One second at {-90, 60} from {300, 300} ends at {210, 360}.
  EXPECT_THAT(box.object()->position(), isNear(Vec2{210, 360}, 3));
}

}  // namespace
