/*
 * Tests the skeleton and the poses that are laid over it, first with the shipped assets and then
 * with small faulty inputs. SharedSkeleton loads the common bone list, which gives the pose tests
 * their bone indexes and is what pose files are checked against. A pose holds local rotations by
 * bone index, and ModelSpace turns these into positions that can be compared. Faulty files must be
 * refused with an error that names the culprit.
 */
#include "engine/puppet/PoseLibrary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

const std::string kPoseAssets = std::string(ZD_SOURCE_DIR) + "/assets";

// A failed load is reported here and gives an empty skeleton, so the caller goes on and must not
// assume that a bone is there.
Skeleton SharedSkeleton() {
  std::string error;
  std::optional<Skeleton> s = Skeleton::LoadFile(kPoseAssets + "/characters/skeleton.json", &error);
  EXPECT_TRUE(s) << error;
  return s ? *s : Skeleton();
}

// The dot product of two unit quaternions is the cosine of half the angle between them, hence the
// factor of 2: rotations 45 degrees apart give about 0.924. The sign is dropped because q and -q
// turn alike, and the cap at 1 keeps a rounding error from making acos return NaN.
float AngleBetween(const Quat& a, const Quat& b) {
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  return 2.0f * std::acos(std::min(1.0f, d)) * kRad2Deg;
}

TEST(Skeleton, SharedSkeletonStandsOnItsFeetWithLeftOnMinusX) {
  Skeleton s = SharedSkeleton();
  ASSERT_EQ(s.Count(), 14u);
  std::vector<Vec3> pos;
  // With no rotations given, the positions are those of the rest pose. The null pointer stands for
  // an output that is not wanted.
  s.ModelSpace({}, &pos, nullptr);
  auto at = [&](const char* name) { return pos[static_cast<size_t>(s.Find(name))]; };
  EXPECT_NEAR(at("LeftFoot").y, 0.045f, 1e-4f);
  EXPECT_GT(at("Head").y, 0.8f);
  EXPECT_LT(at("LeftUpperArm").x, 0.0f);
  EXPECT_GT(at("RightUpperArm").x, 0.0f);
  EXPECT_EQ(s.Bones()[0].name, "Hips");
  EXPECT_TRUE(s.IsAncestor(s.Find("Hips"), s.Find("RightFoot")));
  EXPECT_FALSE(s.IsAncestor(s.Find("LeftUpperLeg"), s.Find("RightFoot")));
  // A subtree includes the bone it starts from, so upper leg, lower leg and foot make three.
  std::vector<int> leg = s.Subtree(s.Find("LeftUpperLeg"));
  ASSERT_EQ(leg.size(), 3u);
  EXPECT_EQ(s.Bones()[static_cast<size_t>(leg[2])].name, "LeftFoot");
}

