/*
 * Checks how RagdollLoader::Load turns an XML description and a skeleton into calls on a physics
 * builder. A recording builder writes each call down as a line of text, so the tests can compare
 * content and order without a physics world. The shipped description is loaded whole, then with
 * one edit at a time: some edits must stop the load before the builder is touched, others must
 * only be logged while the rest is built. The log is captured alongside, since the loader reports
 * its progress, errors and skipped parts there.
 */
#include "engine/core/Log.h"
#include "gameplay/MathHelper.h"
#include "gameplay/RagdollLoader.h"
#include "RagdollTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ragdolltest;

namespace {

// Records what the loader asks of the physics side, one line a call.
class RecordingBuilder : public IRagdollBuilder {
 public:
  // Kept in call order, which the tests rely on: position in this list is what proves that one
  // step came before another.
  std::vector<std::string> calls;
  void RemovePhysics(const std::string& bone) override { calls.push_back("remove " + bone); }
  void AddCollider(const std::string& bone, const RagdollColliderPlan& c) override {
    const char* shape = c.shape == RagdollColliderShape::Box      ? "box"
                        : c.shape == RagdollColliderShape::Sphere ? "sphere"
                                                                  : "capsule";
    calls.push_back("collider " + bone + " " + shape);
  }
  void AddBody(const std::string& bone, const RagdollBodyPlan& b) override {
    // The mass goes through FormatFloat so that it reads as in the description, such as "body Hips
    // 1.42", and can be matched as plain text.
    calls.push_back("body " + bone + " " + MathHelper::FormatFloat(b.mass));
  }
  void AddCharacterJoint(const std::string& bone, const RagdollJointPlan& j) override {
    calls.push_back("joint " + bone + " to " + j.connectedBody);
  }
  // A call that was never made gives calls.size(), one past the last index. Tests therefore read
  // "less than size" as made and "equal to size" as absent.
  size_t IndexOf(const std::string& call) const {
    return static_cast<size_t>(std::find(calls.begin(), calls.end(), call) - calls.begin());
  }
};

TEST(RagdollLoader, BuildsCollidersAndBodiesRootFirstThenJoints) {
  // The skeleton is this test's own copy, so the bone added next does not reach the other tests.
  engine::Skeleton hierarchy = SharedSkeleton();
  // A bone the description does not name: its physics goes and is not rebuilt.
  ASSERT_TRUE(hierarchy.AddBone("HeadTop", "Head", {0, 0.16f, 0}, {1, 0, 0, 0}, nullptr));
  RecordingBuilder builder;
  engine::LogCapture log;
  RagdollPlanResult result =
      RagdollLoader::Load(ReadText(kRagdollPath), hierarchy, "Hips", builder, true);
  ASSERT_TRUE(result.Ok()) << result.ErrorText();
  // 15 removals (14 described bones and HeadTop), a collider and a body for each of the 14, and 13
  // joints, because the root hangs from nothing: 15 + 28 + 13 = 56.
  ASSERT_EQ(builder.calls.size(), 15u + 14u * 2u + 13u);
  // rfind with position 0 matches only at the start of the string. All old physics must be gone
  // before the first new part is added, or a removal could take away something just built.
  for (size_t i = 0; i < 15; ++i) EXPECT_EQ(builder.calls[i].rfind("remove ", 0), 0u);
  EXPECT_EQ(builder.calls[0], "remove Hips");
  EXPECT_LT(builder.IndexOf("remove HeadTop"), 15u);
  EXPECT_EQ(builder.calls[15], "collider Hips box");
  // Each bone gets its collider and then its body before the next bone begins, parents first.
  EXPECT_EQ(builder.calls[16], "body Hips 1.42");
  EXPECT_EQ(builder.calls[17], "collider Spine box");
  // Joints wait until the bodies are made, since a joint refers to the body of another bone.
  // Spine's joint is an early one, yet it still follows the body of a foot.
  EXPECT_LT(builder.IndexOf("body RightFoot 0.145"), builder.IndexOf("joint Spine to Hips"));
  EXPECT_EQ(builder.calls.back(), "joint RightFoot to RightLowerLeg");
  EXPECT_EQ(builder.IndexOf("body HeadTop"), builder.calls.size());
  EXPECT_TRUE(log.Contains("Ragdoll Loader: Hips joint processed"));
  EXPECT_TRUE(log.Contains("Ragdoll Loader: 14 joints processed"));
  EXPECT_TRUE(log.Contains("Success!"));

  engine::LogCapture quiet;
  RecordingBuilder again;
  // The last argument turns the progress messages on; the same load with false must not log the
  // joint count.
  RagdollLoader::Load(ReadText(kRagdollPath), hierarchy, "Hips", again, false);
  EXPECT_FALSE(quiet.Contains("joints processed"));
}

TEST(RagdollLoader, SubtreeTargetBuildsOnlyItsBones) {
  // A leg alone, its upper leg as the target: bones described but not below it are ignored.
  std::string leg =
      "<Ragdoll><ragdollJoints boneName=\"LeftUpperLeg\"><capsuleColliderSettings "
      "center=\"(0,-0.1,0)\" height=\"0.2\" radius=\"0.04\" direction=\"1\" /><rigidbodySettings "
      "mass=\"1\" /></ragdollJoints></Ragdoll>";
  RecordingBuilder builder;
  // With LeftUpperLeg as the target it acts as the root, so the description needs no joint for it.
  RagdollPlanResult result = RagdollLoader::Load(leg, SharedSkeleton(), "LeftUpperLeg", builder, false);
  ASSERT_TRUE(result.Ok()) << result.ErrorText();
  // Removal covers the whole subtree, including the two lower bones the description leaves out.
  // Only the described bone is rebuilt, and nothing outside the leg is touched.
  EXPECT_EQ(builder.calls, (std::vector<std::string>{"remove LeftUpperLeg", "remove LeftLowerLeg",
                                                     "remove LeftFoot",
                                                     "collider LeftUpperLeg capsule",
                                                     "body LeftUpperLeg 1"}));
}

// Every description that cannot be read stops the load with an error naming the place, before
// anything is changed.
TEST(RagdollLoader, BrokenDescriptionsAreNamedErrorsAndChangeNothing) {
  struct Case {
    const char* name;
    const char* find;     // in the shipped text; replaced by `replace`
    const char* replace;
    const char* expected;  // in the error
  };
  // Each row makes one edit at the first place its text occurs, so the search text must stay in
  // the shipped file or ReplaceFirst fails the test. Some rows break the XML or a value's form,
  // others break a rule between values: a low twist limit of 50 is a valid number but lies above
  // the high limit of 40, and a swing axis of (2, 0, 0) is parallel to (1, 0, 0) whatever its
  // length.
  std::vector<Case> cases = {
      {"malformed XML", "</Ragdoll>", "</Ragdol>", "malformed XML at line"},
      {"wrong document element", "<Ragdoll>", "<Puppet>", ""},
      {"bad number", "mass=\"0.81\"", "mass=\"heavy\"",
       "<ragdollJoints boneName=\"Head\"> <rigidbodySettings>: attribute 'mass' is not a number: "
       "\"heavy\""},
      {"comma decimal", "radius=\"0.075\"", "radius=\"0,075\"", "'radius' is not a number: \"0,075\""},
      {"whole number wanted", "direction=\"0\"", "direction=\"0.5\"",
       "'direction' is not a whole number"},
      {"repeated element", "<rigidbodySettings mass=\"1.42\" />",
       "<rigidbodySettings mass=\"1.42\" /><rigidbodySettings mass=\"2\" />",
       "<rigidbodySettings> appears more than once"},
      {"no rigid body", "<rigidbodySettings mass=\"0.81\" />", "",
       "bone \"Head\": no <rigidbodySettings>"},
      {"joint to a bone not above", "connectedBody=\"LeftLowerLeg\"",
       "connectedBody=\"RightLowerLeg\"", "\"RightLowerLeg\" is not above \"LeftFoot\""},
      {"joint missing", "<characterJointSettings connectedBody=\"Chest\"",
       "<unused connectedBody=\"Chest\"", "bone \"Head\": no <characterJointSettings>"},
      {"vector of two numbers", "anchor=\"(0, 0, 0)\"", "anchor=\"(0, 0)\"",
       "bone \"Spine\": <characterJointSettings> anchor \"(0, 0)\" is not three numbers"},
      {"negative mass", "mass=\"0.81\"", "mass=\"-1\"", "mass -1 is out of range"},
      {"not a finite mass", "mass=\"0.81\"", "mass=\"INF\"", "mass INF is out of range"},
      {"flat box", "size=\"(0.2, 0.13, 0.13)\"", "size=\"(0.2, 0, 0.13)\"",
       "bone \"Hips\": <boxColliderSettings> size 0 is out of range"},
      {"capsule direction", "direction=\"0\"", "direction=\"3\"", "direction 3 is not 0, 1 or 2"},
      {"twist limits crossed", "lowTwistLimit_Limit=\"-20\"", "lowTwistLimit_Limit=\"50\"",
       "lowTwistLimit_Limit 50 is above highTwistLimit_Limit 40"},
      {"swing limit out of range", "swing1Limit_Limit=\"20\"", "swing1Limit_Limit=\"200\"",
       "swing1Limit_Limit 200 is out of range"},
      {"swing axis along the twist axis", "swingAxis=\"(0, 0, 1)\"", "swingAxis=\"(2, 0, 0)\"",
       "bone \"Spine\": <characterJointSettings> swingAxis is parallel to axis"},
      {"zero axis", "axis=\"(1, 0, 0)\"", "axis=\"(0, 0, 0)\"", "axis is zero"},
      {"root not described", "boneName=\"Hips\"", "boneName=\"Pelvis\"",
       "Ragdoll Loader: target needs to be the root bone!"},
  };
  // Read once and edited as a copy for each row, so no row sees another's damage.
  std::string shipped = ReadText(kRagdollPath);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The capture must exist before Load runs, because the error is logged during the call.
    engine::LogCapture log;
    RecordingBuilder builder;
    RagdollPlanResult result = RagdollLoader::Load(ReplaceFirst(shipped, c.find, c.replace),
                                                   SharedSkeleton(), "Hips", builder, true);
    EXPECT_FALSE(result.Ok());
    // Not even a removal may be recorded: the description is checked in full first, so a bad one
    // leaves the existing physics as it was.
    EXPECT_TRUE(builder.calls.empty());
    std::string errors = result.ErrorText();
    EXPECT_NE(errors.find(c.expected), std::string::npos) << errors;
    // This one is an assertion because the next line reads errors[0], which an empty list does not
    // have.
    ASSERT_FALSE(result.errors.empty());
    EXPECT_TRUE(log.Contains(result.errors[0])) << result.errors[0];
  }
}

