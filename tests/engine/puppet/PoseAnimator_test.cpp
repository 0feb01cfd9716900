/*
 * Drives a PoseAnimator by hand and compares the local rotations it writes to the bones with those
 * stored in the pose assets. The fixture builds the shared skeleton as nested objects under a
 * model and puts the animator on it. The tests set triggers and parameters, advance time through
 * Evaluate or Run, and then read the state or the bones. The scene is not ticked, so time passes
 * in the animator only as far as the test tells it to.
 */
#include "engine/puppet/PoseAnimator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/puppet/FootIK.h"
#include "engine/puppet/PoseAssets.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// A model with the shared skeleton's bones under it and an animator on it.
class AnimatorFixture : public ::testing::Test {
 protected:
  AnimatorFixture() {
    PoseAssets::SetDirectory(std::string(ZD_SOURCE_DIR) + "/assets");
    assets = PoseAssets::Get();
    model = scene.CreateObject("Model");
    std::vector<GameObject*> made;
    for (const SkeletonBone& b : assets->skeleton.Bones()) {
      // A parent precedes its children in the skeleton, so made already holds it. A negative
      // parent index means the root bone, which hangs from the model.
      GameObject* parent = b.parent < 0 ? model : made[size_t(b.parent)];
      GameObject* o = scene.CreateObject(b.name, parent);
      o->localPosition = b.localPosition;
      made.push_back(o);
    }
    anim = model->AddComponent<PoseAnimator>();
  }
  Quat Bone(const char* name) const { return model->FindInDescendants(name)->localRotation; }
  // The rotation the asset holds for a bone, to set against Bone, which reads what the animator
  // wrote. Both names must exist, since neither lookup is checked.
  Quat Key(const char* pose, const char* bone) const {
    return assets->poses.Find(pose)->localRotations[size_t(assets->skeleton.Find(bone))];
  }
  // q and -q are the same rotation, hence the absolute value. The margin of 1e-5 lets through
  // about half a degree.
  static bool Same(const Quat& a, const Quat& b) { return std::fabs(glm::dot(a, b)) > 1.0f - 1e-5f; }
  // Advances in frames of 1/60 s, as a game loop would, so Run(0.05f) is about three evaluations
  // and not one large step.
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60.0f) anim->Evaluate(1.0f / 60.0f);
  }

  Scene scene;
  std::shared_ptr<const PoseAssetSet> assets;
  GameObject* model = nullptr;
  PoseAnimator* anim = nullptr;
};

using S = PoseAnimator::State;

TEST_F(AnimatorFixture, ParametersAndTriggersMoveThroughTheStates) {
  struct Step {
    const char* what;
    std::function<void(PoseAnimator&)> act;
    S expected;
  };
  // The rows run in order on one animator, so each starts in the state the row before it left.
  // Moving a row changes what the later ones test.
  std::vector<Step> steps = {
      {"starts standing", [](PoseAnimator&) {}, S::Standing},
      {"a stray landing is dropped", [](PoseAnimator& a) { a.SetTrigger("landed"); }, S::Standing},
      {"aim", [](PoseAnimator& a) { a.SetTrigger("aim"); }, S::Aim},
      {"jump", [](PoseAnimator& a) { a.SetTrigger("jump"); }, S::Flying},
      {"spinning", [](PoseAnimator& a) { a.SetBool("spinning", true); }, S::Tuck},
      {"released", [](PoseAnimator& a) { a.SetBool("spinning", false); }, S::Flying},
      {"landed hard", [](PoseAnimator& a) { a.SetTrigger("landedHard"); }, S::Landing},
      {"stands up by itself", [](PoseAnimator&) {}, S::Standing},
      {"bar", [](PoseAnimator& a) { a.SetTrigger("aimRail"); }, S::Hang},
      {"lets go", [](PoseAnimator& a) { a.SetTrigger("jump"); }, S::Flying},
      {"reset from anywhere", [](PoseAnimator& a) { a.SetTrigger("reset"); }, S::Standing},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act(*anim);
    // Landing ends by itself, so that row gets a full second to finish. The others get 0.05 s,
    // short enough to see Landing before it is over.
    Run(s.expected == S::Standing && std::string(s.what) == "stands up by itself" ? 1.0f : 0.05f);
    // Comparing names makes a failure readable, and std::string makes it a comparison of text and
    // not of pointers.
    EXPECT_EQ(PoseAnimator::StateName(anim->state()), std::string(PoseAnimator::StateName(s.expected)));
    // A stray landing left pending would end the flight as soon as the jump row began it.
    EXPECT_FALSE(anim->IsTriggerSet("landed"));
  }
  anim->SetFloat("trick", 1);
  anim->SetInteger("style", 3);
  EXPECT_FLOAT_EQ(anim->GetFloat("trick"), 1.0f);
  EXPECT_EQ(anim->GetInteger("style"), 3);
  EXPECT_FLOAT_EQ(anim->GetFloat("unknown"), 0.0f);
}

