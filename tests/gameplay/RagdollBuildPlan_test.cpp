/*
 * Turns the shipped ragdoll description and the shared skeleton into a build plan and checks that
 * plan without creating any physics. ShippedPlan does the reading and planning for most tests,
 * which then compare bodies, colliders and joints with the skeleton, with human proportions and
 * with each other. Two kinds of index meet here: boneIndex points into the skeleton, while
 * connectedIndex points into the plan's own bodies. The joint tests measure a rotation as one
 * twist and two swings, first on a hand-made joint and then on the stored poses.
 */
#include "gameplay/RagdollBuildPlan.h"
#include "gameplay/XMLSerializer.h"
#include "RagdollTestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace ragdolltest;

namespace {

// Uses EXPECT because the fatal ASSERT macros cannot be used in a function that returns a value. A
// failed step therefore falls back to an empty ragdoll or plan, and the caller's own checks still
// run. The call to warnings.front() is evaluated only when the check fails, so it never touches an
// empty list.
RagdollBuildPlan ShippedPlan() {
  std::optional<Ragdoll> r = XMLSerializer::DeserializeObject<Ragdoll>(ReadText(kRagdollPath));
  EXPECT_TRUE(r);
  RagdollPlanResult result = MakeRagdollBuildPlan(r ? *r : Ragdoll(), SharedSkeleton());
  EXPECT_TRUE(result.Ok()) << result.ErrorText();
  EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
  return result.plan ? *result.plan : RagdollBuildPlan();
}

TEST(RagdollBuildPlan, ShippedRagdollCoversTheSkeletonWithJointsToTheParents) {
  RagdollBuildPlan plan = ShippedPlan();
  engine::Skeleton skeleton = SharedSkeleton();
  ASSERT_EQ(plan.bodies.size(), skeleton.Count());
  EXPECT_EQ(plan.rootName, "Hips");
  EXPECT_EQ(plan.bodies[0].boneName, "Hips");
  EXPECT_FALSE(plan.bodies[0].joint);
  EXPECT_EQ(plan.clearBones.size(), skeleton.Count());
  for (size_t i = 1; i < plan.bodies.size(); ++i) {
    const RagdollBodyPlan& b = plan.bodies[i];
    SCOPED_TRACE(b.boneName);
    ASSERT_TRUE(b.joint);
    ASSERT_TRUE(b.collider);
    EXPECT_TRUE(b.interpolate && b.continuousDynamic);
    const engine::SkeletonBone& bone = skeleton.Bones()[static_cast<size_t>(b.boneIndex)];
    EXPECT_EQ(b.joint->connectedBody, skeleton.Bones()[static_cast<size_t>(bone.parent)].name);
    ASSERT_GE(b.joint->connectedIndex, 0);
    // The parent's body must come earlier in the list, so a builder going through it in order has
    // the connected body before the body that hangs from it.
    EXPECT_LT(static_cast<size_t>(b.joint->connectedIndex), i);
    EXPECT_EQ(plan.bodies[static_cast<size_t>(b.joint->connectedIndex)].boneName,
              b.joint->connectedBody);
    EXPECT_EQ(b.joint->limitSpring, 225);
    EXPECT_EQ(b.joint->limitDamper, 10);
  }
}

// Share of the whole body's mass per segment of a human (forearm with the hand).
TEST(RagdollBuildPlan, ShippedRagdollHasHumanMassProportionsAndStandsOnItsFeet) {
  RagdollBuildPlan plan = ShippedPlan();
  float total = plan.TotalMass();
  EXPECT_NEAR(total, 10.0f, 0.01f);
  std::map<std::string, float> share = {
      {"Head", 0.081f},          {"LeftUpperArm", 0.028f}, {"LeftLowerArm", 0.022f},
      {"LeftUpperLeg", 0.100f},  {"LeftLowerLeg", 0.0465f}, {"LeftFoot", 0.0145f}};
  for (auto [bone, expected] : share) {
    ASSERT_TRUE(plan.Find(bone)) << bone;
    // The tolerance is a quarter of the expected share, not a fixed amount: 0.081 for the head
    // allows about 0.02 either way, 0.0145 for a foot under 0.004.
    EXPECT_NEAR(plan.Find(bone)->mass / total, expected, expected * 0.25f) << bone;
  }
  float trunk = plan.Find("Hips")->mass + plan.Find("Spine")->mass + plan.Find("Chest")->mass;
  EXPECT_NEAR(trunk / total, 0.497f, 0.05f);

  engine::Skeleton skeleton = SharedSkeleton();
  std::vector<engine::Vec3> pos;
  skeleton.ModelSpace({}, &pos, nullptr);
  for (const char* foot : {"LeftFoot", "RightFoot"}) {
    const RagdollBodyPlan* b = plan.Find(foot);
    ASSERT_EQ(b->collider->shape, RagdollColliderShape::Box);
    // The sole is the bone's height plus the box centre, less half the box height. Adding the y
    // values directly relies on the foot bone's axes being in line with the model's.
    float sole = pos[static_cast<size_t>(b->boneIndex)].y + b->collider->center.y -
                 b->collider->size.y * 0.5f;
    EXPECT_NEAR(sole, 0.0f, 0.002f) << foot;  // the character's origin is at its feet
    EXPECT_GT(b->collider->center.z, 0.0f) << foot;  // toes forward
  }
  const RagdollBodyPlan* head = plan.Find("Head");
  ASSERT_EQ(head->collider->shape, RagdollColliderShape::Sphere);
  // The top of the head is the sphere's centre plus its radius. With the soles at 0 this makes the
  // body one unit tall.
  float top = pos[static_cast<size_t>(head->boneIndex)].y + head->collider->center.y +
              head->collider->radius;
  EXPECT_NEAR(top, 1.0f, 0.01f);
}

// A rotation axis mirrored across the body's middle plane (x -> -x) keeps x and flips y, z.
engine::Vec3 MirrorAxis(engine::Vec3 a) { return {a.x, -a.y, -a.z}; }

TEST(RagdollBuildPlan, ShippedRagdollIsLeftRightSymmetric) {
  RagdollBuildPlan plan = ShippedPlan();
  int pairs = 0;
  for (const RagdollBodyPlan& left : plan.bodies) {
    // Matches names that begin with "Left". The four letters are then cut off, so "LeftFoot" looks
    // up "RightFoot"; middle bones such as the spine are skipped.
    if (left.boneName.rfind("Left", 0) != 0) continue;
    ++pairs;
    const RagdollBodyPlan* right = plan.Find("Right" + left.boneName.substr(4));
    ASSERT_NE(right, nullptr) << left.boneName;
    SCOPED_TRACE(left.boneName);
    EXPECT_EQ(left.mass, right->mass);
    engine::Vec3 c = left.collider->center;
    // A position mirrors by changing the sign of x, the reverse of what MirrorAxis does to a
    // rotation axis. Exact comparison works even for zero, since -0 equals 0.
    EXPECT_EQ(right->collider->center, engine::Vec3(-c.x, c.y, c.z));
    EXPECT_EQ(right->collider->size, left.collider->size);
    EXPECT_EQ(right->collider->radius, left.collider->radius);
    const RagdollJointPlan& l = *left.joint;
    const RagdollJointPlan& r = *right->joint;
    EXPECT_EQ(r.axis, MirrorAxis(l.axis));
    EXPECT_EQ(r.swingAxis, MirrorAxis(l.swingAxis));
    // The limits stay as they are and are not swapped or negated, because the mirrored axes
    // already turn the same angle into the mirrored movement.
    EXPECT_EQ(r.lowTwistLimit, l.lowTwistLimit);
    EXPECT_EQ(r.highTwistLimit, l.highTwistLimit);
    EXPECT_EQ(r.swing1Limit, l.swing1Limit);
    EXPECT_EQ(r.swing2Limit, l.swing2Limit);
  }
  // Without this count the test would pass if no bone name began with "Left".
  EXPECT_EQ(pairs, 5);
}

TEST(RagdollBuildPlan, JointAnglesSplitIntoTwistAndSwings) {
  RagdollJointPlan j;
  j.axis = {1, 0, 0};
  j.swingAxis = {0, 0, 1};
  // The cross product of (1, 0, 0) and (0, 0, 1) is (0, -1, 0). Its order fixes the sign of
  // swing2, so swapping the operands would turn the 8 degrees measured below into -8.
  j.swing2Axis = glm::cross(j.axis, j.swingAxis);
  j.lowTwistLimit = -20;
  j.highTwistLimit = 40;
  j.swing1Limit = 30;
  j.swing2Limit = 10;
  RagdollJointAngles twist = MeasureJointAngles(j, engine::AngleAxis(35, j.axis));
  EXPECT_NEAR(twist.twist, 35, 0.01f);
  EXPECT_NEAR(twist.swing1, 0, 0.01f);
  RagdollJointAngles swing = MeasureJointAngles(j, engine::AngleAxis(-25, j.swingAxis));
  EXPECT_NEAR(swing.swing1, -25, 0.01f);
  EXPECT_NEAR(swing.twist, 0, 0.01f);
  EXPECT_NEAR(MeasureJointAngles(j, engine::AngleAxis(8, j.swing2Axis)).swing2, 8, 0.01f);
  struct Case {
    engine::Quat q;
    bool inside;
  };
  // Twist has separate ends, so 39 passes under 40 while -25 fails under -20. Swings are judged
  // together: 14 and 14 give (14/30)² + (14/10)², about 2.2, well over 1. The last case negates a
  // whole quaternion, which is still the same 10 degree rotation and must give the same answer.
  for (Case c : std::vector<Case>{{engine::AngleAxis(39, j.axis), true},
                                  {engine::AngleAxis(45, j.axis), false},
                                  {engine::AngleAxis(-25, j.axis), false},
                                  {engine::AngleAxis(29, j.swingAxis), true},
                                  {engine::AngleAxis(20, glm::normalize(j.swingAxis + j.swing2Axis)),
                                   false},  // 14 and 14: outside the 30 x 10 ellipse
                                  {-engine::AngleAxis(10, j.axis), true}}) {
    EXPECT_EQ(WithinJointLimits(j, c.q), c.inside) << c.q.w << " " << c.q.x << " " << c.q.y << " " << c.q.z;
  }
}

// Every key pose must be one the joints allow, or the muscles fight the limits.
TEST(RagdollBuildPlan, ShippedPosesLieWithinTheJointLimits) {
  RagdollBuildPlan plan = ShippedPlan();
  engine::Skeleton skeleton = SharedSkeleton();
  std::string error;
  std::optional<engine::PoseLibrary> poses =
      engine::PoseLibrary::LoadDirectory(kAssets + "/poses", skeleton, &error);
  ASSERT_TRUE(poses) << error;
  ASSERT_GE(poses->Count(), 7u);
  for (const std::string& name : poses->Names()) {
    const engine::Pose* pose = poses->Find(name);
    for (const RagdollBodyPlan& b : plan.bodies) {
      if (!b.joint) continue;
      auto i = static_cast<size_t>(b.boneIndex);
      // Taking the bone's rest rotation out leaves the turn the joint makes. A pose equal to the
      // rest rotation gives the identity, and so zero twist and swing.
      engine::Quat relative =
          glm::conjugate(skeleton.Bones()[i].localRotation) * pose->localRotations[i];
      RagdollJointAngles a = MeasureJointAngles(*b.joint, relative);
      EXPECT_TRUE(WithinJointLimits(*b.joint, relative, 1.0f))
          << name << " " << b.boneName << ": twist " << a.twist << " swing " << a.swing1 << ", "
          << a.swing2;
    }
  }
}

TEST(RagdollBuildPlan, FirstDescribedColliderWinsAndBouncinessIsNotApplied) {
  std::string text = ReadText(kRagdollPath);
  // The capsule goes in ahead of the box in the text and the box is still used, so the order in
  // the text does not decide.
  text = ReplaceFirst(text, "<boxColliderSettings center=\"(0, 0, 0)\"",
                      "<capsuleColliderSettings center=\"(0, 0, 0)\" height=\"1\" radius=\"1\" "
                      "direction=\"1\" /><boxColliderSettings center=\"(0, 0, 0)\"");
  text = ReplaceFirst(text, "lowTwistLimit_Bounciness=\"0\"", "lowTwistLimit_Bounciness=\"0.9\"");
  std::optional<Ragdoll> r = XMLSerializer::ReadRagdoll(text, nullptr);
  ASSERT_TRUE(r);
  RagdollPlanResult result = MakeRagdollBuildPlan(*r, SharedSkeleton());
  ASSERT_TRUE(result.Ok()) << result.ErrorText();
  EXPECT_EQ(result.plan->Find("Hips")->collider->shape, RagdollColliderShape::Box);
  // Exactly one warning, for the second collider: the changed bounciness is read without one and
  // stays 0 in the plan.
  ASSERT_EQ(result.warnings.size(), 1u);
  EXPECT_NE(result.warnings[0].find("the box is used"), std::string::npos);
  EXPECT_EQ(result.plan->Find("Spine")->joint->limitBounciness, 0.0f);
}

}  // namespace
