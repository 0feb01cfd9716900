#include "gameplay/CharacterRagdoll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/PhysicsComponents.h"
#include "engine/puppet/PoseAnimator.h"
#include "engine/puppet/PoseAssets.h"
#include "engine/puppet/PuppetComponents.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIEventSystem.h"
#include "gameplay/LevelComponents.h"

namespace {

using engine::AngleAxis;
using engine::GameObject;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

float DegreesBetween(const Quat& a, const Quat& b) {
  Quat d = glm::inverse(glm::normalize(a)) * glm::normalize(b);
  return 2.0f * std::atan2(glm::length(Vec3(d.x, d.y, d.z)), std::fabs(d.w)) * engine::kRad2Deg;
}

// ---- the conversion maths

TEST(CharacterRagdollMath, AVectorNoLongerThanTheThresholdNormalisesToZero) {
  struct Case {
    Vec3 in, out;
  } cases[] = {
      {{3, 4, 0}, {0.6f, 0.8f, 0}},
      {{2e-5f, 0, 0}, {1, 0, 0}},
      {{1e-5f, 0, 0}, {0, 0, 0}},
      {{0, -4e-6f, 3e-6f}, {0, 0, 0}},
      {{0, 0, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    Vec3 got = CharacterRagdoll::Normalized(c.in);
    EXPECT_LT(glm::length(got - c.out), 1e-6f) << c.in.x << " " << c.in.y << " " << c.in.z;
  }
}

TEST(CharacterRagdollMath, JointTargetsAreLocalTurnsWrittenInTheJointFrameAndInverted) {
  const Quat none(1, 0, 0, 0);
  struct Case {
    const char* name;
    Vec3 axis, secondary;
    Quat target, start, expected;
  } cases[] = {
      // Joint frame = local frame: only the inversion and the start rotation remain.
      {"plain frame", {1, 0, 0}, {0, 1, 0}, AngleAxis(90, {1, 0, 0}), none, AngleAxis(-90, {1, 0, 0})},
      {"plain frame, from a start pose", {1, 0, 0}, {0, 1, 0}, AngleAxis(30, {0, 1, 0}), AngleAxis(50, {0, 1, 0}),
       AngleAxis(20, {0, 1, 0})},
      // Axis y, secondary z: local y is the joint's x, local z its y, local x its z.
      {"turn about the main axis", {0, 1, 0}, {0, 0, 1}, AngleAxis(90, {0, 1, 0}), none, AngleAxis(-90, {1, 0, 0})},
      {"start turn about local x", {0, 1, 0}, {0, 0, 1}, none, AngleAxis(90, {0, 1, 0}), AngleAxis(90, {1, 0, 0})},
      // Axis x, secondary z (a leg): local z is the joint's y.
      {"leg frame", {1, 0, 0}, {0, 0, 1}, AngleAxis(30, {0, 0, 1}), none, AngleAxis(-30, {0, 1, 0})},
      {"target equals start", {0.3f, 1, 0.2f}, {1, 0, 0}, engine::EulerDegrees(10, 20, 30),
       engine::EulerDegrees(10, 20, 30), none},
      // A secondary axis off the main one by 1e-3 still gives the frame; by 1e-6 the frame
      // vectors normalise to zero and the frame is the identity.
      {"nearly parallel axes", {0, 1, 0}, {0, 1, 1e-3f}, AngleAxis(90, {0, 1, 0}), none, AngleAxis(-90, {1, 0, 0})},
      {"parallel axes", {0, 1, 0}, {0, 1, 1e-6f}, AngleAxis(90, {0, 1, 0}), none, AngleAxis(-90, {0, 1, 0})},
      {"zero axis", {0, 0, 0}, {0, 1, 0}, AngleAxis(40, {0, 0, 1}), none, AngleAxis(-40, {0, 0, 1})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Quat got = CharacterRagdoll::JointTargetRotation(c.axis, c.secondary, c.target, c.start);
    EXPECT_LT(DegreesBetween(got, c.expected), 0.01f);

    engine::Scene scene;
    auto* joint = scene.CreateObject("bone")->AddComponent<engine::ConfigurableJoint>();
    joint->SetAxis(c.axis);
    joint->SetSecondaryAxis(c.secondary);
    CharacterRagdoll::SetTargetRotationInternal(joint, c.target, c.start);
    EXPECT_LT(DegreesBetween(joint->targetRotation(), c.expected), 0.01f);
  }
}

TEST(CharacterRagdollMath, CopyingARotationUsesTheObjectsOwnFrameAndSetsItsRotation) {
  const Quat none(1, 0, 0, 0);
  struct Case {
    const char* name;
    Quat own, target, start, expected;
  } cases[] = {
      {"unturned object", none, AngleAxis(90, {0, 0, 1}), none, AngleAxis(-90, {0, 0, 1})},
      // Turned 90 degrees about y, its frame sees world x as its z.
      {"turned object", AngleAxis(90, {0, 1, 0}), none, AngleAxis(90, {1, 0, 0}), AngleAxis(90, {0, 0, 1})},
      {"target equals start", AngleAxis(70, {1, 1, 0}), AngleAxis(25, {0, 1, 0}), AngleAxis(25, {0, 1, 0}), none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Scene scene;
    auto* parent = scene.CreateObject("parent");
    parent->SetLocalRotation(AngleAxis(45, {0, 0, 1}));
    GameObject* o = scene.CreateObject("o", parent);
    o->SetRotation(c.own);
    CharacterRagdoll::CopyRotationInternal(o, c.target, c.start);
    EXPECT_LT(DegreesBetween(o->rotation(), c.expected), 0.01f);
  }
  CharacterRagdoll::CopyRotationInternal(nullptr, Quat(1, 0, 0, 0), Quat(1, 0, 0, 0));  // no object: nothing
}

// ---- the rig in the physics world

// A rig as a scene would hold it: the driving body "Rig" (kinematic box, 5 kg) at the chest of
// the animated model, a kinematic "BodyTarget" there that the ragdoll's hips hang from, and a
// ragdoll of hips, chest and two legs in the shared skeleton's proportions. The rig's own
// collider and the ragdoll do not collide (layers 11 and 9), as the character's root and
// muscles do not.
class RagdollRigTest : public ::testing::Test {
 protected:
  static constexpr int kRagdollLayer = 9;
  static constexpr int kRigLayer = 11;

  RagdollRigTest() {
    engine::PoseAssets::SetDirectory(std::string(ZD_SOURCE_DIR) + "/assets");
    world = &engine::PhysicsWorld::Of(scene);
    world->SetGravity(Vec3(0, -9.81f, 0));
    world->IgnoreLayerCollision(kRagdollLayer, kRigLayer, true);
    events = &engine::UIEventSystem::Of(scene);
    events->SetInput(nullptr);
    events->SetScreenSize(Vec2(720, 1280));
    GameObject* floor = scene.CreateObject("Floor");
    floor->SetLocalPosition(Vec3(0, -0.5f, 0));
    floor->AddComponent<engine::BoxCollider>()->SetSize(Vec3(100, 1, 100));

    model = Model("Model", kChest - Vec3(0, 0.68f, 0));
    model->SetEnabled(false);  // its bones stay in the rest pose
    source = Model("Source", Vec3(3, 0, 0));
    source->SetEnabled(false);  // the tests pose its bones by hand

    bodyTarget = scene.CreateObject("BodyTarget");
    bodyTarget->SetLocalPosition(kChest);
    bodyTarget->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    leftFootTarget = scene.CreateObject("LeftFootTarget");
    rightFootTarget = scene.CreateObject("RightFootTarget");

    hips = Limb("Hips", nullptr, kChest - Vec3(0, 0.18f, 0), Vec3(0.2f, 0.14f, 0.12f), Vec3(0), 2.0f);
    auto* hang = hips->AddComponent<engine::ConfigurableJoint>();
    hang->SetAnchor(Vec3(0, 0.18f, 0));
    hang->SetSlerpDrive({3000, 100, kNoCap});
    hang->SetConnectedBody(bodyTarget->GetComponent<engine::Rigidbody>());
    spine0 = scene.CreateObject("Spine", hips);
    spine0->SetLocalPosition(Vec3(0, 0.07f, 0));
    chest = Limb("Chest", hips, Vec3(0, 0.18f, 0), Vec3(0.22f, 0.16f, 0.12f), Vec3(0, 0.08f, 0), 3.0f);
    Joint(chest, hips, Vec3(1, 0, 0), Vec3(0, 1, 0));
    for (int side = 0; side < 2; ++side) {
      std::string prefix = side == 0 ? "Left" : "Right";
      float x = side == 0 ? -0.055f : 0.055f;
      GameObject* upper = Limb(prefix + "UpperLeg", hips, Vec3(x, -0.03f, 0), Vec3(0.08f, 0.2f, 0.08f),
                               Vec3(0, -0.105f, 0), 1.0f);
      // The right leg's rest pose is splayed: its start rotation is not the identity.
      if (side == 1) upper->SetLocalRotation(AngleAxis(10, Vec3(0, 0, 1)));
      GameObject* lower = Limb(prefix + "LowerLeg", upper, Vec3(0, -0.21f, 0), Vec3(0.07f, 0.2f, 0.07f),
                               Vec3(0, -0.1075f, 0), 0.6f);
      upperLeg[side] = Joint(upper, hips, Vec3(1, 0, 0), Vec3(0, 0, 1));
      lowerLeg[side] = Joint(lower, upper, Vec3(0, 0, 1), Vec3(1, 0, 0));
    }

    rig = scene.CreateObject("Rig");
    rig->layer = kRigLayer;
    rig->SetLocalPosition(kChest);
    auto* body = rig->AddComponent<engine::Rigidbody>();
    body->SetMass(5);
    body->SetIsKinematic(true);
    rig->AddComponent<engine::BoxCollider>()->SetSize(Vec3(0.3f));
    ragdoll = rig->AddComponent<CharacterRagdoll>();
    ragdoll->targetCharacter = model;
    ragdoll->animationSource = source;
    ragdoll->LeftUpLegJoint = upperLeg[0];
    ragdoll->LeftLowLegJoint = lowerLeg[0];
    ragdoll->RightUpLegJoint = upperLeg[1];
    ragdoll->RightLowLegJoint = lowerLeg[1];
    ragdoll->Spine1Joint = chest->GetComponent<engine::ConfigurableJoint>();
    ragdoll->Spine0Joint = spine0;
    ragdoll->bodyTarget = bodyTarget;
    ragdoll->leftFootTarget = leftFootTarget;
    ragdoll->rightFootTarget = rightFootTarget;
    Step();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene.Tick(1.0f / 60.0f);
  }
  engine::Rigidbody* rigBody() const { return rig->GetComponent<engine::Rigidbody>(); }

  // Jumps and runs until the rig's first contact (at most 5 s); false when it never came.
  bool JumpUntilContact() {
    ragdoll->ButtonJump();
    for (int i = 0; i < 300 && !ragdoll->HasCollided(); ++i) Step();
    return ragdoll->HasCollided();
  }

  engine::PoseAnimator* Model(const std::string& name, const Vec3& at) {
    auto assets = engine::PoseAssets::Get();
    GameObject* root = scene.CreateObject(name);
    root->SetLocalPosition(at);
    std::vector<GameObject*> made;
    for (const engine::SkeletonBone& b : assets->skeleton.Bones()) {
      GameObject* o = scene.CreateObject(b.name, b.parent < 0 ? root : made[size_t(b.parent)]);
      o->SetLocalPosition(b.localPosition);
      made.push_back(o);
    }
    return root->AddComponent<engine::PoseAnimator>();
  }
  GameObject* Limb(const std::string& name, GameObject* parent, const Vec3& at, const Vec3& size, const Vec3& center,
                   float mass) {
    GameObject* o = scene.CreateObject(name, parent);
    o->layer = kRagdollLayer;
    o->SetLocalPosition(at);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetCenter(center);
    o->AddComponent<engine::Rigidbody>()->SetMass(mass);
    return o;
  }
  engine::ConfigurableJoint* Joint(GameObject* limb, GameObject* parent, const Vec3& axis, const Vec3& secondary) {
    auto* j = limb->AddComponent<engine::ConfigurableJoint>();
    j->SetAxis(axis);
    j->SetSecondaryAxis(secondary);
    j->SetSlerpDrive({400, 20, kNoCap});
    j->SetConnectedBody(parent->GetComponent<engine::Rigidbody>());
    return j;
  }

  static constexpr float kNoCap = 1e30f;
  const Vec3 kChest{0, 3, 0};

  engine::Scene scene;
  engine::PhysicsWorld* world = nullptr;
  engine::UIEventSystem* events = nullptr;
  engine::PoseAnimator* model = nullptr;
  engine::PoseAnimator* source = nullptr;
  GameObject* bodyTarget = nullptr;
  GameObject* leftFootTarget = nullptr;
  GameObject* rightFootTarget = nullptr;
  GameObject* hips = nullptr;
  GameObject* spine0 = nullptr;
  GameObject* chest = nullptr;
  engine::ConfigurableJoint* upperLeg[2] = {};
  engine::ConfigurableJoint* lowerLeg[2] = {};
  GameObject* rig = nullptr;
  CharacterRagdoll* ragdoll = nullptr;
};

TEST_F(RagdollRigTest, BeforeAContactTheBodyTargetFollowsTheRigAndTheRagdollHangsFromIt) {
  Vec3 hang = bodyTarget->InverseTransformPoint(hips->position());
  rig->SetPosition(Vec3(0.5f, 3.3f, 0.2f));
  rig->SetRotation(AngleAxis(30, Vec3(0, 0, 1)));
  Step(2);
  EXPECT_LT(glm::length(bodyTarget->position() - rig->position()), 1e-3f);
  EXPECT_LT(DegreesBetween(bodyTarget->rotation(), rig->rotation()), 0.1f);
  Step(60);
  EXPECT_LT(glm::length(hips->position() - bodyTarget->TransformPoint(hang)), 0.03f);
  EXPECT_FALSE(ragdoll->HasCollided());
}

TEST_F(RagdollRigTest, JumpFliesTheRigUntilItsFirstContactThenLetsTheRagdollGo) {
  const engine::JointDrive before = lowerLeg[0]->slerpDrive();
  ragdoll->ButtonJump();
  EXPECT_FALSE(leftFootTarget->activeSelf());
  EXPECT_FALSE(rightFootTarget->activeSelf());
  EXPECT_FALSE(rigBody()->isKinematic());
  Vec3 last = rig->position();
  Step();
  // 50 N s on 5 kg, less one step of gravity; the spin is about the rig's right axis.
  EXPECT_NEAR(rigBody()->velocity().y, 10.0f - 9.81f / 60.0f, 0.05f);
  Vec3 spin = rigBody()->angularVelocity();
  EXPECT_GT(spin.x, 1.0f);
  EXPECT_LT(std::fabs(spin.y) + std::fabs(spin.z), 0.05f * spin.x);

  float highest = 0;
  for (int i = 0; i < 300 && !ragdoll->HasCollided(); ++i) {
    // Each frame the target is sent to the rig's pose; it gets there in the next step.
    EXPECT_LT(glm::length(bodyTarget->position() - last), 1e-3f);
    last = rig->position();
    highest = std::max(highest, last.y);
    Step();
  }
  ASSERT_TRUE(ragdoll->HasCollided());
  EXPECT_GT(highest, 7.5f);  // about 5 m above the start
  EXPECT_LT(rig->position().y, 0.5f);  // the contact was the landing on the floor
  EXPECT_FALSE(bodyTarget->activeSelf());
  for (auto* leg : upperLeg) {
    EXPECT_EQ(leg->slerpDrive().positionSpring, 0.0f);
    EXPECT_EQ(leg->slerpDrive().positionDamper, 0.0f);
    EXPECT_EQ(leg->slerpDrive().maximumForce, 0.0f);
  }
  EXPECT_EQ(lowerLeg[0]->slerpDrive().positionSpring, before.positionSpring);

  // The target stays where it was let go while the rig and the ragdoll fall on.
  Vec3 letGo = bodyTarget->position();
  Step(30);
  EXPECT_EQ(bodyTarget->position(), letGo);
}

TEST_F(RagdollRigTest, ResetPutsTheRigBackKinematicAndTheTargetOnTheModelsChest) {
  ASSERT_TRUE(JumpUntilContact());
  Step(20);
  ASSERT_GT(glm::length(rig->position() - kChest), 1.0f);
  model->gameObject()->SetLocalPosition(model->gameObject()->localPosition() + Vec3(0.5f, 0, 0));  // the model has walked on

  ragdoll->ButtonReset();
  EXPECT_TRUE(rigBody()->isKinematic());
  EXPECT_EQ(rig->position(), kChest);
  EXPECT_LT(DegreesBetween(rig->rotation(), Quat(1, 0, 0, 0)), 1e-3f);
  EXPECT_FALSE(ragdoll->HasCollided());
  EXPECT_TRUE(bodyTarget->activeSelf());
  EXPECT_LT(glm::length(bodyTarget->position() - (kChest + Vec3(0.5f, 0, 0))), 1e-4f);

  Step(3);  // and it follows the rig again
  EXPECT_LT(glm::length(bodyTarget->position() - kChest), 1e-3f);
  EXPECT_LT(glm::length(rig->position() - kChest), 1e-5f);  // kinematic: it stays
}

TEST_F(RagdollRigTest, CopyAnimDrivesEveryJointToItsBonesLocalRotation) {
  auto bone = [&](const char* name) { return source->gameObject()->FindInDescendants(name); };
  const Quat spine = AngleAxis(15, Vec3(0, 1, 0));
  bone("Spine")->SetLocalRotation(spine);
  bone("Chest")->SetLocalRotation(AngleAxis(-20, Vec3(1, 0, 0)));
  bone("LeftUpperLeg")->SetLocalRotation(AngleAxis(-40, Vec3(1, 0, 0)));
  bone("LeftLowerLeg")->SetLocalRotation(AngleAxis(50, Vec3(1, 0, 0)));
  bone("RightUpperLeg")->SetLocalRotation(AngleAxis(-25, Vec3(1, 0, 0)) * AngleAxis(15, Vec3(0, 0, 1)));
  bone("RightLowerLeg")->SetLocalRotation(AngleAxis(30, Vec3(1, 0, 0)));

  // Without the animation weight the joints hold their rest poses.
  Step(30);
  EXPECT_LT(DegreesBetween(upperLeg[0]->gameObject()->localRotation(), Quat(1, 0, 0, 0)), 3.0f);

  ragdoll->ButtonCopyAnim();
  EXPECT_FALSE(leftFootTarget->activeSelf());
  EXPECT_FALSE(rightFootTarget->activeSelf());
  EXPECT_EQ(ragdoll->animationWeight, 1.0f);
  Step(90);
  const char* driven[] = {"Chest", "LeftUpperLeg", "LeftLowerLeg", "RightUpperLeg", "RightLowerLeg"};
  for (const char* name : driven) {
    SCOPED_TRACE(name);
    EXPECT_LT(DegreesBetween(hips->FindInDescendants(name)->localRotation(), bone(name)->localRotation()), 4.0f);
  }
  EXPECT_LT(DegreesBetween(spine0->localRotation(), spine), 0.01f);
}

TEST_F(RagdollRigTest, TheOverlayButtonsAreClickedThroughTheInterface) {
  // Pixel rectangles from the top left of a 720 x 1280 window, whatever the canvas's reference.
  struct Case {
    const char* label;
    engine::Button* button;
    float y;
  } cases[] = {{"Jump", ragdoll->jumpButton(), 200},
               {"Reset", ragdoll->resetButton(), 300},
               {"Copy anim", ragdoll->copyAnimButton(), 400}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_NE(c.button, nullptr);
    auto corners = c.button->gameObject()->GetComponent<engine::RectTransform>()->ScreenCorners();
    EXPECT_LT(glm::length(corners[1] - Vec2(10, c.y)), 0.01f);        // top left
    EXPECT_LT(glm::length(corners[3] - Vec2(110, c.y + 70)), 0.01f);  // bottom right
  }

  events->Feed(Vec2(60, 235), true, true);  // "Jump"
  EXPECT_FALSE(rigBody()->isKinematic());
  Step(10);
  events->Feed(Vec2(15, 365), true, true);  // "Reset", near its lower left corner
  EXPECT_TRUE(rigBody()->isKinematic());
  EXPECT_EQ(rig->position(), kChest);
  events->Feed(Vec2(105, 405), true, true);  // "Copy anim"
  EXPECT_EQ(ragdoll->animationWeight, 1.0f);
  for (Vec2 miss : {Vec2(115, 235), Vec2(60, 190), Vec2(60, 480)}) {
    events->Feed(miss, true, true);  // beside the buttons: no jump
    EXPECT_TRUE(rigBody()->isKinematic()) << miss.x << " " << miss.y;
  }

  // The overlay shows with the component and goes with it.
  engine::Ref<GameObject> overlay(ragdoll->overlay());
  ragdoll->SetEnabled(false);
  EXPECT_FALSE(overlay->activeInHierarchy());
  ragdoll->SetEnabled(true);
  EXPECT_TRUE(overlay->activeInHierarchy());
  rig->DestroyComponent(ragdoll);
  EXPECT_FALSE(overlay);
}

TEST(CharacterRagdollLayout, ALayoutCreatesTheRigWithItsReferences) {
  engine::PoseAssets::SetDirectory(std::string(ZD_SOURCE_DIR) + "/assets");
  engine::RegisterPuppetComponents();
  RegisterLevelComponents();
  engine::Scene scene;
  engine::Templates lib;
  GameObject* root = lib.InstantiateJson(scene, nlohmann::json::parse(R"({
    "name": "RagdollRig",
    "components": [
      {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"},
      {"type": "CharacterRagdoll", "targetCharacter": "Model", "animationSource": "Model",
       "LeftUpLegJoint": "Hips/LeftUpperLeg", "Spine0Joint": "Hips/Spine", "bodyTarget": "BodyTarget",
       "leftFootTarget": "LeftFootTarget", "spine": "Hips/Spine", "animationWeight": 0.5}
    ],
    "children": [
      {"name": "Model", "components": [{"type": "PoseAnimator", "graph": "character"}]},
      {"name": "BodyTarget", "components": [{"type": "Rigidbody", "isKinematic": true}]},
      {"name": "LeftFootTarget"},
      {"name": "Hips", "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}],
       "children": [
         {"name": "Spine"},
         {"name": "LeftUpperLeg", "components": [
           {"type": "Rigidbody"}, {"type": "BoxCollider"},
           {"type": "ConfigurableJoint", "connectedBody": "Hips", "secondaryAxis": [0, 0, 1]}]}
       ]}
    ]
  })"), "ragdoll.json");
  auto* rig = root->GetComponent<CharacterRagdoll>();
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(rig->targetCharacter.get(), root->FindInDescendants("Model")->GetComponent<engine::PoseAnimator>());
  EXPECT_EQ(rig->animationSource.get(), rig->targetCharacter.get());
  EXPECT_EQ(rig->LeftUpLegJoint.get(),
            root->FindInDescendants("LeftUpperLeg")->GetComponent<engine::ConfigurableJoint>());
  EXPECT_EQ(rig->RightUpLegJoint.get(), nullptr);
  EXPECT_EQ(rig->Spine0Joint.get(), root->FindInDescendants("Spine"));
  EXPECT_EQ(rig->bodyTarget.get(), root->FindInDescendants("BodyTarget"));
  EXPECT_EQ(rig->leftFootTarget.get(), root->FindInDescendants("LeftFootTarget"));
  EXPECT_EQ(rig->rightFootTarget.get(), nullptr);
  EXPECT_FLOAT_EQ(rig->animationWeight, 0.5f);
  // Missing joints and a model without bones are no trouble for a frame.
  scene.Tick(1.0f / 60.0f);
  EXPECT_NE(rig->overlay(), nullptr);
}

}  // namespace
