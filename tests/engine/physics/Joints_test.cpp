/*
 * Joins bodies to the world or to each other with hinges and character joints, then pushes them or
 * lets them fall and checks that anchors stay together and that angles stop at their limits.
 * Limits are measured twice, from the object's pose and from the angle the joint reports, so a
 * wrong sign in either shows up. Other tests check that constraints leave the dynamics world as
 * soon as a joint or a joined body is destroyed. The last test fires a fast ball at a thin wall
 * under several collision detection modes.
 */
#include <algorithm>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::Quat;

using JointsTest = PhysicsFixture;

TEST_F(JointsTest, AHingeToTheWorldSwingsAndIsRemovedAtOnce) {
  auto* bob = Box("bob", Vec3(1, 5, 0), Vec3(0.2f));
  auto* hinge = bob->AddComponent<engine::HingeJoint>();
  hinge->SetAxis(Vec3(0, 0, 1));
  hinge->SetAnchor(Vec3(-1, 0, 0));  // the pivot at (0, 5, 0)
  const Vec3 pivot(0, 5, 0);
  // With no connected body set, the hinge holds the bob to the world. The bob starts level with
  // the pivot and takes about 0.6 s to swing to the bottom, near y = 4, well within the 60 steps.
  float lowest = 5;
  for (int i = 0; i < 60; ++i) {
    Step();
    EXPECT_NEAR(glm::length(bob->position() - pivot), 1.0f, 0.02f);
    EXPECT_NEAR(bob->position().z, 0.0f, 1e-3f);
    lowest = std::min(lowest, bob->position().y);
  }
  EXPECT_LT(lowest, 4.2f);  // it swung down

  ASSERT_EQ(world->dynamicsWorld()->getNumConstraints(), 1);
  bob->DestroyComponent(hinge);
  // Counted without a step in between: destroying the component must take the constraint out at
  // once.
  EXPECT_EQ(world->dynamicsWorld()->getNumConstraints(), 0);
  Simulate(1.0f);
  EXPECT_GT(glm::length(bob->position() - pivot), 2.0f);
}

TEST_F(JointsTest, AHingeWithSetAnchorsHangsFromAnotherBody) {
  auto* bar = Box("bar", Vec3(0, 6, 0), Vec3(2, 0.1f, 0.1f));
  bar->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
  auto* body = Box("body", Vec3(0.5f, 3, 0), Vec3(0.4f, 1, 0.4f));
  auto* hinge = body->AddComponent<engine::HingeJoint>();
  hinge->SetAxis(Vec3(1, 0, 0));
  // Both anchors are given by hand here. At the start they lie apart, the body's at (0.5, 5.3, 0)
  // and the bar's at (0, 6, 0), so the solver has to pull the body about 0.86 m into place.
  hinge->SetAutoConfigureConnectedAnchor(false);
  hinge->SetAnchor(Vec3(0, 2.3f, 0));
  hinge->SetConnectedAnchor(Vec3(0, 0, 0));
  hinge->SetConnectedBody(bar->GetComponent<engine::Rigidbody>());
  Simulate(3.0f);
  // The body's anchor is drawn to the bar's centre; the hinge lets it turn about x only.
  Vec3 anchorWorld = body->TransformPoint(Vec3(0, 2.3f, 0));
  EXPECT_LT(glm::length(anchorWorld - bar->position()), 0.05f);
  EXPECT_NEAR(body->position().y, 6 - 2.3f, 0.1f);
}

