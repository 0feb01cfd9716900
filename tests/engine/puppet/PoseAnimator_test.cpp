/*
 * Tests a component that turns an animator graph into bone rotations: transitions pick the state,
 * its motion gives a pose, a cross-fade mixes it with the old one, and foot IK may then adjust the
 * legs. AnimatorFixture makes its poses, graph and bones in memory and moves time by hand through
 * Evaluate. AnimatorLayout goes in through JSON templates and a temporary asset directory instead.
 * Both set the directory in PoseAssets, which is shared by the whole process, so it has to point
 * at the right place before assets are read by name.
 */
#include "engine/puppet/PoseAnimator.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/puppet/FootIK.h"
#include "engine/puppet/PoseAssets.h"
#include "engine/puppet/PuppetComponents.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"

namespace engine {
namespace {

const std::string kAssets = std::string(ZD_SOURCE_DIR) + "/assets";

// A graph of its own over three poses of the shared skeleton: "rest", "bent" (the left knee at
// 90 degrees) and "turned" (the head turned 90 degrees).
constexpr const char* kGraph = R"({
  "parameters": {"depth": "float", "side": "float", "held": "bool", "go": "trigger", "back": "trigger",
                 "home": "trigger"},
  "states": [
    {"name": "Idle", "pose": "rest"},
    {"name": "Bend", "blend": {"from": "rest", "to": "bent", "by": "depth", "weights": [0, 1]}},
    {"name": "Hold", "choose": {"by": "side", "threshold": 0.5, "below": "bent", "atOrAbove": "turned"}},
    {"name": "Turn", "pose": "turned"}
  ],
  "transitions": [
    {"from": "any", "trigger": "home", "to": "Idle", "blend": 0.1},
    {"from": ["Idle"], "trigger": "go", "to": "Bend", "blend": 0.2},
    {"from": ["Idle", "Bend"], "trigger": "back", "to": "Turn", "blend": 0.2},
    {"from": ["Bend"], "when": "held", "to": "Hold", "blend": 0},
    {"from": ["Hold"], "unless": "held", "to": "Bend", "blend": 0},
    {"from": ["Turn"], "after": 0.5, "to": "Idle", "blend": 0}
  ]})";

// Holds a model with one object per skeleton bone and an animator on it. Tests set parameters on
// anim, call Evaluate and read the bones back, comparing them with the keys of the poses they came
// from.
class AnimatorFixture : public ::testing::Test {
 protected:
  AnimatorFixture() {
    PoseAssets::SetDirectory(kAssets);
    auto set = std::make_shared<PoseAssetSet>();
    std::string error;
    set->skeleton = *Skeleton::LoadFile(kAssets + "/characters/skeleton.json", &error);
    // RestPose already bears the name "rest" that the graph asks for, so only the two copies are
    // renamed.
    Pose rest = RestPose(set->skeleton);
    Pose bent = rest, turned = rest;
    bent.name = "bent";
    // Each copy differs from rest in a single bone, so the knee and the head together tell which
    // pose is showing.
    bent.localRotations[Index("LeftLowerLeg", *set)] = AngleAxis(90, Vec3(1, 0, 0));
    turned.name = "turned";
    turned.localRotations[Index("Head", *set)] = AngleAxis(90, Vec3(0, 1, 0));
    set->poses.Add(rest);
    set->poses.Add(bent);
    set->poses.Add(turned);
    assets = set;
    // The graph is checked against these poses as it is read, so they must be in the library by
    // now.
    auto graph = AnimatorGraph::FromJson(nlohmann::json::parse(kGraph), "test", set->poses, &error);
    EXPECT_TRUE(graph) << error;
    this->graph = std::make_shared<const AnimatorGraph>(*graph);

    model = scene.CreateObject("Model");
    std::vector<GameObject*> made;
    for (const SkeletonBone& b : assets->skeleton.Bones()) {
      // Bones are listed parents first, so the parent's object has been made by the time a child
      // needs it.
      GameObject* parent = b.parent < 0 ? model : made[size_t(b.parent)];
      GameObject* o = scene.CreateObject(b.name, parent);
      o->SetLocalPosition(b.localPosition);
      made.push_back(o);
    }
    // The animator is added last, when the bones it drives already stand under the model.
    anim = Animator();
  }
  // Each call adds another PoseAnimator to the model. A test that calls it again must store the
  // result in anim, since that is the one Run and the checks use.
  PoseAnimator* Animator() {
    PoseAnimator* a = model->AddComponent<PoseAnimator>();
    a->SetAssets(assets);
    a->SetGraph(graph);
    return a;
  }
  // The result is used as an index without a check, so the bone must be in the skeleton.
  static size_t Index(const char* bone, const PoseAssetSet& set) { return size_t(set.skeleton.Find(bone)); }
  Quat Bone(const char* name) const { return model->FindInDescendants(name)->localRotation(); }
  Quat Key(const char* pose, const char* bone) const {
    return assets->poses.Find(pose)->localRotations[Index(bone, *assets)];
  }
  // The dot product's sign is dropped because q and -q are the same rotation. The margin of 1e-5
  // comes to about half a degree.
  static bool Same(const Quat& a, const Quat& b) { return std::fabs(glm::dot(a, b)) > 1.0f - 1e-5f; }
  // Advances in frames of 1/60 s, so that transitions and triggers are handled over several small
  // steps: 0.3 s takes about 18 of them.
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60.0f) anim->Evaluate(1.0f / 60.0f);
  }

  Scene scene;
  std::shared_ptr<const PoseAssetSet> assets;
  std::shared_ptr<const AnimatorGraph> graph;
  GameObject* model = nullptr;
  PoseAnimator* anim = nullptr;
};

