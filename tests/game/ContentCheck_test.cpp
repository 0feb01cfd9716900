/*
 * Runs CheckContent on the shipped assets, which must pass with the expected counts, and then on
 * damaged copies, which must each fail for the expected reason. The damaged copies come from a
 * table of cases: each one pairs a function that breaks a single thing under the assets folder
 * with a piece of the report it should cause. Small helpers read a JSON file, let the case edit
 * the tree and write it back, while text that is not valid JSON is written directly.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "game/ContentCheck.h"
#include "support/GameFixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Throws on a missing or malformed file, so a wrong path in a case fails loudly instead of leaving
// the content unbroken.
json ReadJson(const fs::path& p) {
  std::ifstream in(p);
  return json::parse(in);
}

// Binary mode keeps the bytes as they are, and the empty braces are the end-of-stream iterator. A
// missing file reads as an empty string.
std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Indents by one space. Object keys may come out in another order than in the source file, but
// arrays keep theirs, so index-based edits and the reported paths still agree.
void WriteJson(const fs::path& p, const json& j) {
  std::ofstream out(p);
  out << j.dump(1);
}

// The first level node of a levels template whose children include one named `child`.
json* LevelWith(json& holder, const std::string& child) {
  // Looks a level up by what it contains, so the cases using it survive a reordering of the
  // levels. The pointer refers into holder and holds only while that tree's arrays are not
  // resized.
  for (auto& level : holder["children"])
    for (auto& c : level["children"])
      if (c["name"] == child) return &level;
  // The cases dereference the result straight away, so the child they ask for must exist in the
  // shipped file.
  return nullptr;
}

// Searches direct children only and returns the first match. Nested calls walk down a path, such
// as Jump, then Target, then Zone0.
json* Child(json& node, const std::string& name) {
  for (auto& c : node["children"])
    if (c["name"] == name) return &c;
  // As with LevelWith, a null here means the shipped content no longer has the node that a case
  // relies on.
  return nullptr;
}

TEST(ContentCheckTest, ShippedContentIsSoundAndCounted) {
  std::ostringstream out;
  // Returns 0 for sound content and writes its findings to out, which is shown when an expectation
  // fails.
  int rc = CheckContent(zdtest::AssetsDir(), out);
  std::string text = out.str();
  EXPECT_EQ(rc, 0) << text;
  EXPECT_NE(text.find("content check: OK"), std::string::npos) << text;
  // These counts are tied to the shipped content: adding or removing a level in one of these
  // locations means changing the number here.
  EXPECT_NE(text.find("location 1 'Backyard': 10 levels"), std::string::npos) << text;
  EXPECT_NE(text.find("location 100 'Pirate Island': 28 levels"), std::string::npos) << text;
  EXPECT_NE(text.find("location 1000 'Arena': 1 levels"), std::string::npos) << text;
  // Holds the two pirate totals together: 28 levels exist and the stories use 28, so none is left
  // out.
  EXPECT_NE(text.find("pirate levels: 28 (28 in the stories)"), std::string::npos) << text;
  // Every kind of challenge is used somewhere.
  for (const char* type : {"Score", "Bones", "JumpThroughArea", "LandInArea", "FrontFlips", "BackFlips",
                           "BumpHeadArea", "LandOnTarget", "LimitedJumps"}) {
    // The report prints a type's name, a space, then its count. The space is part of the search so
    // that the count starts right after the match.
    size_t at = text.find(std::string(type) + " ");
    // Must stop the test here, as the position is used in the arithmetic below.
    ASSERT_NE(at, std::string::npos) << type;
    // Two characters are enough to spot a zero: "Score 0, " gives "0,", while a count of 10 gives
    // "10" and passes.
    EXPECT_NE(text.substr(at + std::string(type).size() + 1, 2), "0,") << type << " is never used";
  }
}

// One way to damage the content. The function receives the root of a private copy of the assets,
// and the expected text should be specific enough that no other problem would produce it.
struct BrokenCase {
  const char* name;
  std::function<void(const fs::path& assets)> breakIt;
  const char* expected;  // a fragment of the reported reason
};

// Applies an edit to the first sublocation's levels file of a location. The edit changes the tree
// in place, and the result replaces the file.
void EditLevels(const fs::path& assets, const std::string& location, const std::function<void(json&)>& edit) {
  fs::path p = assets / "templates/Locations" / location / "Levels0.json";
  json j = ReadJson(p);
  edit(j);
  WriteJson(p, j);
}

// Does the same for the location list, where entries are addressed by position: index 1 is the
// second location, whatever its id.
void EditLocations(const fs::path& assets, const std::function<void(json&)>& edit) {
  fs::path p = assets / "content/locations.json";
  json j = ReadJson(p);
  edit(j);
  WriteJson(p, j);
}

// Relies on the level definition being the first component of a level node, as the reported field
// paths such as components[0].maxJumps also show.
json& Definition(json& level) { return level["components"][0]; }

void EditJsonFile(const fs::path& p, const std::function<void(json&)>& edit) {
  json j = ReadJson(p);
  edit(j);
  WriteJson(p, j);
}

// Replaces the whole file. The temporary stream is closed at the end of the statement, so the text
// is on disk before the check reads it.
void WriteText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Opens depth times and then closes as often: a depth of 2 with square brackets gives "[[]]". The
// result is balanced, so only its depth can be at fault.
std::string Deep(int depth, const std::string& open, const std::string& close) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

// The coin template with `field` first in its root node, written as text (for numbers a JSON
// tree cannot hold).
void PrependToCoin(const fs::path& a, const std::string& field) {
  // Inserts right after the first brace, so the text then starts like {"spin": 1e39, followed by
  // the old fields. The root must already have a field for the comma to be valid.
  std::string text = ReadText(a / "templates/Prefabs/CoinPickup.json");
  text.insert(text.find('{') + 1, field + ", ");
  WriteText(a / "templates/Prefabs/CoinPickup.json", text);
}

// The first level of Backyard, edited.
void EditFirstLevel(const fs::path& a, const std::function<void(json&)>& edit) {
  EditLevels(a, "Backyard", [&](json& h) { edit(h["children"][0]); });
}

// Built once, on the first call, and handed out by reference. Order does not matter, because each
// case works on its own copy of the assets.
const std::vector<BrokenCase>& Cases() {
  static const std::vector<BrokenCase> cases = {
      {"duplicate uid",
       [](const fs::path& a) {
         // Gives the second Harbour level a uid that another level there already has.
         EditLevels(a, "Harbour", [](json& h) { Definition(h["children"][1])["uniqueId"] = "2-001"; });
       },
       "uid '2-001' is used by more than one level"},
      {"uid with a comma",
       [](const fs::path& a) {
         EditLevels(a, "Canyon", [](json& h) { Definition(h["children"][2])["uniqueId"] = "3-0,03"; });
       },
       "holds a comma"},
      {"jump target without zones",
       [](const fs::path& a) {
         // Target itself stays, so the check has to look inside it and not just find the node.
         EditLevels(a, "Snowpeak", [](json& h) {
           json& jump = *Child(h["children"][0], "Jump");
           Child(jump, "Target")->erase("children");
         });
       },
       "has no landing zones"},
      {"landing zone that is not a trigger",
       [](const fs::path& a) {
         // The collider remains on the second zone and only its trigger flag changes.
         EditLevels(a, "Funfair", [](json& h) {
           json& zone = (*Child(*Child(h["children"][0], "Jump"), "Target"))["children"][1];
           zone["components"][0]["isTrigger"] = false;
         });
       },
       "must be a trigger"},
      {"landing zone over nothing",
       [](const fs::path& a) {
         // Moves Target 400 m along z, and its zones go with it, away from the ground. The fifth
         // level is edited, hence uid 2-005 in the expected text.
         EditLevels(a, "Harbour", [](json& h) {
           (*Child(*Child(h["children"][4], "Jump"), "Target"))["transform"]["position"] = {0, 0, 400};
         });
       },
       "(2-005) Jump: no ground under landing zone 0"},
      {"ring area without sensors",
       [](const fs::path& a) {
         EditLevels(a, "Backyard", [](json& h) { Child(*LevelWith(h, "Rings"), "Rings")->erase("children"); });
       },
       "'Rings' has no sensors"},
      {"sensor without a trigger collider",
       [](const fs::path& a) {
         // Erasing index 0 drops the sensor's first component, its collider, and leaves the sensor
         // node in place.
         EditLevels(a, "Canyon", [](json& h) {
           json& sensor = (*Child(*LevelWith(h, "BumpArea"), "BumpArea"))["children"][0];
           sensor["components"].erase(0);
         });
       },
       "has no trigger collider"},
      {"map level without a land-on-target goal",
       [](const fs::path& a) {
         // Works only while the LandOnTarget goal is the first challenge of the fourth level.
         EditLevels(a, "Volcano", [](json& h) {
           auto& list = Definition(h["children"][3])["challenges"];
           list.erase(0);
         });
       },
       "no LandOnTarget challenge"},
      {"pirate story uid missing",
       [](const fs::path& a) {
         // Renames the level while the story still asks for the old uid, so the report names the
         // uid that went missing, not the new one.
         EditLevels(a, "PirateIsland", [](json& h) { Definition(h["children"][0])["uniqueId"] = "100a-1-099"; });
       },
       "no level has uid '100a-1-001'"},
      {"hidden location before a shown one",
       [](const fs::path& a) { EditLocations(a, [](json& l) { l["locations"][2]["showOnMap"] = false; }); },
       "location 4 is shown on the map after a hidden location"},
      {"location names a missing template",
       [](const fs::path& a) {
         // The list stays valid JSON. Only the reference to a template is broken.
         EditLocations(a, [](json& l) { l["locations"][1]["sublocations"][0]["levels"] = "Locations/Nowhere/Levels0"; });
       },
       "template 'Locations/Nowhere/Levels0' is named but not found"},
      {"area challenge pointing at a missing object",
       [](const fs::path& a) {
         // The rings stay in the level and just the path leading to them is wrong.
         EditLevels(a, "Backyard", [](json& h) {
           json& def = Definition(*LevelWith(h, "Rings"));
           for (auto& c : def["challenges"])
             if (c["type"] == "JumpThroughArea") c["jumpThroughArea"] = "Nowhere/Rings";
         });
       },
       "no object at path 'Nowhere/Rings'"},
      {"area challenge naming an object that is no area",
       [](const fs::path& a) {
         // Here the path does resolve, to the level's own Jump node, so the failure comes from the
         // missing component and not from the lookup.
         EditLevels(a, "Backyard", [](json& h) {
           json& level = *LevelWith(h, "Rings");
           for (auto& c : Definition(level)["challenges"])
             if (c["type"] == "JumpThroughArea") c["jumpThroughArea"] = level["name"].get<std::string>() + "/Jump";
         });
       },
       "jumpThroughArea: object 'Data/Locations/BackyardLevels0/Level02/Jump' has no JumpThroughArea component"},
      {"missing sound clip", [](const fs::path& a) { fs::remove(a / "sounds/sfx_pickupCoin.wav"); },
       "sound 'sfx_pickupCoin' has no clip"},
      {"malformed template file",
       [](const fs::path& a) {
         // The object is never closed, as in a file cut short.
         std::ofstream(a / "templates/Locations/Harbour/Levels0.json") << "{\"name\": \"Harbour\", ";
       },
       "malformed JSON"},
      // Files that are not what they claim: each is named, and the rest is still checked.
      {"empty template file", [](const fs::path& a) { WriteText(a / "templates/Locations/Backyard/Levels0.json", ""); },
       "Backyard/Levels0.json: malformed JSON"},
      {"template that is a list",
       [](const fs::path& a) { WriteText(a / "templates/Locations/Backyard/Levels0.json", "[]"); },
       "Backyard/Levels0.json: a template must be a JSON object"},
      {"template holding NaN",
       [](const fs::path& a) {
         // NaN is no JSON value, so this fails in the parser, before any field is looked at.
         WriteText(a / "templates/Prefabs/CoinPickup.json", R"({"name": "Coin", "layer": NaN})");
       },
       "CoinPickup.json: malformed JSON"},
      {"template fifty thousand levels deep",
       [](const fs::path& a) {
         // Each repetition opens an object and an array, so the real nesting is twice the number
         // given, far beyond the limit of 256.
         WriteText(a / "templates/Locations/Backyard/Levels0.json", Deep(50000, R"({"children": [)", "]}"));
       },
       "Backyard/Levels0.json: malformed JSON: nested deeper than 256 levels"},
      {"layout truncated", [](const fs::path& a) { WriteText(a / "ui/Loading.json", R"({"name": "UILoading", )"); },
       "ui/Loading.json: malformed JSON"},
      {"layout with an unknown component",
       [](const fs::path& a) {
         // The doubled braces make an object with the single field type. The layout still parses,
         // and the failure comes from the component name.
         EditJsonFile(a / "ui/Info.json", [](json& j) { j["components"].push_back({{"type", "NoSuchWidget"}}); });
       },
       "unknown component type 'NoSuchWidget'"},
      {"term table without terms",
       [](const fs::path& a) { WriteText(a / "terms/de.json", R"({"language": "Deutsch"})"); },
       "de.json: needs a \"language\" name and a \"terms\" object"},
      {"pose truncated", [](const fs::path& a) { WriteText(a / "poses/landing.json", R"({"name": "landing", )"); },
       "landing.json: not valid JSON"},
      {"skeleton empty", [](const fs::path& a) { WriteText(a / "characters/skeleton.json", ""); }, "skeleton.json"},
      {"animation graph naming a missing pose",
       [](const fs::path& a) {
         // Both the graph and the pose files are valid on their own, so only a check of one
         // against the other finds this.
         EditJsonFile(a / "animators/character.json", [](json& j) { j["states"][0]["pose"] = "moonwalk"; });
       },
       "moonwalk"},
      {"looks truncated", [](const fs::path& a) { WriteText(a / "characters/looks.json", R"({"parts": )"); },
       "looks.json: looks: not valid JSON"},
      {"ragdoll truncated",
       [](const fs::path& a) { WriteText(a / "ragdoll/humanoid.xml", "<Ragdoll><ragdollJoints boneName=\"Hips\">"); },
       "humanoid.xml: malformed XML"},
      {"ragdoll a hundred thousand elements deep",
       [](const fs::path& a) { WriteText(a / "ragdoll/humanoid.xml", Deep(100000, "<Ragdoll>", "</Ragdoll>")); },
       "humanoid.xml: nested deeper than 256 levels"},
      {"sound that is no sound", [](const fs::path& a) { WriteText(a / "sounds/sfx_land.wav", "RIFF"); }, "sound: "},
      {"sprite that is no image", [](const fs::path& a) { WriteText(a / "sprites/ui/bone.png", "not a png"); },
       "bone.png: not an image"},
      {"sprite border of three numbers",
       [](const fs::path& a) { WriteText(a / "sprites/ui/bar_bg.json", R"({"border": [1, 2, 3]})"); },
       "bar_bg.json: needs \"border\""},
      {"location list nested too deep",
       [](const fs::path& a) { WriteText(a / "content/locations.json", Deep(100000, "[", "]")); },
       "locations.json: malformed JSON: nested deeper than 256 levels"},
      // Numbers the game relies on.
      {"landing zone of radius 0",
       [](const fs::path& a) {
         // Zone0 is reached through Jump and Target, and the expected text spells out the same
         // path.
         EditFirstLevel(
             a, [](json& l) { (*Child(*Child(*Child(l, "Jump"), "Target"), "Zone0"))["components"][0]["radius"] = 0; });
       },
       "node 'BackyardLevels0/Level01/Jump/Target/Zone0': field 'components[0].radius (CapsuleCollider)': must be "
       "above 0"},
      {"out-of-bounds box of 1e30",
       [](const fs::path& a) {
         // 1e30 still fits a float, whose largest value is about 3.4e38, so it is the limit on box
         // sizes that must catch it.
         EditFirstLevel(a, [](json& l) { (*Child(l, "OutOfBounds"))["components"][0]["size"] = {1e30, 1e30, 1e30}; });
       },
       "field 'components[0].size (BoxCollider)[0]': must be above 0 and at most 20000 m (is 1e+30)"},
      {"out-of-bounds box far away",
       [](const fs::path& a) {
         // Only y is out of range, which is why the report points at element [1] of the position.
         EditFirstLevel(a, [](json& l) { (*Child(l, "OutOfBounds"))["transform"]["position"] = {0, -1e30, 0}; });
       },
       "node 'BackyardLevels0/Level01/OutOfBounds': field 'transform.position[1]': must lie within 10000 m"},
      {"start at 1e300",
       [](const fs::path& a) {
         // 1e300 fits a double, so it parses, but it is too large for a float and so is reported
         // as not finite.
         EditFirstLevel(a, [](json& l) {
           (*Child(*Child(l, "Jump"), "Start"))["transform"]["position"] = {0, 1e300, 0};
         });
       },
       "node 'BackyardLevels0/Level01/Jump/Start': field 'transform.position[1]': must be a finite number"},
      {"number beyond any JSON number", [](const fs::path& a) { PrependToCoin(a, R"("spin": 1e400)"); },
       "CoinPickup.json: malformed JSON: [json.exception.out_of_range.406] number overflow parsing '1e400'"},
      {"number beyond any float", [](const fs::path& a) { PrependToCoin(a, R"("spin": 1e39)"); },
       "node 'CoinPickup': field 'spin': must be a finite number within the range of a float (is 1e+39)"},
      {"start placed far off by its parents",
       [](const fs::path& a) {
         // Each position alone is within the 10000 m limit, but they add up along the parents:
         // 9000 + 9000 puts Start at 18000 m. Only a check of the world position finds it.
         EditFirstLevel(a, [](json& l) {
           l["transform"]["position"] = {0, 0, 9000};
           (*Child(*Child(l, "Jump"), "Start"))["transform"]["position"] = {0, 3, 9000};
         });
       },
       "level 'Level01' (1-001) jump 'Jump': 'Start' lies 18000 m from the origin"},
      {"layer 40",
       [](const fs::path& a) {
         EditFirstLevel(a, [](json& l) { (*Child(*Child(*Child(l, "Jump"), "Target"), "Zone1"))["layer"] = 40; });
       },
       "field 'layer': must be a layer 0-31 (is 40)"},
      {"racer layer mask beyond 31",
       [](const fs::path& a) {
         // Layer 8 is valid and 32 is one past the last, so the report must name element [1] of
         // the list.
         EditJsonFile(a / "templates/Prefabs/GamePlayer.json", [](json& j) {
           j["components"][0]["footCollisionLayer"] = {8, 32};
         });
       },
       "field 'components[0].footCollisionLayer (GamePlayer)[1]': must be a layer 0-31 (is 32)"},
      {"cannon firing every frame",
       [](const fs::path& a) {
         // The cannons can sit at any depth of the scenery, so the function calls itself for the
         // children. It captures itself by reference, which holds because it is only called inside
         // this edit.
         EditJsonFile(a / "templates/Locations/Funfair/Scenery0.json", [](json& h) {
           std::function<void(json&)> zero = [&](json& n) {
             if (n.contains("components"))
               for (auto& c : n["components"])
                 if (c["type"] == "Cannon") c["interval"] = 0;
             // Asking with contains first avoids adding empty children fields to leaf nodes, which
             // plain indexing would do.
             if (n.contains("children"))
               for (auto& ch : n["children"]) zero(ch);
           };
           zero(h);
         });
       },
       "(Cannon)': must be above 0 (is 0)"},
      {"negative maxJumps",
       [](const fs::path& a) { EditFirstLevel(a, [](json& l) { Definition(l)["maxJumps"] = -1; }); },
       "field 'components[0].maxJumps (LevelDefinition)': must be a whole number, not negative (is -1)"},
      {"negative star gate",
       [](const fs::path& a) { EditLocations(a, [](json& l) { l["locations"][1]["starGateCount"] = -5; }); },
       "locations[1].starGateCount: must be a whole number, not negative (is -5)"},
      {"duplicate location id",
       [](const fs::path& a) { EditLocations(a, [](json& l) { l["locations"][2]["id"] = 2; }); },
       "locations[2].id: location id 2 is used twice"},
      {"malformed location list",
       [](const fs::path& a) { std::ofstream(a / "content/locations.json") << "{\"locations\": [{\"name\": 3}]}"; },
       "every location needs an id"},
  };
  return cases;
}

TEST(ContentCheckTest, BrokenContentFailsWithTheReason) {
  for (const BrokenCase& c : Cases()) {
    // Names the case in the output of a failed expectation, as they all share the same lines
    // below.
    SCOPED_TRACE(c.name);
    zdtest::TempDir dir("content-check");
    fs::path assets = fs::path(dir.path()) / "assets";
    // A fresh copy for each case keeps the damage from adding up and leaves the shipped assets
    // untouched.
    fs::copy(zdtest::AssetsDir(), assets, fs::copy_options::recursive);
    // Has to come after the copy, which supplies the files to edit, and before the check.
    c.breakIt(assets);
    std::ostringstream out;
    EXPECT_NE(CheckContent(assets.string(), out), 0) << out.str();
    // A nonzero result alone could come from an unrelated problem, so the reason is checked too.
    // Both are EXPECTs, so one failing case does not stop the rest.
    EXPECT_NE(out.str().find(c.expected), std::string::npos) << out.str();
  }
}

}  // namespace