TEST_F(JointsTest, HingeLimitsHoldOnBothSides) {
  struct Case {
    float torque;
    // The limits differ in size as well as sign, so swapped or mirrored limits would fail.
    float limit;
  } cases[] = {{+3, 45}, {-3, -20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.torque);
    auto* bob = Box("bob", Vec3(0, 4, 0), Vec3(0.2f));
    auto* rb = bob->GetComponent<engine::Rigidbody>();
    rb->SetUseGravity(false);
    auto* hinge = bob->AddComponent<engine::HingeJoint>();
    hinge->SetAxis(Vec3(0, 0, 1));
    hinge->SetAnchor(Vec3(0, 1, 0));
    hinge->SetUseLimits(true);
    hinge->SetLimits({-20, 45});
    float extreme = 0;
    for (int i = 0; i < 90; ++i) {
      // Given again before each step, because a push acts in one step and is then gone.
      rb->AddTorque(Vec3(0, 0, c.torque), engine::ForceMode::Force);
      Step();
      Vec3 arm = bob->position() - Vec3(0, 5, 0);
      // An arm of (0, -1) gives 0 and an arm of (1, 0) gives +90 degrees.
      float a = std::atan2(arm.x, -arm.y) * engine::kRad2Deg;  // turn about +z from hanging straight down
      // Keeps the largest turn with its sign, so shooting past the limit on the way fails the test
      // even if the bob settles back.
      if (std::fabs(a) > std::fabs(extreme)) extreme = a;
    }
    EXPECT_NEAR(extreme, c.limit, 3.0f);
    EXPECT_NEAR(hinge->angle(), c.limit, 3.0f);
    scene.Destroy(bob);
    Step();
  }
}

TEST_F(JointsTest, JoinedBodiesDoNotCollideUnlessAsked) {
  for (bool enable : {false, true}) {
    SCOPED_TRACE(enable);
    auto* a = Box("a", Vec3(0, 3, 0));
    a->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    // The cubes are 1 m wide and 0.6 m apart, so they overlap by 0.4 m from the start, and a pair
    // that may collide reports it within the few steps run.
    auto* b = Box("b", Vec3(0.6f, 3, 0));  // overlapping a
    auto* rec = b->AddComponent<EventRecorder>();
    auto* hinge = b->AddComponent<engine::HingeJoint>();
    hinge->SetEnableCollision(enable);
    hinge->SetConnectedBody(a->GetComponent<engine::Rigidbody>());
    Step(3);
    EXPECT_EQ(std::count(rec->collisions.begin(), rec->collisions.end(), "a"), enable ? 1 : 0);
    scene.Destroy(a);
    scene.Destroy(b);
    Step();
  }
}

// The signed angle of `q` about `axis` when q turns about that axis only.
float AngleAbout(const Quat& q, const Vec3& axis) {
  // A turn of t about a unit axis has the vector part axis * sin(t/2) and w = cos(t/2). For 30
  // degrees about z that is 0.259 and 0.966, whose atan2 is 15 degrees, doubled to 30.
  Vec3 v(q.x, q.y, q.z);
  return 2.0f * std::atan2(glm::dot(v, axis), q.w) * engine::kRad2Deg;
}