TEST_F(AnimatorFixture, TheFirstTransitionThatAppliesFiresAndTriggersAreUsedOnce) {
  const TriggerParam go = anim->ResolveTrigger("go"), back = anim->ResolveTrigger("back"),
                     home = anim->ResolveTrigger("home");
  const BoolParam held = anim->ResolveBool("held");
  // The steps run in order on one animator, and each starts in the state that the step before it
  // left, so they can't be reordered or run alone.
  struct Step {
    const char* what;
    std::function<void(PoseAnimator&)> act;
    float seconds;
    const char* expected;
  };
  // "go" is listed before "back" in the graph, so Bend wins from Idle and "back" must not linger,
  // or Bend would move on to Turn. Turn times out after 0.5 s: about 0.35 s have passed after the
  // first wait, and about 0.65 s after the second.
  std::vector<Step> steps = {
      {"starts in the first state", [](PoseAnimator&) {}, 0.05f, "Idle"},
      {"both triggers apply: the first listed wins", [&](PoseAnimator& a) {
         a.SetTrigger(go);
         a.SetTrigger(back);
       },
       0.05f, "Bend"},
      {"the unused trigger was dropped", [](PoseAnimator&) {}, 0.05f, "Bend"},
      {"a trigger with no transition from here is dropped", [&](PoseAnimator& a) { a.SetTrigger(go); }, 0.05f,
       "Bend"},
      {"a bool holds", [&](PoseAnimator& a) { a.SetBool(held, true); }, 0.05f, "Hold"},
      {"and lets go", [&](PoseAnimator& a) { a.SetBool(held, false); }, 0.05f, "Bend"},
      {"back", [&](PoseAnimator& a) { a.SetTrigger(back); }, 0.05f, "Turn"},
      {"not yet timed out", [](PoseAnimator&) {}, 0.3f, "Turn"},
      {"timed out", [](PoseAnimator&) {}, 0.3f, "Idle"},
      {"from any state", [&](PoseAnimator& a) {
         // Both triggers apply in Idle. "home" stands first in the graph and its "any" includes
         // Idle itself, so the animator does not go to Turn.
         a.SetTrigger(back);
         a.SetTrigger(home);
       }, 0.05f, "Idle"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act(*anim);
    Run(s.seconds);
    EXPECT_EQ(anim->stateName(), s.expected);
    // Whether "go" fired a transition or found none, it must be clear after the step; a leftover
    // would fire the next time Idle is entered.
    EXPECT_FALSE(anim->IsTriggerSet(go));
  }
  FloatParam depth = anim->ResolveFloat("depth");
  anim->SetFloat(depth, 0.25f);
  EXPECT_FLOAT_EQ(anim->GetFloat(depth), 0.25f);
  EXPECT_FALSE(anim->GetBool(held));
}

TEST_F(AnimatorFixture, CrossFadesToTheNewPoseOverTheBlendTime) {
  // A step of 0 writes the pose to the bones without moving time on.
  anim->Evaluate(0);
  EXPECT_TRUE(Same(Bone("LeftLowerLeg"), Key("rest", "LeftLowerLeg")));
  anim->SetTrigger(anim->ResolveTrigger("back"));
  anim->Evaluate(0.1f);  // half of the 0.2 s blend
  EXPECT_TRUE(anim->inTransition());
  EXPECT_TRUE(Same(Bone("Head"), glm::slerp(Key("rest", "Head"), Key("turned", "Head"), 0.5f)));
  // That makes 0.25 s in all, past the 0.2 s fade but short of the 0.5 s at which Turn leaves by
  // itself.
  anim->Evaluate(0.15f);
  EXPECT_FALSE(anim->inTransition());
  EXPECT_TRUE(Same(Bone("Head"), Key("turned", "Head")));
}

TEST_F(AnimatorFixture, BlendAndChoiceFollowTheirParameters) {
  anim->Play("Bend");
  FloatParam depth = anim->ResolveFloat("depth"), side = anim->ResolveFloat("side");
  BoolParam held = anim->ResolveBool("held");
  struct Case {
    const char* state;
    FloatParam param;
    float value;
    Quat knee, head;
  };
  const Quat head = Key("rest", "Head");
  // Half of the 90 degree bend, so the knee stands at 45 degrees.
  const Quat halfBent = glm::slerp(Key("rest", "LeftLowerLeg"), Key("bent", "LeftLowerLeg"), 0.5f);
  // A depth of 2 is held at the end weight and shows the full bend. The choice changes exactly at
  // its threshold: 0.49 still gives "bent", while 0.5 gives "turned".
  for (const Case& c : {Case{"Bend", depth, 0, Key("rest", "LeftLowerLeg"), head},
                        Case{"Bend", depth, 0.5f, halfBent, head}, Case{"Bend", depth, 2, Key("bent", "LeftLowerLeg"), head},
                        Case{"Hold", side, 0.49f, Key("bent", "LeftLowerLeg"), Key("bent", "Head")},
                        Case{"Hold", side, 0.5f, Key("turned", "LeftLowerLeg"), Key("turned", "Head")}}) {
    SCOPED_TRACE(std::string(c.state) + " " + std::to_string(c.value));
    // Play enters the state with no cross-fade, so a step of 0 is enough to see its full pose.
    anim->Play(c.state);
    // Bend leaves when "held" is true and Hold leaves when it is false, both with a blend of 0, so
    // the flag has to match the state under test.
    anim->SetBool(held, std::string(c.state) == "Hold");  // else it leaves at once
    anim->SetFloat(c.param, c.value);
    anim->Evaluate(0);
    EXPECT_TRUE(Same(Bone("LeftLowerLeg"), c.knee));
    EXPECT_TRUE(Same(Bone("Head"), c.head));
  }
}

TEST_F(AnimatorFixture, AnUnknownParameterOrStateIsAnErrorWithItsName) {
#ifdef NDEBUG
  // Without asserts the mistake is logged and an invalid handle comes back, so the rest can be
  // checked in the same process.
  LogCapture log;
  EXPECT_FALSE(anim->ResolveFloat("dept").valid());
  EXPECT_TRUE(log.Contains("graph 'test' has no float parameter 'dept'"));
  EXPECT_FALSE(anim->ResolveTrigger("held").valid()) << "a bool is not a trigger";
  EXPECT_TRUE(log.Contains("no trigger parameter 'held'"));
  anim->Play("Jump");
  EXPECT_TRUE(log.Contains("graph 'test' has no state 'Jump'"));
  // A Play that fails leaves the animator in the state it was in.
  EXPECT_EQ(anim->stateName(), "Idle");
#else
  // With asserts on, the same calls abort. EXPECT_DEATH runs them in a child process, so this one
  // carries on.
  EXPECT_DEATH(anim->ResolveFloat("dept"), "unknown animator parameter");
  EXPECT_DEATH(anim->Play("Jump"), "unknown animator state");
#endif
}

TEST_F(AnimatorFixture, FootIKRunsAfterThePoseAndCanBeSwitchedOff) {
  auto* ik = model->AddComponent<FootIK>();
  // The fixture's first animator was made before the IK existed, so a new one is needed to pick it
  // up.
  anim = Animator();  // binds the IK on waking
  auto* target = scene.CreateObject("Target");
  anim->Evaluate(0);
  // Taken before the target is set, this is where the pose alone puts the foot; the last check
  // comes back to it.
  Vec3 rest = model->FindInDescendants("RightFoot")->position();
  // The target lies about 0.144 from the resting foot, since the root of 0.12² + 0.08² is 0.144.
  target->SetPosition(rest + Vec3(0, 0.12f, 0.08f));
  ik->rightFoot.target.Reset(target);
  ik->rightFoot.positionWeight = 1;
  anim->Evaluate(0.02f);
  EXPECT_LT(glm::length(model->FindInDescendants("RightFoot")->position() - target->position()), 0.01f);
  ik->rightFoot.positionWeight = 0.5f;
  anim->Evaluate(0.02f);
  // At half weight the foot should stop partway, near 0.07 from the target, so the bounds rule out
  // both full reach and no reach.
  float gap = glm::length(model->FindInDescendants("RightFoot")->position() - target->position());
  EXPECT_GT(gap, 0.02f);
  EXPECT_LT(gap, 0.12f);
  ik->SetEnabled(false);
  anim->Evaluate(0.02f);
  // The pose is written anew on each Evaluate, so with the IK off nothing of the earlier reach
  // remains.
  EXPECT_LT(glm::length(model->FindInDescendants("RightFoot")->position() - rest), 1e-4f);
}

// The layout names the graph among the pose assets and the state to start in.
class AnimatorLayout : public ::testing::Test {
 protected:
  AnimatorLayout() {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's files.
    dir = fs::temp_directory_path() / ("animator_layout_" + std::to_string(::getpid()));
    fs::create_directories(dir / "characters");
    fs::create_directories(dir / "poses");
    fs::create_directories(dir / "animators");
    fs::copy_file(kAssets + "/characters/skeleton.json", dir / "characters/skeleton.json",
                  fs::copy_options::overwrite_existing);
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before anything reads it.
    std::ofstream(dir / "poses/rest.json") << R"({"name": "rest", "rotations": {}})";
    std::ofstream(dir / "poses/turned.json") << R"({"name": "turned", "rotations": {"Head": [0, 90, 0]}})";
    // This graph has neither parameters nor transitions; both may be left out.
    std::ofstream(dir / "animators/two.json") << R"({"states": [{"name": "A", "pose": "rest"},
                                                                {"name": "B", "pose": "turned"}]})";
    // Valid JSON, but no pose "bent" is written here, so the graph fails when its names are
    // resolved.
    std::ofstream(dir / "animators/broken.json") << R"({"states": [{"name": "A", "pose": "bent"}]})";
    PoseAssets::SetDirectory(dir.string());
    RegisterPuppetComponents();
  }
  ~AnimatorLayout() override {
    // The directory outlives this fixture, so it is put back before the temporary one is deleted;
    // later tests would otherwise look in a folder that is gone.
    PoseAssets::SetDirectory(kAssets);
    std::filesystem::remove_all(dir);
  }
  // The fields are raw JSON members placed after the type, with no leading comma. Bad content
  // comes out as a ContentError, which the error test catches.
  GameObject* Make(const std::string& fields) {
    return templates.InstantiateJson(
        scene, nlohmann::json::parse(R"({"name": "M", "components": [{"type": "PoseAnimator", )" + fields + "}]}"),
        "layout.json");
  }

  std::filesystem::path dir;
  Scene scene;
  Templates templates;
};

