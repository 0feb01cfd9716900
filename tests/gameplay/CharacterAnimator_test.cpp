/*
 * Checks that the character's animation graph, its parameters and its pose assets agree, from the
 * names in the graph down to the rotations that reach the bones. The fixture builds a bare
 * skeleton in a scene and puts a PoseAnimator on its root, with a CharacterAnimator on top. Tests
 * set parameters and triggers through the CharacterAnimator, advance the PoseAnimator by hand with
 * Evaluate, then read the state name or compare bone rotations with the stored key poses. The
 * asset directory has to be set before a graph or pose set is fetched.
 */
#include "gameplay/CharacterAnimator.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/puppet/PoseAnimator.h"
#include "engine/core/Log.h"
#include "engine/puppet/PoseAssets.h"
#include "engine/puppet/PuppetComponents.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"

namespace {

using engine::GameObject;
using engine::Quat;

// A model with the shared skeleton's bones under it, playing the character's graph.
class CharacterAnimatorTest : public ::testing::Test {
 protected:
  CharacterAnimatorTest() {
    engine::PoseAssets::SetDirectory(std::string(ZD_SOURCE_DIR) + "/assets");
    assets = engine::PoseAssets::Get();
    model = scene.CreateObject("Model");
    std::vector<GameObject*> made;
    for (const engine::SkeletonBone& b : assets->skeleton.Bones()) {
      // A bone's parent is an index into the bones already made, so the skeleton must list parents
      // before their children; a negative index hangs the bone directly under the model.
      GameObject* o = scene.CreateObject(b.name, b.parent < 0 ? model : made[size_t(b.parent)]);
      o->SetLocalPosition(b.localPosition);
      made.push_back(o);
    }
    anim = model->AddComponent<engine::PoseAnimator>();
    anim->SetGraph(engine::PoseAssets::Graph(CharacterAnimator::kGraph));
    // Built last because it works on an animator that already has its graph; the optional lets the
    // fixture delay construction until then.
    character.emplace(*anim);
  }
  Quat Bone(const char* name) const { return model->FindInDescendants(name)->localRotation(); }
  // Both names must exist in the assets, as neither lookup is checked before its result is used.
  Quat Key(const char* pose, const char* bone) const {
    return assets->poses.Find(pose)->localRotations[size_t(assets->skeleton.Find(bone))];
  }
  // A quaternion and its negation are the same rotation, hence the absolute value. The dot product
  // is the cosine of half the angle between them, so this tolerance allows about half a degree.
  static bool Same(const Quat& a, const Quat& b) { return std::fabs(glm::dot(a, b)) > 1.0f - 1e-5f; }
  // Advances in whole 60 Hz frames, so a duration is rounded up to the next frame: 0.1 s takes at
  // least six.
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60.0f) anim->Evaluate(1.0f / 60.0f);
  }

  engine::Scene scene;
  std::shared_ptr<const engine::PoseAssetSet> assets;
  GameObject* model = nullptr;
  engine::PoseAnimator* anim = nullptr;
  std::optional<CharacterAnimator> character;
};

TEST(CharacterAnimatorGraph, EveryParameterOfTheCharacterIsInItsGraph) {
  engine::PoseAssets::SetDirectory(std::string(ZD_SOURCE_DIR) + "/assets");
  auto graph = engine::PoseAssets::Graph(CharacterAnimator::kGraph);
  ASSERT_TRUE(graph);
  using T = engine::AnimatorParamType;
  auto has = [&](const char* name, T type) { return graph->FindParameter(name, type) >= 0; };
  // Walking up to kCount covers an enumerator added later without touching the test. The type is
  // part of the lookup, so a name present under another type does not pass.
  for (int i = 0; i < int(CharacterFloat::kCount); ++i)
    EXPECT_TRUE(has(CharacterAnimator::Name(CharacterFloat(i)), T::Float)) << CharacterAnimator::Name(CharacterFloat(i));
  for (int i = 0; i < int(CharacterBool::kCount); ++i)
    EXPECT_TRUE(has(CharacterAnimator::Name(CharacterBool(i)), T::Bool)) << CharacterAnimator::Name(CharacterBool(i));
  for (int i = 0; i < int(CharacterTrigger::kCount); ++i) {
    EXPECT_TRUE(has(CharacterAnimator::Name(CharacterTrigger(i)), T::Trigger))
        << CharacterAnimator::Name(CharacterTrigger(i));
  }
}