TEST_F(JointsTest, CharacterJointLimitsHoldInTheirOwnSense) {
  struct Case {
    const char* name;
    Vec3 axis;  // torque direction (parent space = world here)
    int index;  // twist 0, swing1 1, swing2 2
    float limit;
  } cases[] = {
      {"twist up", {0, 1, 0}, 0, 70},      {"twist down", {0, -1, 0}, 0, -20},
      {"swing1 +", {0, 0, 1}, 1, 30},      {"swing1 -", {0, 0, -1}, 1, -30},
      {"swing2 +", {1, 0, 0}, 2, 50},      {"swing2 -", {-1, 0, 0}, 2, -50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* parent = Box("parent", Vec3(0, 6, 0), Vec3(0.3f));
    parent->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* limb = Box("limb", Vec3(0, 5.25f, 0), Vec3(0.2f, 1, 0.2f));
    auto* rb = limb->GetComponent<engine::Rigidbody>();
    rb->SetUseGravity(false);
    auto* joint = limb->AddComponent<engine::CharacterJoint>();
    joint->SetAxis(Vec3(0, 1, 0));       // twist along the limb
    joint->SetSwingAxis(Vec3(0, 0, 1));  // swing 1 about z, swing 2 about y x z = x
    joint->SetAnchor(Vec3(0, 0.5f, 0));
    joint->SetLowTwistLimit({-20, 0});
    joint->SetHighTwistLimit({70, 0});
    joint->SetSwing1Limit({30, 0});
    joint->SetSwing2Limit({50, 0});
    joint->SetConnectedBody(parent->GetComponent<engine::Rigidbody>());
    float extreme = 0;
    for (int i = 0; i < 90; ++i) {
      // Acceleration mode leaves the inertia out, so the slim limb is driven equally hard about
      // its long axis and across it.
      rb->AddTorque(c.axis * 40.0f, engine::ForceMode::Acceleration);
      Step();
      // Measured about the positive axis whichever way the torque points, so the "twist down" case
      // reads -20 and not +20.
      float a = AngleAbout(limb->rotation(), glm::abs(c.axis));
      if (std::fabs(a) > std::fabs(extreme)) extreme = a;
    }
    // Reached and held, on the side the torque pushes.
    EXPECT_NEAR(extreme, c.limit, 4.0f);
    // The joint's own reading has to agree in sign as well as size with the angle taken from the
    // pose.
    EXPECT_NEAR(joint->angles()[c.index], c.limit, 4.0f);
    // The anchor stays on the parent.
    EXPECT_LT(glm::length(limb->TransformPoint(Vec3(0, 0.5f, 0)) - Vec3(0, 5.75f, 0)), 0.01f);
    scene.Destroy(parent);
    scene.Destroy(limb);
    Step();
  }
}

TEST_F(JointsTest, ASoftLimitGivesBeyondTheHardOne) {
  float reached[2];
  // The first pass keeps the limit hard and the second adds the spring. Neither sets a limit, so
  // both run against the joint's default upper twist of 70 degrees.
  for (int soft = 0; soft < 2; ++soft) {
    auto* parent = Box("parent", Vec3(0, 6, 0), Vec3(0.3f));
    parent->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* limb = Box("limb", Vec3(0, 5.25f, 0), Vec3(0.2f, 1, 0.2f));
    auto* rb = limb->GetComponent<engine::Rigidbody>();
    rb->SetUseGravity(false);
    auto* joint = limb->AddComponent<engine::CharacterJoint>();
    joint->SetAxis(Vec3(0, 1, 0));
    joint->SetAnchor(Vec3(0, 0.5f, 0));
    if (soft) joint->SetTwistLimitSpring({2.0f, 0.1f});
    joint->SetConnectedBody(parent->GetComponent<engine::Rigidbody>());
    for (int i = 0; i < 60; ++i) {
      rb->AddTorque(Vec3(0, 30, 0), engine::ForceMode::Acceleration);
      Step();
    }
    // The final angle is read, not the largest one, since a sprung limit may swing past the point
    // where torque and spring balance.
    reached[soft] = joint->angles()[0];
    scene.Destroy(parent);
    scene.Destroy(limb);
    Step();
  }
  // Pushed with 30 rad/s^2 x inertia 1/150 = 0.2 N m against a spring of 2 N m/rad: 5.7 deg past.
  EXPECT_NEAR(reached[0], 70.0f, 3.0f);
  EXPECT_NEAR(reached[1], 70.0f + 5.7f, 1.5f);
}

TEST_F(JointsTest, ABoneChainInTheHierarchyStaysJoined) {
  // Bodies nested as bones are, the child's body made first: its pose must be written in its
  // parent's new frame, never teleported along with the parent.
  auto* upper = scene.CreateObject("upper");
  upper->SetLocalPosition(Vec3(0, 3, 0));
  auto* lower = scene.CreateObject("lower", upper);
  lower->SetLocalPosition(Vec3(0.6f, 0, 0));
  auto* lowerBody = lower->AddComponent<engine::Rigidbody>();
  // Direction 0 lays the capsule along x. At a height of 0.6 its ends are at -0.3 and +0.3, so the
  // two bones meet end to end at x = 0.3, where the joint sits.
  lower->AddComponent<engine::CapsuleCollider>()->SetDirection(0);
  lower->GetComponent<engine::CapsuleCollider>()->SetRadius(0.1f);
  lower->GetComponent<engine::CapsuleCollider>()->SetHeight(0.6f);
  upper->AddComponent<engine::Rigidbody>();
  upper->AddComponent<engine::CapsuleCollider>()->SetDirection(0);
  upper->GetComponent<engine::CapsuleCollider>()->SetRadius(0.1f);
  upper->GetComponent<engine::CapsuleCollider>()->SetHeight(0.6f);
  auto* joint = lower->AddComponent<engine::CharacterJoint>();
  joint->SetAnchor(Vec3(-0.3f, 0, 0));
  joint->SetConnectedBody(upper->GetComponent<engine::Rigidbody>());
  // The spin turns the parent's frame while the pair falls, so an error in writing the child's
  // local pose would open a gap at the joint.
  upper->GetComponent<engine::Rigidbody>()->AddTorque(Vec3(0, 0, 5), engine::ForceMode::VelocityChange);
  float worst = 0;
  for (int i = 0; i < 120; ++i) {
    Step();
    Vec3 a = lower->TransformPoint(Vec3(-0.3f, 0, 0)), b = upper->TransformPoint(Vec3(0.3f, 0, 0));
    // The widest gap over the whole run is kept, so a joint that parts for a moment and closes
    // again still fails.
    worst = std::max(worst, glm::length(a - b));
  }
  EXPECT_LT(worst, 0.02f);
  EXPECT_LT(upper->position().y, 0.5f);  // fell as one
  EXPECT_NEAR(lower->position().y, 0.1f, 0.1f);
  (void)lowerBody;
}

TEST_F(JointsTest, DestroyingAJoinedBodyFreesTheOther) {
  auto* a = Box("a", Vec3(0, 5, 0), Vec3(0.3f));
  a->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
  auto* b = Box("b", Vec3(0, 4, 0), Vec3(0.3f));
  auto* joint = b->AddComponent<engine::CharacterJoint>();
  joint->SetConnectedBody(a->GetComponent<engine::Rigidbody>());
  Simulate(0.5f);
  EXPECT_NEAR(b->position().y, 4.0f, 0.05f);
  scene.Destroy(a);
  // The joint's component sits on b, which lives on, yet its constraint must go as soon as a does.
  // Free again, b falls about 1.27 m in the next half second.
  EXPECT_EQ(world->dynamicsWorld()->getNumConstraints(), 0);
  Simulate(0.5f);
  EXPECT_LT(b->position().y, 3.0f);
}

TEST_F(PhysicsFixture, ContinuousCollisionStopsAFastBallAtAThinWall) {
  struct Case {
    engine::CollisionDetectionMode mode;
    bool compound;  // the shape sits off the centre of mass
    bool passes;
  } cases[] = {
      {engine::CollisionDetectionMode::Discrete, false, true},
      {engine::CollisionDetectionMode::Continuous, false, false},
      {engine::CollisionDetectionMode::ContinuousSpeculative, false, false},
      {engine::CollisionDetectionMode::Discrete, true, true},
      {engine::CollisionDetectionMode::ContinuousDynamic, true, false},
  };
  auto* wall = Box("wall", Vec3(5, 2, 0), Vec3(0.05f, 4, 4), 1, false);
  (void)wall;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.mode) << (c.compound ? " compound" : ""));
    auto* ball = Ball("ball", Vec3(0, 2, 0), 0.1f);
    if (c.compound) ball->GetComponent<engine::SphereCollider>()->SetCenter(Vec3(0, 0.05f, 0));
    auto* rb = ball->GetComponent<engine::Rigidbody>();
    // Pinned at the origin, because an automatic centre of mass would follow the collider up to y
    // = 0.05 and the shape would no longer be off-centre.
    if (c.compound) rb->SetCenterOfMass(Vec3(0));
    rb->SetUseGravity(false);
    rb->SetCollisionDetectionMode(c.mode);
    rb->SetVelocity(Vec3(300, 0, 0));  // 5 m a step
    Simulate(0.2f);
    // Unhindered, the ball would travel 60 m in 0.2 s. A ball that was stopped stays short of the
    // wall's centre at x = 5.
    EXPECT_EQ(ball->position().x > 5.0f, c.passes) << ball->position().x;
    scene.Destroy(ball);
    Step();
  }
}

}  // namespace
}  // namespace physics_test
