/*
 * Checks how pushes on a body turn into velocity, against values worked out from mass, inertia and
 * a step of 1/60 s. A push is given to the Rigidbody, takes effect in the next Step and is read
 * back as linear or angular velocity. The tests start from FloatingBall, and the later ones go on
 * to caps, drag, frozen axes and input that a body refuses or ignores.
 */
#include <cmath>

#include "PhysicsFixture.h"

#include "engine/core/Log.h"

namespace physics_test {
namespace {

using engine::ForceMode;

class ForceModesTest : public PhysicsFixture {
 protected:
  // Turns off gravity and angular drag and puts the spin cap far out of reach, so a test sees the
  // effect of its own pushes alone.
  engine::Rigidbody* FloatingBall(float mass) {
    auto* go = Ball("ball", Vec3(0, 10, 0), 0.5f, mass);
    auto* rb = go->GetComponent<engine::Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetMaxAngularVelocity(1000);
    rb->SetAngularDrag(0);
    return rb;
  }
};

struct LinearCase {
  ForceMode mode;
  float mass;
  float expected;  // m/s after one step of a push of 300
};

TEST_F(ForceModesTest, LinearPushOfThreeHundredForOneStep) {
  const float dt = 1.0f / 60.0f;
  // Force and Impulse are divided by the mass, the other two are not; Force and Acceleration act
  // over time, so one step yields 1/60 of them. 300 N on 2 kg gives 2.5 m/s, while an impulse of
  // 300 on 3 kg gives 100.
  const LinearCase cases[] = {
      {ForceMode::Force, 1, 300 * dt},       {ForceMode::Force, 2, 300 * dt / 2},
      {ForceMode::Acceleration, 1, 300 * dt}, {ForceMode::Acceleration, 4, 300 * dt},
      {ForceMode::Impulse, 1, 300},          {ForceMode::Impulse, 3, 100},
      {ForceMode::VelocityChange, 1, 300},   {ForceMode::VelocityChange, 5, 300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << int(c.mode) << " mass " << c.mass);
    auto* rb = FloatingBall(c.mass);
    rb->AddForce(Vec3(300, 0, 0), c.mode);
    Step();
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-3f * c.expected);
    // The push acts in exactly one step.
    Step();
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-3f * c.expected);
    // The next ball is made at the same spot, so this one has to be gone first.
    scene.Destroy(rb->gameObject());
    Step();
  }
}

TEST_F(ForceModesTest, TorqueModesAndInertia) {
  const float dt = 1.0f / 60.0f;
  // 2/5 m r^2 = 0.2, so the cases below come to 0.25, 0.05, 15 and 3 rad/s.
  const float inertia = 0.4f * 2.0f * 0.25f;  // solid ball, mass 2, radius 0.5
  struct Case {
    ForceMode mode;
    float expected;
  } cases[] = {
      {ForceMode::Force, 3 * dt / inertia},
      {ForceMode::Acceleration, 3 * dt},
      {ForceMode::Impulse, 3 / inertia},
      {ForceMode::VelocityChange, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.mode));
    auto* rb = FloatingBall(2);
    EXPECT_NEAR(rb->inertiaTensor().x, inertia, 1e-4f);
    rb->AddTorque(Vec3(0, 0, 3), c.mode);
    Step();
    EXPECT_NEAR(rb->angularVelocity().z, c.expected, 1e-3f * c.expected);
    scene.Destroy(rb->gameObject());
    Step();
  }
}

TEST_F(ForceModesTest, ForceAtPositionSpinsAboutTheCentreOfMass) {
  auto* rb = FloatingBall(1);
  rb->AddForceAtPosition(Vec3(0, 0, 60), rb->worldCenterOfMass() + Vec3(0.5f, 0, 0), ForceMode::Force);
  Step();
  EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-3f);
  // Torque r x F = (0.5, 0, 0) x (0, 0, 60) = (0, -30, 0); inertia 0.1.
  EXPECT_NEAR(rb->angularVelocity().y, -30.0f / 60.0f / 0.1f, 1e-2f);
}

TEST_F(ForceModesTest, MaxAngularVelocityAndAngularDragAreOurs) {
  auto* rb = FloatingBall(1);
  rb->SetMaxAngularVelocity(6);
  rb->AddTorque(Vec3(100, 0, 0), ForceMode::VelocityChange);
  Step();
  EXPECT_NEAR(glm::length(rb->angularVelocity()), 6.0f, 1e-4f);

  // Raised first, or the 50 rad/s set below would be cut to 6. Drag takes a fixed share off per
  // step: 50 * (1 - 10/60) = 41.67.
  rb->SetMaxAngularVelocity(100);
  rb->SetAngularDrag(10);
  rb->SetAngularVelocity(Vec3(0, 0, 50));
  Step();
  EXPECT_NEAR(rb->angularVelocity().z, 50 * (1 - 10.0f / 60.0f), 1e-3f);
  rb->SetDrag(6);
  rb->SetVelocity(Vec3(10, 0, 0));
  Step();
  EXPECT_NEAR(rb->velocity().x, 10 * (1 - 6.0f / 60.0f), 1e-3f);
}

TEST_F(ForceModesTest, FrozenAxesIgnorePushes) {
  auto* rb = FloatingBall(1);
  rb->SetConstraints(engine::FreezePositionX | engine::FreezeRotation);
  rb->AddForce(Vec3(300, 300, 0), ForceMode::Force);
  rb->AddTorque(Vec3(5, 5, 5), ForceMode::VelocityChange);
  Step();
  EXPECT_FLOAT_EQ(rb->velocity().x, 0.0f);
  EXPECT_NEAR(rb->velocity().y, 5.0f, 1e-3f);
  EXPECT_EQ(rb->angularVelocity(), Vec3(0));
  Step(10);
  EXPECT_FLOAT_EQ(rb->gameObject()->position().x, 0.0f);
}

TEST_F(ForceModesTest, ValuesThatAreNotNumbersAreRefused) {
  engine::LogCapture log;
  auto* rb = FloatingBall(1);
  const float nan = std::nanf("");
  rb->AddForce(Vec3(nan, 0, 0));
  rb->AddTorque(Vec3(0, INFINITY, 0), ForceMode::Impulse);
  rb->SetVelocity(Vec3(0, nan, 0));
  rb->AddForceAtPosition(Vec3(1, 0, 0), Vec3(nan), ForceMode::Impulse);
  rb->gameObject()->SetLocalPosition(Vec3(nan));  // game code gone wrong
  Step();
  EXPECT_EQ(rb->velocity(), Vec3(0));
  EXPECT_EQ(rb->gameObject()->position(), Vec3(0, 10, 0));
  // One refusal for each of the four calls above. The bad transform is reported in other words,
  // and the object returns to its last good position.
  EXPECT_EQ(log.Count("non-finite"), 4u);
  EXPECT_TRUE(log.Contains("not a number"));
}

TEST_F(ForceModesTest, ForcesOnAKinematicBodyAreIgnored) {
  auto* rb = FloatingBall(1);
  rb->SetIsKinematic(true);
  rb->AddForce(Vec3(300, 0, 0), ForceMode::Impulse);
  Step();
  EXPECT_EQ(rb->gameObject()->position(), Vec3(0, 10, 0));
  rb->SetIsKinematic(false);
  Step();
  // The impulse must have been dropped, not kept waiting: a stored one would show up here as 300
  // m/s.
  EXPECT_EQ(rb->velocity(), Vec3(0));
}

}  // namespace
}  // namespace physics_test
