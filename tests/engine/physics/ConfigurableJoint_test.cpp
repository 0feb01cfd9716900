/*
 * Tests the angular spring drive of ConfigurableJoint: where it turns a limb, what load it can
 * carry, which targets it refuses and how its fields load from JSON. The simulated cases join a
 * limb to a kinematic parent, let the physics settle or droop, and measure angles. The expected
 * turn is computed by separate helpers here, so an error in the joint's own axis maths cannot
 * cancel itself out.
 */
#include <algorithm>
#include <limits>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/scene/Templates.h"

namespace physics_test {
namespace {

using engine::Quat;

// The largest float serves as a maximum force that no load in these tests reaches.
constexpr float kNoCap = std::numeric_limits<float>::max();

// The joint axes in local space, built here independently of the joint: x = axis, y = the
// secondary axis made square, z = x cross y.
Quat AxesOf(Vec3 axis, Vec3 secondary) {
  Vec3 x = glm::normalize(axis);
  // Removing the part of the secondary axis that lies along x leaves a right angle. The two axes
  // must not be parallel, because nothing would remain to normalize.
  Vec3 y = glm::normalize(secondary - x * glm::dot(x, secondary));
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, glm::cross(x, y))));
}

// Angle of the turn from a to b, from 0 to 180 degrees. The absolute value of w is taken because q
// and -q are the same rotation. A 60 degree turn has a vector part of length 0.5 and w = 0.866, so
// atan2 gives 30 degrees, which is doubled. Unlike acos, this stays accurate for tiny angles.
float DegreesBetween(const Quat& a, const Quat& b) {
  Quat d = glm::inverse(glm::normalize(a)) * glm::normalize(b);
  return 2.0f * std::atan2(glm::length(Vec3(d.x, d.y, d.z)), std::fabs(d.w)) * engine::kRad2Deg;
}

class ConfigurableJointTest : public PhysicsFixture {
 protected:
  // A kinematic block with a limb joined below it at the limb's top end.
  engine::ConfigurableJoint* HangLimb(const Vec3& axis, const Vec3& secondary, const engine::JointDrive& drive,
                                      bool gravity) {
    parent = Box("parent", Vec3(0, 6, 0), Vec3(0.3f));
    parent->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    // The limb's top end is at 5.25 + 0.5 = 5.75, the anchor point, and the parent's underside is
    // at 5.85, so the two start without overlap.
    limb = Box("limb", Vec3(0, 5.25f, 0), Vec3(0.2f, 1, 0.2f));
    limb->GetComponent<engine::Rigidbody>()->SetUseGravity(gravity);
    auto* joint = limb->AddComponent<engine::ConfigurableJoint>();
    joint->SetAxis(axis);
    joint->SetSecondaryAxis(secondary);
    joint->SetAnchor(Vec3(0, 0.5f, 0));
    joint->SetSlerpDrive(drive);
    joint->SetConnectedBody(parent->GetComponent<engine::Rigidbody>());
    return joint;
  }
  // Ends a case before the next one builds its pair in the same place. Both pointers dangle
  // afterwards until they are assigned again.
  void Clear() {
    scene.Destroy(parent);
    scene.Destroy(limb);
    Step();
  }
  engine::GameObject* parent = nullptr;
  engine::GameObject* limb = nullptr;
};

