/*
 * Checks the character looks from two sides: the shipped table must be complete, distinct and
 * correctly mirrored, and the loader must reject broken input with a message that names the fault.
 * The tests of the shipped table each load their own copy through ShippedLooks, which checks it
 * against the shared skeleton, and then query it by character id and part, where 0 is the head, 1
 * the body and 2 the legs. The error test instead builds small JSON texts in memory and breaks
 * them one way at a time, so it does not depend on the shipped content.
 */
#include "gameplay/CharacterLooks.h"
#include "RagdollTestFiles.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace ragdolltest;

namespace {

const std::string kLooksPath = kAssets + "/characters/looks.json";

// A fatal assertion cannot be used in a function that returns a value. A failed load is therefore
// recorded with its message and an empty table is returned.
CharacterLooks ShippedLooks() {
  engine::Skeleton skeleton = SharedSkeleton();
  std::string error;
  std::optional<CharacterLooks> looks = CharacterLooks::LoadFile(kLooksPath, &error, &skeleton);
  EXPECT_TRUE(looks) << error;
  return looks ? *looks : CharacterLooks();
}

TEST(CharacterLooks, EveryCharacterHasAHeadBodyAndLegsOnItsOwnBones) {
  CharacterLooks looks = ShippedLooks();
  // Fatal, because the loop below relies on the ids running from 0 to 75 without a gap.
  ASSERT_EQ(looks.All().size(), 76u);
  std::set<std::string> prefabs;
  for (int id = 0; id < 76; ++id) {
    const CharacterLook* look = looks.Find(id);
    ASSERT_NE(look, nullptr) << id;
    EXPECT_EQ(look->id, id);
    prefabs.insert(look->prefab);
    for (int part = 0; part < 3; ++part) {
      const CharacterPartLook* p = looks.Find(id, part);
      ASSERT_NE(p, nullptr);
      EXPECT_FALSE(p->primitives.empty()) << look->prefab << " " << part;
      const std::vector<std::string>& bones = looks.PartBones(part);
      for (const LookPrimitive& prim : p->primitives) {
        // Heads, bodies and legs can be worn in any mix, so a shape must sit on a bone of its own
        // part; a head shape on a chest bone would appear on someone else's body.
        EXPECT_NE(std::find(bones.begin(), bones.end(), prim.bone), bones.end()) << look->prefab;
      }
    }
  }
  // The set drops duplicates, so a full count means that no two characters share a prefab name.
  EXPECT_EQ(prefabs.size(), 76u);
  // Ids follow the character table: the dinosaur and the reaper are the two specials.
  EXPECT_EQ(looks.Find(74)->prefab, "trex");
  EXPECT_EQ(looks.Find(75)->prefab, "death");
  EXPECT_EQ(looks.Find(7)->type, 1);
  // 76 is the first id past the table. The queries below step just outside the part range 0 to 2
  // and the id range; each must give null and not a neighbouring entry.
  EXPECT_EQ(looks.Find(76), nullptr);
  EXPECT_EQ(looks.Find(0, 3), nullptr);
  EXPECT_EQ(looks.Find(0, -1), nullptr);
  EXPECT_EQ(looks.Find(-1, 0), nullptr);
}

// Parts are swapped between characters, so they must differ from one another: no two heads the
// same, and accessories where the character calls for them.
TEST(CharacterLooks, CharactersLookDistinct) {
  CharacterLooks looks = ShippedLooks();
  // Reduces a part to text so that a set can compare parts. Only shape, bone, offset and colour go
  // in, rounded, so heads that differ just in radius or accessory label count as the same, as do
  // offsets of 0.0501 and 0.0504. Primitive order matters too.
  auto signature = [](const CharacterPartLook& p) {
    std::string s;
    for (const LookPrimitive& q : p.primitives) {
      s += fmt::format("{}{}{:.3f}{:.3f}{:.3f}{:.2f}{:.2f}{:.2f};", static_cast<int>(q.shape), q.bone,
                       q.offset.x, q.offset.y, q.offset.z, q.color.r, q.color.g, q.color.b);
    }
    return s;
  };
  std::set<std::string> heads, outfits;
  for (const CharacterLook& c : looks.All()) {
    heads.insert(signature(c.parts[0]));
    // Body and legs are joined before comparing: two characters may share one of them, but not
    // both.
    outfits.insert(signature(c.parts[1]) + signature(c.parts[2]));
  }
  EXPECT_EQ(heads.size(), 76u);
  EXPECT_EQ(outfits.size(), 76u);
  // The label must match exactly, and the id and part must exist because the result of the lookup
  // is used directly.
  auto has = [&](int id, int part, const std::string& accessory) {
    for (const LookPrimitive& p : looks.Find(id, part)->primitives) {
      if (p.accessory == accessory) return true;
    }
    return false;
  };
  EXPECT_TRUE(has(74, 0, "horns"));
  // The tail belongs to the legs, so it goes along when only the legs are swapped.
  EXPECT_TRUE(has(74, 2, "tail"));
  EXPECT_TRUE(has(4, 2, "peg leg"));
  EXPECT_TRUE(has(48, 0, "space helmet"));
  EXPECT_TRUE(has(41, 0, "hat"));
  EXPECT_TRUE(has(52, 0, "long beard"));
}

TEST(CharacterLooks, MirroredShapesLandOnTheOtherSide) {
  CharacterLooks looks = ShippedLooks();
  const CharacterPartLook* legs = looks.Find(0, 2);
  int left = 0, right = 0;
  for (const LookPrimitive& p : legs->primitives) {
    if (p.bone == "LeftFoot") ++left;
    if (p.bone == "RightFoot") ++right;
  }
  // One shape per foot. A mirrored copy that kept its original bone would show up here as 2 and 0.
  EXPECT_EQ(left, 1);
  EXPECT_EQ(right, 1);
  const CharacterPartLook* head = looks.Find(0, 0);
  int eyesLeft = 0, eyesRight = 0;
  for (const LookPrimitive& p : head->primitives) {
    // Eyes carry no label, so they are picked out by geometry: small spheres well forward on the
    // head. One within 0.01 of the middle, such as a nose, counts for neither side. Changing eye
    // sizes or positions in the looks file can therefore break this test.
    if (p.shape == LookShape::Sphere && p.radius < 0.02f && p.offset.z > 0.07f) {
      (p.offset.x < 0 ? eyesLeft : eyesRight) += std::fabs(p.offset.x) > 0.01f ? 1 : 0;
    }
  }
  EXPECT_EQ(eyesLeft, 1);
  EXPECT_EQ(eyesRight, 1);
}

TEST(CharacterLooks, BrokenLooksAreNamedErrors) {
  // A small valid file, broken one way per case.
  const std::string parts =
      R"("parts": {"head": ["Head"], "body": ["Chest"], "legs": ["Hips", "LeftFoot", "RightFoot"]},)";
  // Builds a file of two characters in which only character 0 gets the given head; character 1
  // keeps the valid skull kit, so an error can be pinned to character 0. The head text goes in as
  // a format argument, so its braces need no doubling, unlike those of the template around it.
  auto file = [&](const std::string& head, const std::string& extra = "") {
    std::string characters;
    for (int id = 0; id < 2; ++id) {
      characters += fmt::format(
          R"({}{{"id": {}, "prefab": "p{}", "name": "N", "type": 0, "colors": {{"skin": "#ffccaa"}},
              "head": {}, "body": {{"kits": ["torso"]}}, "legs": {{"add": [{{"shape": "box",
              "bone": "LeftFoot", "size": [0.07, 0.04, 0.15], "color": "skin", "mirror": true}}]}}}})",
          id ? "," : "", id, id, id ? R"({"kits": ["skull"]})" : head);
    }
    return "{" + parts + R"("kits": {"skull": [{"shape": "sphere", "bone": "Head", "radius": 0.08, "color": "skin"}],
              "torso": [{"shape": "box", "bone": "Chest", "size": [0.2, 0.15, 0.12], "color": "#3366ff"}]},)" +
           extra + R"("characters": [)" + characters + "]}";
  };
  std::string error;
  // The unbroken file must load first; otherwise the cases below could fail for a reason they all
  // share. The null skeleton skips the check of bone names against real bones, and 2 is the number
  // of characters expected.
  ASSERT_TRUE(CharacterLooks::Load(file(R"({"kits": ["skull"]})"), &error, nullptr, 2)) << error;

  struct Case {
    const char* name;
    std::string text;
    int count;
    const char* expected;
  };
  // Some cases keep the text valid and change only the count: with 3, character 2 has no look, and
  // with 1, character 1 falls outside 0..0. The duplicate case turns the second id into 0, and
  // must be reported as a repeat even though id 1 is then missing as well.
  std::vector<Case> cases = {
      {"not JSON", "{\"parts\": ", 2, "looks: not valid JSON"},
      {"unknown primitive",
       file(R"({"add": [{"shape": "pyramid", "bone": "Head", "radius": 0.1, "color": "skin"}]})"), 2,
       "looks: character 0 \"p0\" head, primitive #1: unknown shape \"pyramid\""},
      {"missing id", file(R"({"kits": ["skull"]})"), 3, "looks: character 2: has no look"},
      {"unknown kit", file(R"({"kits": ["skul"]})"), 2, "character 0 \"p0\" head: unknown kit \"skul\""},
      {"bone of another part",
       file(R"({"add": [{"shape": "sphere", "bone": "Chest", "radius": 0.1, "color": "skin"}]})"), 2,
       "bone \"Chest\" is not one of the head bones"},
      {"unknown colour",
       file(R"({"add": [{"shape": "sphere", "bone": "Head", "radius": 0.1, "color": "teal"}]})"), 2,
       "colour \"teal\" is neither"},
      {"bad hex colour",
       file(R"({"add": [{"shape": "sphere", "bone": "Head", "radius": 0.1, "color": "#12345"}]})"), 2,
       "colour \"#12345\" is neither"},
      {"zero radius",
       file(R"({"add": [{"shape": "sphere", "bone": "Head", "radius": 0, "color": "skin"}]})"), 2,
       "\"radius\" must be above 0"},
      {"box without size", file(R"({"add": [{"shape": "box", "bone": "Head", "color": "skin"}]})"), 2,
       "head, primitive #1: needs \"size\""},
      {"bad axis",
       file(R"({"add": [{"shape": "cone", "bone": "Head", "radius": 0.1, "height": 0.1, "axis": "w", "color": "skin"}]})"),
       2, "\"axis\" must be"},
      {"offset of two numbers",
       file(R"({"add": [{"shape": "sphere", "bone": "Head", "offset": [0, 1], "radius": 0.1, "color": "skin"}]})"),
       2, "\"offset\" must be three numbers"},
      {"misspelt key",
       file(R"({"add": [{"shape": "sphere", "bone": "Head", "raduis": 0.1, "color": "skin"}]})"), 2,
       "unknown key \"raduis\""},
      {"empty part", file(R"({"kits": []})"), 2, "character 0 \"p0\" head: has no primitives"},
      {"id out of range", file(R"({"kits": ["skull"]})"), 1, "looks: character 1: id outside 0..0"},
      {"duplicate id", ReplaceFirst(file(R"({"kits": ["skull"]})"), "\"id\": 1,", "\"id\": 0,"), 2,
       "looks: character 0: appears twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    EXPECT_FALSE(CharacterLooks::Load(c.text, &why, nullptr, c.count));
    // Only a fragment has to match, so wording around it may change, but the character, part and
    // primitive number in it may not. Primitives are counted from 1.
    EXPECT_NE(why.find(c.expected), std::string::npos) << why;
  }
  // Against the skeleton, a part's bone list must name real bones.
  engine::Skeleton skeleton = SharedSkeleton();
  // The closing bracket in the search text limits the change to the body's bone list; the torso
  // kit still names Chest, which is then in no list. The message expected below is about the
  // skeleton, so bone lists have to be checked before the primitives.
  std::string text = ReplaceFirst(file(R"({"kits": ["skull"]})"), "\"Chest\"]", "\"Torso\"]");
  std::string why;
  EXPECT_FALSE(CharacterLooks::Load(text, &why, &skeleton, 2));
  EXPECT_NE(why.find("no bone \"Torso\" in the skeleton"), std::string::npos) << why;
  // A file that cannot be opened must give an error that includes its path, not an empty table.
  EXPECT_FALSE(CharacterLooks::LoadFile("/nonexistent/looks.json", &why));
  EXPECT_NE(why.find("/nonexistent/looks.json: cannot open"), std::string::npos);
}

}  // namespace