// What the description's text accepts (files written by other tools rely on it) is logged and
// gone past: the rest of the ragdoll is built.
TEST(RagdollLoader, AcceptedOddsAreLoggedAndTheRestIsBuilt) {
  struct Case {
    const char* name;
    const char* find;  // in the shipped text; replaced by `replace`
    const char* replace;
    const char* logged;
    std::vector<std::string> made;    // calls the builder gets
    std::vector<std::string> absent;  // calls it does not get
  };
  // The head's collider exactly as the shipped text writes it; one row deletes it and another puts
  // an unknown element in its place.
  const char* sphere = "<sphereColliderSettings center=\"(0, 0.085, 0)\" radius=\"0.075\" />";
  // What is dropped is only the odd part. Without its collider the head still gets a body and a
  // joint. With RightFoot renamed to RightPaw, the real foot loses its old physics and gets none
  // back, as no description matches it any more. A joint to Pelvis or HeadTop is still passed on
  // by name, although no such body exists; a joint to a described bone that is not above is an
  // error instead.
  std::vector<Case> cases = {
      {"bone without a collider", sphere, "", "Ragdoll Loader: collider type is not supported (Head)",
       {"body Head 0.81", "joint Head to Chest"}, {"collider Head sphere"}},
      {"connected bone not found", "connectedBody=\"Spine\"", "connectedBody=\"Pelvis\"",
       "Ragdoll Loader: connected joint not found (Pelvis with Chest)", {"body Chest 2.16", "joint Chest to Pelvis"},
       {}},
      {"connected bone without a body", "connectedBody=\"Chest\"", "connectedBody=\"HeadTop\"",
       "Ragdoll Loader: connected joint \"HeadTop\" of Head has no body; the joint is left unconnected",
       {"joint Head to HeadTop"}, {"body HeadTop"}},
      {"described bone absent from the hierarchy", "boneName=\"RightFoot\"", "boneName=\"RightPaw\"",
       "bone \"RightPaw\": described but not in the hierarchy below \"Hips\"; ignored", {"remove RightFoot"},
       {"body RightPaw 0.145", "body RightFoot 0.145"}},
      {"unknown attribute", "radius=\"0.075\"", "radius=\"0.075\" radiu=\"1\"",
       "<sphereColliderSettings>: unknown attribute 'radiu' skipped", {"collider Head sphere"}, {}},
      {"unknown attribute of a bone", "boneName=\"Head\"", "boneName=\"Head\" tag=\"skull\"",
       "unknown attribute 'tag' skipped", {"collider Head sphere"}, {}},
      {"unknown element in a bone", sphere, "<meshColliderSettings mesh=\"head\" />",
       "<ragdollJoints boneName=\"Head\">: unknown element <meshColliderSettings> skipped", {"body Head 0.81"},
       {"collider Head sphere"}},
      {"unknown element in the document", "<Ragdoll>", "<Ragdoll><author name=\"someone\" />",
       "unknown element <author> in <Ragdoll> skipped", {"collider Hips box"}, {}},
  };
  // HeadTop is in the skeleton but not in the description, which the row about a connected bone
  // without a body needs.
  engine::Skeleton hierarchy = SharedSkeleton();
  ASSERT_TRUE(hierarchy.AddBone("HeadTop", "Head", {0, 0.16f, 0}, {1, 0, 0, 0}, nullptr));
  std::string shipped = ReadText(kRagdollPath);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    RecordingBuilder builder;
    RagdollPlanResult result =
        RagdollLoader::Load(ReplaceFirst(shipped, c.find, c.replace), hierarchy, "Hips", builder, true);
    // These oddities must not count as errors, so the result is still Ok and the message is found
    // only in the log.
    ASSERT_TRUE(result.Ok()) << result.ErrorText();
    EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    // Presence and absence are both checked, since the log line alone would not show that the
    // builder got the right calls.
    for (const std::string& call : c.made) EXPECT_LT(builder.IndexOf(call), builder.calls.size()) << call;
    for (const std::string& call : c.absent) EXPECT_EQ(builder.IndexOf(call), builder.calls.size()) << call;
    EXPECT_TRUE(log.Contains("Success!"));
  }
}

}  // namespace