TEST_F(AnimatorLayout, GraphAndStateAreReadByName) {
  GameObject* m = Make(R"("graph": "two", "state": "B")");
  auto* anim = m->GetComponent<PoseAnimator>();
  ASSERT_TRUE(anim && anim->graph());
  EXPECT_EQ(anim->graph()->name(), "two");
  EXPECT_EQ(anim->stateName(), "B");
  // The same pointer shows that the component and a direct lookup share one loaded graph.
  EXPECT_EQ(PoseAssets::Graph("two").get(), anim->graph()) << "read once";
}

TEST_F(AnimatorLayout, AMissingGraphOrStateIsALayoutError) {
  struct Case {
    const char* fields;
    const char* expected;
  };
  // In the last case no graph is named, so there is no state "A" to find, and asking for one is
  // still an error.
  for (Case c : {Case{R"("graph": "three")", "no animator graph 'three'"},
                 Case{R"("graph": "broken")", "no animator graph 'broken'"},
                 Case{R"("graph": "two", "state": "C")", "unknown state 'C'"},
                 Case{R"("state": "A")", "unknown state 'A'"}}) {
    SCOPED_TRACE(c.fields);
    LogCapture log;
    try {
      Make(c.fields);
      ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
    // The layout error says only that there is no such graph; why it could not be read is found in
    // the log.
    if (std::string(c.fields).find("broken") != std::string::npos) {
      EXPECT_TRUE(log.Contains("no pose named \"bent\"")) << "the reason is logged";
    }
  }
}

}  // namespace
}  // namespace engine