TEST_F(AnimatorFixture, CrossFadesToTheNewPoseOverTheBlendTime) {
  // A step of zero writes the current pose to the bones without moving time on.
  anim->Evaluate(0);
  EXPECT_TRUE(Same(Bone("LeftUpperLeg"), Key(kPoseStanding, "LeftUpperLeg")));
  anim->SetTrigger("jump");
  anim->Evaluate(0.075f);  // half of the 0.15 s blend
  EXPECT_TRUE(anim->inTransition());
  // 0.075 s of a 0.15 s blend is a weight of 0.5, so the bone should be halfway along the arc
  // between the two poses.
  Quat half = glm::slerp(Key(kPoseStanding, "LeftUpperLeg"), Key(kPoseFlying, "LeftUpperLeg"), 0.5f);
  EXPECT_TRUE(Same(Bone("LeftUpperLeg"), half));
  // The total is now 0.175 s, past the end of the blend, so the new pose must show in full.
  anim->Evaluate(0.1f);
  EXPECT_FALSE(anim->inTransition());
  EXPECT_TRUE(Same(Bone("LeftUpperLeg"), Key(kPoseFlying, "LeftUpperLeg")));
  // The tuck follows the trick: front flip, back flip.
  anim->SetBool("spinning", true);
  Run(0.5f);
  EXPECT_TRUE(Same(Bone("Head"), Key(kPoseTuckFront, "Head")));
  anim->SetFloat("trick", 1);
  // The change of tuck shows in full after 0.1 s, less than the 0.15 s blend measured above.
  Run(0.1f);
  EXPECT_TRUE(Same(Bone("Head"), Key(kPoseTuckBack, "Head")));
}

TEST_F(AnimatorFixture, AimDepthFollowsTrickAiming) {
  anim->SetTrigger("aim");
  // Lets the blend into Aim finish, so that the checks below see the aiming depth alone and
  // Evaluate(0) is enough to apply a new value.
  Run(0.5f);
  anim->SetFloat("trickAiming", 1);  // deepest
  anim->Evaluate(0);
  EXPECT_TRUE(Same(Bone("LeftLowerLeg"), Key(kPoseAimCrouch, "LeftLowerLeg")));
  anim->SetFloat("trickAiming", 3);  // back flip, deepest
  anim->Evaluate(0);
  EXPECT_TRUE(Same(Bone("LeftLowerLeg"), Key(kPoseAimCrouch, "LeftLowerLeg")));
  anim->SetFloat("trickAiming", 0);
  anim->Evaluate(0);
  // A value of 0 gives half the depth, while 1 and 3 both give the full crouch: the depth does not
  // simply grow with the number.
  Quat mid = glm::slerp(Key(kPoseStanding, "LeftLowerLeg"), Key(kPoseAimCrouch, "LeftLowerLeg"), 0.5f);
  EXPECT_TRUE(Same(Bone("LeftLowerLeg"), mid));
}

TEST_F(AnimatorFixture, FootIKRunsAfterThePoseAndCanBeSwitchedOff) {
  auto* ik = model->AddComponent<FootIK>();
  // The animator made by the fixture woke before the IK existed. This new one finds it, and the
  // member is pointed at it so that the later calls use it.
  anim = model->AddComponent<PoseAnimator>();  // binds the IK on waking
  auto* target = scene.CreateObject("Target");
  anim->Evaluate(0);
  Vec3 rest = model->FindInDescendants("RightFoot")->position();
  target->SetPosition(rest + Vec3(0, 0.12f, 0.08f));
  ik->rightFoot.target.Reset(target);
  ik->rightFoot.positionWeight = 1;
  anim->Evaluate(0.02f);
  EXPECT_LT(glm::length(model->FindInDescendants("RightFoot")->position() - target->position()), 0.01f);
  // The target is about 0.144 m from the rest position, so half weight should leave roughly 0.07
  // m. The two bounds rule out both a full reach and no reach.
  ik->rightFoot.positionWeight = 0.5f;
  anim->Evaluate(0.02f);
  float gap = glm::length(model->FindInDescendants("RightFoot")->position() - target->position());
  EXPECT_GT(gap, 0.02f);
  EXPECT_LT(gap, 0.12f);
  ik->SetEnabled(false);
  anim->Evaluate(0.02f);
  // The foot is back at rest because the pose is written again on each evaluation, so earlier IK
  // results do not build up.
  EXPECT_LT(glm::length(model->FindInDescendants("RightFoot")->position() - rest), 1e-4f);
}

}  // namespace
}  // namespace engine
