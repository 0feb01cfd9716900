/*
 * Builds a three-bone ragdoll from a hand-made plan and checks the physics parts it ends up with,
 * then lets a puppet drive them. ChainPlan and ChainSkeleton describe the same chain, so their
 * bone names and offsets have to agree. CreateFlatBones makes the objects first, and Apply then
 * sends the plan through the builder in the loader's order. The builder finds bones by name under
 * its root and counts those it can't find.
 */
#include "engine/puppet/PhysicsRagdollBuilder.h"

#include <gtest/gtest.h>

#include "PuppetFixture.h"
#include "engine/core/Log.h"

namespace puppet_test {
namespace {

using engine::IRagdollBuilder;
using engine::PhysicsRagdollBuilder;
using engine::RagdollBodyPlan;
using engine::RagdollBuildPlan;
using engine::RagdollColliderPlan;
using engine::RagdollColliderShape;
using engine::RagdollJointPlan;
using engine::Skeleton;

// A three-bone chain (hips, spine, head) planned by hand, as RagdollLoader::Apply hands it over.
RagdollBuildPlan ChainPlan() {
  RagdollBuildPlan plan;
  plan.rootName = "Hips";
  plan.clearBones = {"Hips", "Spine", "Head"};
  RagdollBodyPlan hips;
  hips.boneName = "Hips";
  hips.mass = 2;
  hips.collider = RagdollColliderPlan{RagdollColliderShape::Box, Vec3(0), Vec3(0.2f, 0.13f, 0.13f)};
  RagdollBodyPlan spine;
  spine.boneName = "Spine";
  spine.mass = 1.5f;
  RagdollColliderPlan capsule;
  capsule.shape = RagdollColliderShape::Capsule;
  capsule.center = Vec3(0, 0.1f, 0);
  capsule.radius = 0.05f;
  capsule.height = 0.2f;
  capsule.direction = 1;
  spine.collider = capsule;
  // One joint plan serves both joints: the limits are set once, and only the connected body, its
  // index and the anchor change before it is copied to the head.
  RagdollJointPlan j;
  j.connectedBody = "Hips";
  // The index is the connected body's place in plan.bodies, so it must change along with the order
  // of that list: Hips is 0 and Spine is 1.
  j.connectedIndex = 0;
  // This is the Spine's local position in ChainSkeleton, so the joint sits at the bone's own
  // origin. The head's anchor below matches its bone in the same way.
  j.connectedAnchor = Vec3(0, 0.07f, 0);
  j.lowTwistLimit = -20;
  j.highTwistLimit = 40;
  j.swing1Limit = 20;
  j.swing2Limit = 25;
  spine.joint = j;
  RagdollBodyPlan head;
  head.boneName = "Head";
  head.mass = 0.8f;
  RagdollColliderPlan sphere;
  sphere.shape = RagdollColliderShape::Sphere;
  sphere.center = Vec3(0, 0.08f, 0);
  sphere.radius = 0.07f;
  head.collider = sphere;
  j.connectedBody = "Spine";
  j.connectedIndex = 1;
  j.connectedAnchor = Vec3(0, 0.2f, 0);
  head.joint = j;
  plan.bodies = {hips, spine, head};
  return plan;
}

// Parents are added before their children. With no rotations the offsets simply add up, which puts
// the Spine at 0.57 and the Head at 0.77 above the root.
Skeleton ChainSkeleton() {
  Skeleton s;
  std::string error;
  s.AddBone("Hips", "", Vec3(0, 0.5f, 0), Quat(1, 0, 0, 0), &error);
  s.AddBone("Spine", "Hips", Vec3(0, 0.07f, 0), Quat(1, 0, 0, 0), &error);
  s.AddBone("Head", "Spine", Vec3(0, 0.2f, 0), Quat(1, 0, 0, 0), &error);
  return s;
}

// Applies a plan as the loader does: clear, colliders and bodies root first, then the joints.
void Apply(const RagdollBuildPlan& plan, IRagdollBuilder& b) {
  // Clearing comes first so that a second Apply replaces the old parts.
  for (const auto& n : plan.clearBones) b.RemovePhysics(n);
  for (const auto& body : plan.bodies) {
    if (body.collider) b.AddCollider(body.boneName, *body.collider);
    b.AddBody(body.boneName, body);
  }
  // Joints wait for a second pass because a joint refers to the Rigidbody of another bone, which
  // has to be there already.
  for (const auto& body : plan.bodies)
    if (body.joint) b.AddCharacterJoint(body.boneName, *body.joint);
}

TEST_F(PuppetFixture, RagdollBuilderMakesBodiesCollidersAndJointsThatAPuppetDrives) {
  auto* holder = scene.CreateObject("Character");
  holder->SetLocalPosition(Vec3(0, 2, 0));
  auto* puppetObject = scene.CreateObject("Puppet", holder);
  RagdollBuildPlan plan = ChainPlan();
  PhysicsRagdollBuilder::CreateFlatBones(*puppetObject, ChainSkeleton(), plan);
  // The bones are direct children of the puppet, not nested in one another, so the chain is held
  // together by the joints alone.
  ASSERT_EQ(puppetObject->childCount(), 3u);
  // The holder's 2 plus the hips' 0.5 plus the spine's 0.07 gives 2.57: the flat bone keeps the
  // place it has in the nested skeleton.
  EXPECT_NEAR(puppetObject->Find("Spine")->position().y, 2.57f, 1e-5f);
  PhysicsRagdollBuilder builder(*puppetObject);
  Apply(plan, builder);
  EXPECT_EQ(builder.missingBones(), 0);

  auto* spine = puppetObject->Find("Spine");
  ASSERT_TRUE(spine->GetComponent<engine::Rigidbody>());
  EXPECT_FLOAT_EQ(spine->GetComponent<engine::Rigidbody>()->mass(), 1.5f);
  EXPECT_EQ(spine->GetComponent<engine::Rigidbody>()->collisionDetectionMode(),
            engine::CollisionDetectionMode::ContinuousDynamic);
  auto* cap = spine->GetComponent<engine::CapsuleCollider>();
  ASSERT_TRUE(cap);
  EXPECT_FLOAT_EQ(cap->radius(), 0.05f);
  EXPECT_FLOAT_EQ(cap->height(), 0.2f);
  EXPECT_EQ(spine->tag, "Body");
  EXPECT_EQ(puppetObject->Find("Head")->tag, "Head");
  auto* joint = spine->GetComponent<engine::CharacterJoint>();
  ASSERT_TRUE(joint);
  EXPECT_EQ(joint->connectedBody(), puppetObject->Find("Hips")->GetComponent<engine::Rigidbody>());
  EXPECT_FLOAT_EQ(joint->highTwistLimit().limit, 40.0f);
  // ChainPlan sets no spring, so this number comes from a default and not from the plan above.
  EXPECT_FLOAT_EQ(joint->swingLimitSpring().spring, 225.0f);
  EXPECT_TRUE(joint->constraint());

  // A second build replaces the physics instead of adding to it.
  Apply(plan, builder);
  // No step runs between the second build and these counts, so RemovePhysics has to take the old
  // components away at once.
  EXPECT_EQ(spine->GetComponents<engine::Rigidbody>().size(), 1u);
  EXPECT_EQ(spine->GetComponents<engine::Collider>().size(), 1u);
  EXPECT_EQ(spine->GetComponents<engine::CharacterJoint>().size(), 1u);

  scene.Destroy(holder);
  Step();
}

TEST_F(PuppetFixture, PuppetRunsOnMusclesTheBuilderMade) {
  auto* holder = scene.CreateObject("Character");
  holder->SetLocalPosition(Vec3(0, 2, 0));
  auto* model = scene.CreateObject("Model", holder);
  auto* puppetObject = scene.CreateObject("Puppet", holder);
  puppetObject->SetActive(false);  // built whole, then woken
  RagdollBuildPlan plan = ChainPlan();
  Skeleton skeleton = ChainSkeleton();
  std::vector<engine::GameObject*> bones;  // the animated model: the bones nested as in the skeleton
  for (const auto& b : skeleton.Bones()) {
    // The skeleton lists a parent before its children, so the parent's object is already in bones
    // when a child asks for it.
    bones.push_back(scene.CreateObject(b.name, b.parent < 0 ? model : bones[size_t(b.parent)]));
    bones.back()->SetLocalPosition(b.localPosition);
  }
  PhysicsRagdollBuilder::CreateFlatBones(*puppetObject, skeleton, plan);
  PhysicsRagdollBuilder builder(*puppetObject);
  Apply(plan, builder);
  auto* puppet = puppetObject->AddComponent<engine::Puppet>();
  // The target is set while the puppet is still inactive, so it is in place when the puppet wakes.
  puppet->SetTargetRoot(model);
  puppetObject->SetActive(true);
  ASSERT_EQ(puppet->muscleCount(), 3);
  // Muscle parents follow the joints, not the object tree, which is flat: Head (2) hangs on Spine
  // (1), and Spine on Hips (0).
  EXPECT_EQ(puppet->muscle(2).parentIndex, 1);
  EXPECT_EQ(puppet->muscle(1).parentIndex, 0);
  EXPECT_EQ(puppet->mode(), engine::PuppetMode::Kinematic);
  // Turning the model's spine also swings its nested head. The puppet's head is no child of its
  // spine, so it must be moved to the new place itself.
  bones[1]->SetLocalRotation(engine::AngleAxis(25, Vec3(1, 0, 0)));
  Step();
  // The absolute value is taken because a quaternion and its negative are the same rotation. A dot
  // product of 0.99999 allows about half a degree.
  EXPECT_TRUE(std::fabs(glm::dot(puppetObject->Find("Spine")->rotation(), bones[1]->rotation())) > 0.99999f);
  EXPECT_LT(glm::length(puppetObject->Find("Head")->position() - bones[2]->position()), 1e-5f);
  puppet->SetMode(engine::PuppetMode::Active);
  Simulate(0.5f);
  EXPECT_LT(PinError(*puppet), 0.01f);
  EXPECT_TRUE(puppetObject->Find("Head")->GetComponent<engine::CharacterJoint>()->constraint());
}

TEST_F(PuppetFixture, RagdollBuilderReportsBonesItCannotFind) {
  auto* root = scene.CreateObject("Puppet");
  PhysicsRagdollBuilder builder(*root);
  engine::LogCapture capture;
  // The root has no children, so the lookup fails: the bone is logged and counted, and the test
  // goes on.
  builder.AddBody("Nowhere", RagdollBodyPlan{});
  EXPECT_EQ(builder.missingBones(), 1);
  EXPECT_TRUE(capture.Contains("no bone 'Nowhere'"));
  builder.RemovePhysics("Nowhere");  // nothing to remove is no error
  EXPECT_EQ(builder.missingBones(), 1);
}

}  // namespace
}  // namespace puppet_test