TEST(Skeleton, BadFilesAreRefusedWithTheBoneNamed) {
  struct Case {
    const char* json;
    const char* expected;
  };
  // Only the first bone may go without a parent, so a second root is refused. A misspelt key is an
  // error too, so a typing slip can't silently leave a bone unrotated.
  std::vector<Case> cases = {
      {R"({"bones": []})", "non-empty"},
      {R"({"bones": [{"name": "A"}, {"name": "A", "parent": "A"}]})", "\"A\" is listed twice"},
      {R"({"bones": [{"name": "A"}, {"name": "B", "parent": "C"}]})", "parent \"C\""},
      {R"({"bones": [{"name": "A"}, {"name": "B"}]})", "only the first bone"},
      {R"({"bones": [{"name": "A", "position": [0, "x", 0]}]})", "bone \"A\": \"position\""},
      {R"({"bones": [{"name": "A", "rotaton": [0, 0, 0]}]})", "unknown key \"rotaton\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::string error;
    EXPECT_FALSE(Skeleton::FromJson(nlohmann::json::parse(c.json), &error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

TEST(PoseLibrary, ShippedPosesLoadAgainstTheSharedSkeleton) {
  Skeleton s = SharedSkeleton();
  std::string error;
  std::optional<PoseLibrary> library = PoseLibrary::LoadDirectory(kPoseAssets + "/poses", s, &error);
  ASSERT_TRUE(library) << error;
  for (const char* name : {"standing", "aim_crouch", "hang", "tuck_front", "tuck_back", "flying", "landing"}) {
    const Pose* p = library->Find(name);
    ASSERT_NE(p, nullptr) << name;
    // Rotations are looked up by bone index, so a pose needs one for every bone of the skeleton.
    EXPECT_EQ(p->localRotations.size(), s.Count());
  }
  // Poses are distinct from each other and from rest where they should be.
  const Pose* tuck = library->Find("tuck_front");
  const Pose* stand = library->Find("standing");
  size_t knee = static_cast<size_t>(s.Find("LeftLowerLeg"));
  EXPECT_GT(AngleBetween(tuck->localRotations[knee], stand->localRotations[knee]), 100.0f);
  // In the tuck the left knee comes up in front of the hips.
  std::vector<Vec3> pos;
  s.ModelSpace(tuck->localRotations, &pos, nullptr);
  Vec3 kneePos = pos[knee], hips = pos[static_cast<size_t>(s.Find("Hips"))];
  // Forward is +Z, so a knee drawn up in front has the larger z, and it ends up no more than 0.05
  // below the hips.
  EXPECT_GT(kneePos.z, hips.z + 0.1f);
  EXPECT_GT(kneePos.y, hips.y - 0.05f);
  EXPECT_EQ(library->Find("cartwheel"), nullptr);
}

TEST(PoseLibrary, BlendGivesTheEndpointsAndSlerpsBetween) {
  Skeleton s = SharedSkeleton();
  Pose a = RestPose(s);
  Pose b = a;
  b.name = "b";
  b.localRotations[3] = AngleAxis(90, {1, 0, 0});
  // Bone 5 goes from -20 to 40 degrees, so halfway is 10. The negated quaternion has the opposite
  // sign to a's, and a blend that ignored this would turn the long way round.
  b.localRotations[5] = -AngleAxis(40, {0, 1, 0});  // same rotation, other sign: short way
  a.localRotations[5] = AngleAxis(-20, {0, 1, 0});
  // Weights outside 0 to 1 are clamped: -1 gives the first pose and, below, 2 gives the second.
  for (float w : {0.0f, -1.0f}) EXPECT_LT(AngleBetween(BlendPoses(a, b, w).localRotations[3],
                                                       a.localRotations[3]), 0.01f);
  for (float w : {1.0f, 2.0f}) EXPECT_LT(AngleBetween(BlendPoses(a, b, w).localRotations[3],
                                                      b.localRotations[3]), 0.01f);
  Pose half = BlendPoses(a, b, 0.5f);
  EXPECT_NEAR(AngleBetween(half.localRotations[3], a.localRotations[3]), 45.0f, 0.01f);
  EXPECT_NEAR(AngleBetween(half.localRotations[5], AngleAxis(10, {0, 1, 0})), 0.0f, 0.05f);
  EXPECT_EQ(half.localRotations.size(), s.Count());

  Pose shorter = b;
  shorter.localRotations.resize(2);
  // The shorter pose has no rotation for bone 3, so the first pose's is kept, even at full weight.
  EXPECT_EQ(BlendPoses(a, shorter, 1.0f).localRotations[3], a.localRotations[3]);

  PoseLibrary library;
  EXPECT_TRUE(library.Add(a));
  EXPECT_TRUE(library.Add(b));
  // A name can be added once; the second pose called "b" is turned away.
  EXPECT_FALSE(library.Add(b));
  // The first pose was never renamed and is found as "rest", the name RestPose gave it.
  ASSERT_TRUE(library.Blend("rest", "b", 1.0f));
  EXPECT_FALSE(library.Blend("rest", "nope", 0.5f));
}

TEST(PoseLibrary, BadPoseFilesAreRefusedWithFileAndBoneNamed) {
  Skeleton s = SharedSkeleton();
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> files;
    const char* expected;
  };
  // In the last case both files are sound alone. The error must blame b.json, so a.json has to be
  // read first.
  std::vector<Case> cases = {
      {"unknown bone", {{"a.json", R"({"name": "a", "rotations": {"Tail": [0, 0, 0]}})"}},
       "unknown bone \"Tail\""},
      {"two numbers", {{"a.json", R"({"name": "a", "rotations": {"Head": [0, 10]}})"}},
       "bone \"Head\" needs three numbers"},
      {"not JSON", {{"a.json", R"({"name": "a", "rotations": )"}}, "a.json: not valid JSON"},
      {"no name", {{"a.json", R"({"rotations": {}})"}}, "needs a \"name\""},
      {"same name twice",
       {{"a.json", R"({"name": "a", "rotations": {}})"},
        {"b.json", R"({"name": "a", "rotations": {}})"}},
       "b.json: a pose named \"a\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::path dir =
        std::filesystem::path(ZD_BINARY_DIR) / "tests" / "poses" / c.name;
    // Files left by an earlier run would be loaded along with this case's own, so the folder is
    // emptied first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (auto [file, text] : c.files) std::ofstream(dir / file) << text;
    std::string error;
    EXPECT_FALSE(PoseLibrary::LoadDirectory(dir.string(), s, &error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
  std::string error;
  // A folder that does not exist is an error that names its path, not an empty library.
  EXPECT_FALSE(PoseLibrary::LoadDirectory("/nonexistent/poses", s, &error));
  EXPECT_NE(error.find("/nonexistent/poses"), std::string::npos);
}

}  // namespace
}  // namespace engine