TEST_F(ConfigurableJointTest, TheSlerpDriveTurnsTheBodyToTheInverseOfItsTargetInJointAxes) {
  struct Case {
    const char* name;
    Vec3 axis, secondary;
    Quat target;
    engine::JointDrive drive;
  } cases[] = {
      {"plain axes", {1, 0, 0}, {0, 1, 0}, engine::AngleAxis(60, Vec3(1, 0, 0)), {50, 5, kNoCap}},
      {"axis along the limb", {0, 1, 0}, {0, 0, 1},
       engine::AngleAxis(45, Vec3(1, 0, 0)) * engine::AngleAxis(30, Vec3(0, 0, 1)), {50, 5, kNoCap}},
      {"slanted axes", {1, 1, 0}, {0, 0, 1}, engine::EulerDegrees(20, -35, 50), {50, 5, kNoCap}},
      {"stiff gains stay stable", {1, 0, 0}, {0, 1, 0}, engine::AngleAxis(90, Vec3(0, 0, 1)), {1e5f, 2e3f, kNoCap}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* joint = HangLimb(c.axis, c.secondary, c.drive, false);
    joint->SetTargetRotation(c.target);
    Simulate(2.0f);
    Quat axes = AxesOf(c.axis, c.secondary);
    // The inverse target is carried from joint axes into world axes. With plain axes the
    // conversion is the identity, so a target of +60 degrees about x leaves the limb at -60 about
    // x.
    Quat expected = axes * glm::inverse(c.target) * glm::inverse(axes);  // parent and rest at identity
    EXPECT_LT(DegreesBetween(limb->rotation(), expected), 1.0f);
    EXPECT_LT(DegreesBetween(joint->currentTurn(), glm::inverse(c.target)), 1.0f);
    // Still joined at the anchor.
    EXPECT_LT(glm::length(limb->TransformPoint(Vec3(0, 0.5f, 0)) - Vec3(0, 5.75f, 0)), 0.01f);
    // A low spin shows that the limb has settled and is not just swinging through the right angle.
    EXPECT_LT(glm::length(limb->GetComponent<engine::Rigidbody>()->angularVelocity()), 0.05f);
    Clear();
  }
}

TEST_F(ConfigurableJointTest, AHorizontalLimbIsHeldOnlyWhileTheDriveHasStrength) {
  // The limb sticks out sideways; gravity pulls on it with 1 kg x 9.81 x 0.5 m = 4.9 N m.
  struct Case {
    const char* name;
    engine::JointDrive drive;
    bool held;
  } cases[] = {
      {"spring and damper", {2000, 100, kNoCap}, true},
      {"no spring, no damper", {0, 0, kNoCap}, false},
      {"no maximum force", {2000, 100, 0}, false},
      {"maximum force below the load", {2000, 100, 2}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    parent = Box("parent", Vec3(0, 6, 0), Vec3(0.3f));
    parent->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    // The limb's inner end is at x = 0.65 - 0.5 = 0.15, flush with the side of the parent.
    limb = Box("limb", Vec3(0.65f, 6, 0), Vec3(1, 0.2f, 0.2f));
    auto* joint = limb->AddComponent<engine::ConfigurableJoint>();
    joint->SetAnchor(Vec3(-0.5f, 0, 0));
    joint->SetSlerpDrive(c.drive);
    joint->SetConnectedBody(parent->GetComponent<engine::Rigidbody>());
    float droop = 0;
    for (int i = 0; i < 120; ++i) {
      Step();
      // The largest droop is kept because a limb that is not held swings like a pendulum and may
      // be near level again at the last step.
      droop = std::max(droop, engine::Angle(limb->right(), Vec3(1, 0, 0)));
    }
    if (c.held) EXPECT_LT(droop, 3.0f);
    else EXPECT_GT(droop, 60.0f);
    Clear();
  }
}

TEST_F(ConfigurableJointTest, TheSpringHoldsALoadWithTheDeflectionItsStiffnessGives) {
  // 1 kg, its centre 0.5 m out: 4.9 N m of gravity about the anchor, held at load / k.
  for (float k : {200.0f, 1000.0f}) {
    SCOPED_TRACE(k);
    parent = Box("parent", Vec3(0, 6, 0), Vec3(0.3f));
    parent->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    limb = Box("limb", Vec3(0.65f, 6, 0), Vec3(1, 0.2f, 0.2f));
    auto* joint = limb->AddComponent<engine::ConfigurableJoint>();
    joint->SetAnchor(Vec3(-0.5f, 0, 0));
    joint->SetSlerpDrive({k, 10, kNoCap});
    joint->SetConnectedBody(parent->GetComponent<engine::Rigidbody>());
    Simulate(3.0f);
    float deflection = engine::Angle(limb->right(), Vec3(1, 0, 0)) * engine::kDeg2Rad;
    // The stiffness is per radian, hence the conversion above. For k = 200 the angle is 4.905 /
    // 200 = 0.0245 rad, about 1.4 degrees; for k = 1000 it is a fifth of that. The damper affects
    // how fast the limb settles, not where.
    EXPECT_NEAR(deflection, 9.81f * 0.5f / k, 0.05f * 9.81f * 0.5f / k);
    EXPECT_LT(limb->position().y, 6.0f);  // it gives downwards
    Clear();
  }
}

TEST_F(ConfigurableJointTest, ATargetThatIsNoRotationIsRefusedWithALogLine) {
  auto* joint = HangLimb(Vec3(1, 0, 0), Vec3(0, 1, 0), {50, 5, kNoCap}, false);
  const Quat held = engine::AngleAxis(30, Vec3(1, 0, 0));
  joint->SetTargetRotation(held);
  engine::LogCapture log;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Neither value can be normalized to a rotation. The earlier target has to survive both calls,
  // and the simulation below confirms that the drive still heads for it.
  for (Quat bad : {Quat(nan, 0, 0, 0), Quat(0, 0, 0, 0)}) {
    joint->SetTargetRotation(bad);
    EXPECT_LT(DegreesBetween(joint->targetRotation(), held), 1e-3f);
  }
  EXPECT_EQ(log.Count("ignoring a target rotation"), 2u);
  Simulate(1.0f);
  EXPECT_LT(DegreesBetween(joint->currentTurn(), glm::inverse(held)), 1.0f);
}

TEST_F(ConfigurableJointTest, LayoutFieldsReachTheJoint) {
  // The layout names its components by type, so the types are registered before it is
  // instantiated.
  engine::RegisterPhysicsComponents();
  engine::Templates lib;
  auto* rig = lib.InstantiateJson(scene, nlohmann::json::parse(R"({
    "name": "Rig", "transform": {"position": [0, 4, 0]},
    "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"}],
    "children": [
      {"name": "Leg", "transform": {"position": [0, -1, 0]},
       "components": [
         {"type": "Rigidbody"}, {"type": "BoxCollider", "size": [0.2, 1, 0.2]},
         {"type": "ConfigurableJoint", "connectedBody": "/", "axis": [0, 0, 1], "secondaryAxis": [1, 0, 0],
          "anchor": [0, 0.5, 0], "targetRotation": [30, 0, 0],
          "slerpDrive": {"positionSpring": 300, "positionDamper": 12, "maximumForce": 80}}
       ]}
    ]
  })"), "rig.json");
  auto* joint = rig->FindInDescendants("Leg")->GetComponent<engine::ConfigurableJoint>();
  ASSERT_NE(joint, nullptr);
  EXPECT_EQ(joint->axis(), Vec3(0, 0, 1));
  EXPECT_EQ(joint->secondaryAxis(), Vec3(1, 0, 0));
  // The three numbers in the layout are Euler angles in degrees.
  EXPECT_LT(DegreesBetween(joint->targetRotation(), engine::EulerDegrees(30, 0, 0)), 0.01f);
  EXPECT_FLOAT_EQ(joint->slerpDrive().positionSpring, 300.0f);
  EXPECT_FLOAT_EQ(joint->slerpDrive().positionDamper, 12.0f);
  EXPECT_FLOAT_EQ(joint->slerpDrive().maximumForce, 80.0f);
  // The path "/" leads to the root of the layout, whose body is the kinematic one.
  EXPECT_EQ(joint->connectedBody(), rig->GetComponent<engine::Rigidbody>());
}

}  // namespace
}  // namespace physics_test
