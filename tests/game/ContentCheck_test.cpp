#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "game/ContentCheck.h"
#include "support/GameFixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json ReadJson(const fs::path& p) {
  std::ifstream in(p);
  return json::parse(in);
}

void WriteJson(const fs::path& p, const json& j) {
  std::ofstream out(p);
  out << j.dump(1);
}

// The first level node of a levels template whose children include one named `child`.
json* LevelWith(json& holder, const std::string& child) {
  for (auto& level : holder["children"])
    for (auto& c : level["children"])
      if (c["name"] == child) return &level;
  return nullptr;
}

json* Child(json& node, const std::string& name) {
  for (auto& c : node["children"])
    if (c["name"] == name) return &c;
  return nullptr;
}

TEST(ContentCheckTest, ShippedContentIsSoundAndCounted) {
  std::ostringstream out;
  int rc = CheckContent(zdtest::AssetsDir(), out);
  std::string text = out.str();
  EXPECT_EQ(rc, 0) << text;
  EXPECT_NE(text.find("content check: OK"), std::string::npos) << text;
  EXPECT_NE(text.find("location 1 'Backyard': 10 levels"), std::string::npos) << text;
  EXPECT_NE(text.find("location 100 'Pirate Island': 28 levels"), std::string::npos) << text;
  EXPECT_NE(text.find("location 1000 'Arena': 1 levels"), std::string::npos) << text;
  EXPECT_NE(text.find("pirate levels: 28 (28 in the stories)"), std::string::npos) << text;
  // Every kind of challenge is used somewhere.
  for (const char* type : {"Score", "Bones", "JumpThroughArea", "LandInArea", "FrontFlips", "BackFlips",
                           "BumpHeadArea", "LandOnTarget", "LimitedJumps"}) {
    size_t at = text.find(std::string(type) + " ");
    ASSERT_NE(at, std::string::npos) << type;
    EXPECT_NE(text.substr(at + std::string(type).size() + 1, 2), "0,") << type << " is never used";
  }
}

struct BrokenCase {
  const char* name;
  std::function<void(const fs::path& assets)> breakIt;
  const char* expected;  // a fragment of the reported reason
};

void EditLevels(const fs::path& assets, const std::string& location, const std::function<void(json&)>& edit) {
  fs::path p = assets / "templates/Locations" / location / "Levels0.json";
  json j = ReadJson(p);
  edit(j);
  WriteJson(p, j);
}

void EditLocations(const fs::path& assets, const std::function<void(json&)>& edit) {
  fs::path p = assets / "content/locations.json";
  json j = ReadJson(p);
  edit(j);
  WriteJson(p, j);
}

json& Definition(json& level) { return level["components"][0]; }

const std::vector<BrokenCase>& Cases() {
  static const std::vector<BrokenCase> cases = {
      {"duplicate uid",
       [](const fs::path& a) {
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
         EditLevels(a, "Snowpeak", [](json& h) {
           json& jump = *Child(h["children"][0], "Jump");
           Child(jump, "Target")->erase("children");
         });
       },
       "has no landing zones"},
      {"landing zone that is not a trigger",
       [](const fs::path& a) {
         EditLevels(a, "Funfair", [](json& h) {
           json& zone = (*Child(*Child(h["children"][0], "Jump"), "Target"))["children"][1];
           zone["components"][0]["isTrigger"] = false;
         });
       },
       "must be a trigger"},
      {"landing zone over nothing",
       [](const fs::path& a) {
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
         EditLevels(a, "Canyon", [](json& h) {
           json& sensor = (*Child(*LevelWith(h, "BumpArea"), "BumpArea"))["children"][0];
           sensor["components"].erase(0);
         });
       },
       "has no trigger collider"},
      {"map level without a land-on-target goal",
       [](const fs::path& a) {
         EditLevels(a, "Volcano", [](json& h) {
           auto& list = Definition(h["children"][3])["challenges"];
           list.erase(0);
         });
       },
       "no LandOnTarget challenge"},
      {"pirate story uid missing",
       [](const fs::path& a) {
         EditLevels(a, "PirateIsland", [](json& h) { Definition(h["children"][0])["uniqueId"] = "100a-1-099"; });
       },
       "no level has uid '100a-1-001'"},
      {"hidden location before a shown one",
       [](const fs::path& a) { EditLocations(a, [](json& l) { l["locations"][2]["showOnMap"] = false; }); },
       "location 4 is shown on the map after a hidden location"},
      {"location names a missing template",
       [](const fs::path& a) {
         EditLocations(a, [](json& l) { l["locations"][1]["sublocations"][0]["levels"] = "Locations/Nowhere/Levels0"; });
       },
       "template 'Locations/Nowhere/Levels0' is named but not found"},
      {"area challenge pointing at a missing object",
       [](const fs::path& a) {
         EditLevels(a, "Backyard", [](json& h) {
           json& def = Definition(*LevelWith(h, "Rings"));
           for (auto& c : def["challenges"])
             if (c["type"] == "JumpThroughArea") c["jumpThroughArea"] = "Nowhere/Rings";
         });
       },
       "no object at path 'Nowhere/Rings'"},
      {"area challenge naming an object that is no area",
       [](const fs::path& a) {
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
         std::ofstream(a / "templates/Locations/Harbour/Levels0.json") << "{\"name\": \"Harbour\", ";
       },
       "malformed JSON"},
      {"malformed location list",
       [](const fs::path& a) { std::ofstream(a / "content/locations.json") << "{\"locations\": [{\"name\": 3}]}"; },
       "every location needs an id"},
  };
  return cases;
}

TEST(ContentCheckTest, BrokenContentFailsWithTheReason) {
  for (const BrokenCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    zdtest::TempDir dir("content-check");
    fs::path assets = fs::path(dir.path()) / "assets";
    fs::copy(zdtest::AssetsDir(), assets, fs::copy_options::recursive);
    c.breakIt(assets);
    std::ostringstream out;
    EXPECT_NE(CheckContent(assets.string(), out), 0) << out.str();
    EXPECT_NE(out.str().find(c.expected), std::string::npos) << out.str();
  }
}

}  // namespace