TEST(CharacterAnimatorGraph, TheCharacterTemplatesPlayItAndResolveEveryParameter) {
  engine::PoseAssets::SetDirectory(std::string(ZD_SOURCE_DIR) + "/assets");
  engine::RegisterPuppetComponents();
  engine::Templates templates;
  templates.LoadDirectory(std::string(ZD_SOURCE_DIR) + "/assets/templates");
  engine::Scene scene;
  for (const char* name : {"Prefabs/character03 Root", "Prefabs/character03Menu"}) {
    SCOPED_TRACE(name);
    // Opened anew for each template and before the CharacterAnimator is constructed, so a
    // complaint about a parameter is caught and belongs to the template being traced.
    engine::LogCapture log;
    GameObject* root = templates.Instantiate(scene, name, nullptr);
    auto* anim = root->GetComponentInChildren<engine::PoseAnimator>(true);
    ASSERT_TRUE(anim && anim->graph());
    EXPECT_EQ(anim->graph()->name(), CharacterAnimator::kGraph);
    EXPECT_EQ(anim->stateName(), "Standing");
    CharacterAnimator character(*anim);
    EXPECT_FALSE(log.Contains("parameter")) << "every parameter resolves";
  }
}

TEST_F(CharacterAnimatorTest, ParametersAndTriggersMoveThroughTheStates) {
  using P = CharacterTrigger;
  const CharacterAnimator& c = *character;
  struct Step {
    const char* what;
    std::function<void()> act;
    float seconds;
    const char* expected;
  };
  // The rows form one continuous run: each starts in the state the previous row left, so inserting
  // or reordering one changes what the later rows test. The two waits bracket the landing's
  // length: still landing after about 0.65 s, standing by about 0.95 s.
  std::vector<Step> steps = {
      {"starts standing", [] {}, 0.05f, "Standing"},
      {"a stray landing is dropped", [&] { c.SetTrigger(P::Landed); }, 0.05f, "Standing"},
      {"aim", [&] { c.SetTrigger(P::Aim); }, 0.05f, "Aim"},
      {"the bar from the aim", [&] { c.SetTrigger(P::AimRail); }, 0.05f, "Hang"},
      {"lets go", [&] { c.SetTrigger(P::Jump); }, 0.05f, "Flying"},
      {"a jump in the air is dropped", [&] { c.SetTrigger(P::Jump); }, 0.05f, "Flying"},
      {"spinning", [&] { c.SetBool(CharacterBool::Spinning, true); }, 0.05f, "Tuck"},
      {"released", [&] { c.SetBool(CharacterBool::Spinning, false); }, 0.05f, "Flying"},
      {"landed hard", [&] { c.SetTrigger(P::LandedHard); }, 0.05f, "Landing"},
      {"still landing", [] {}, 0.6f, "Landing"},
      {"stands up by itself", [] {}, 0.3f, "Standing"},
      {"aim and jump", [&] { c.SetTrigger(P::Aim); }, 0.05f, "Aim"},
      {"jump", [&] { c.SetTrigger(P::Jump); }, 0.05f, "Flying"},
      {"landed", [&] { c.SetTrigger(P::Landed); }, 0.05f, "Landing"},
      {"the bar from the landing", [&] { c.SetTrigger(P::AimRail); }, 0.05f, "Hang"},
      {"reset from anywhere", [&] { c.SetTrigger(P::Reset); }, 0.05f, "Standing"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    Run(s.seconds);
    EXPECT_EQ(anim->stateName(), s.expected);
    // A landing trigger left pending by the stray landing in the second row would fire at the next
    // flight and end it at once.
    EXPECT_FALSE(c.IsTriggerSet(P::Landed));
  }
  c.SetFloat(CharacterFloat::Trick, 1);
  EXPECT_FLOAT_EQ(c.GetFloat(CharacterFloat::Trick), 1.0f);
  // Reading a second float that was never written shows that the write reached Trick alone.
  EXPECT_FLOAT_EQ(c.GetFloat(CharacterFloat::FlyingStyle), 0.0f);
}

TEST_F(CharacterAnimatorTest, CrossFadesIntoTheFlightAndTucksForTheTrick) {
  // A zero step writes the current pose to the bones without moving time on.
  anim->Evaluate(0);
  EXPECT_TRUE(Same(Bone("LeftUpperLeg"), Key("standing", "LeftUpperLeg")));
  character->SetTrigger(CharacterTrigger::Jump);
  anim->Evaluate(0.075f);  // half of the 0.15 s blend
  EXPECT_TRUE(anim->inTransition());
  Quat half = glm::slerp(Key("standing", "LeftUpperLeg"), Key("flying", "LeftUpperLeg"), 0.5f);
  EXPECT_TRUE(Same(Bone("LeftUpperLeg"), half));
  // Brings the total to 0.175 s, past the end of the 0.15 s blend, so the bones must now match the
  // flying key exactly.
  anim->Evaluate(0.1f);
  EXPECT_FALSE(anim->inTransition());
  EXPECT_TRUE(Same(Bone("LeftUpperLeg"), Key("flying", "LeftUpperLeg")));
  // The tuck follows the trick: front flip, back flip.
  character->SetBool(CharacterBool::Spinning, true);
  // Long enough for the blend into the tuck to finish; Trick has not been set yet, so the front
  // tuck is expected.
  Run(0.5f);
  EXPECT_TRUE(Same(Bone("Head"), Key("tuck_front", "Head")));
  character->SetFloat(CharacterFloat::Trick, 1);
  Run(0.1f);
  EXPECT_TRUE(Same(Bone("Head"), Key("tuck_back", "Head")));
}

TEST_F(CharacterAnimatorTest, AimDepthAndBarSwingFollowTheirParameters) {
  struct Case {
    const char* state;
    CharacterFloat param;
    float value;
    const char* from;
    const char* to;
    float weight;
  };
  // The weight does not simply grow with TrickAiming: 1 gives the full crouch, 2.5 only 0.75, and
  // 3 the full crouch again. AimRailBlend at 1 goes just halfway from hang to flying.
  for (Case c : {Case{"Aim", CharacterFloat::TrickAiming, 0, "standing", "aim_crouch", 0.5f},
                 Case{"Aim", CharacterFloat::TrickAiming, 1, "standing", "aim_crouch", 1},
                 Case{"Aim", CharacterFloat::TrickAiming, 3, "standing", "aim_crouch", 1},  // back flip, deepest
                 Case{"Aim", CharacterFloat::TrickAiming, 2.5f, "standing", "aim_crouch", 0.75f},
                 Case{"Hang", CharacterFloat::AimRailBlend, 0, "hang", "flying", 0},
                 Case{"Hang", CharacterFloat::AimRailBlend, 1, "hang", "flying", 0.5f}}) {
    SCOPED_TRACE(std::string(c.state) + " " + std::to_string(c.value));
    // Entering the state by name spares the trigger path, so a case does not depend on the state
    // the one before it ended in. The parameter is set before the zero step, which then poses the
    // bones with it.
    anim->Play(c.state);
    character->SetFloat(c.param, c.value);
    anim->Evaluate(0);
    for (const char* bone : {"LeftLowerLeg", "LeftUpperArm"})
      EXPECT_TRUE(Same(Bone(bone), glm::slerp(Key(c.from, bone), Key(c.to, bone), c.weight))) << bone;
  }
}

}  // namespace
