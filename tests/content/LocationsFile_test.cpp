/*
 * Checks how Data fills its list of locations from four sources: the shipped JSON by absolute
 * path, the same file through the assets setting, JSON text handed in directly, and the component
 * block of a registered template. The fixture tests set locationsFile before Create() and read
 * data->locations after it. The last test builds its own scene and must hand over the level
 * objects before it activates the Data object.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>

#include "DataFixture.h"
#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/scene/Templates.h"

namespace {

using content_test::DataFixture;

const std::string kLocationsFile = std::string(ZD_SOURCE_DIR) + "/assets/content/locations.json";

class LocationsFileTest : public DataFixture {};

TEST_F(LocationsFileTest, ShippedListHasTheMapLocationsThePirateWorldAndTheRace) {
  data->locationsFile = kLocationsFile;  // absolute: used as it stands
  Create();
  // Stops the test on a wrong length, since the loop below indexes positions 0 to 5 without
  // checking.
  ASSERT_EQ(data->locations.Length(), 8);
  std::vector<int> ids;
  for (const auto& loc : data->locations.items) ids.push_back(loc->id);
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 6, 100, 1000}));

  // Starting at 0 and comparing strictly means the first gate must ask for at least 1 star and no
  // two gates may ask for the same number.
  int previousGate = 0;
  // Declared outside the loop, so a template reused by a different location is caught too:
  // insert().second is false on a repeat.
  std::set<std::string> templates;
  for (int j = 0; j < 6; ++j) {
    const auto& loc = *data->locations[j];
    SCOPED_TRACE(loc.id);
    EXPECT_TRUE(loc.showOnMap);
    EXPECT_FALSE(loc.isPirateWorld);
    EXPECT_EQ(loc.unlocked, j == 0);
    EXPECT_FALSE(loc.name.empty());
    EXPECT_GT(loc.starGateCount, previousGate) << "gates ask for more stars further on";
    previousGate = loc.starGateCount;
    // Without this an empty list would pass, as the inner loop would have nothing to check.
    ASSERT_FALSE(loc.locationObjectTemplates.empty());
    EXPECT_EQ(loc.locationObjectTemplates.size(), loc.locationPrefabNames.size());
    EXPECT_EQ(loc.locationObjectTemplates.size(), loc.locationAssets.size());
    for (const auto& t : loc.locationObjectTemplates) {
      EXPECT_TRUE(t.starts_with("Locations/")) << t;
      EXPECT_TRUE(templates.insert(t).second) << "each sublocation has its own level object: " << t;
    }
  }
  const auto* pirate = data->GetLocation(100);
  EXPECT_TRUE(pirate->isPirateWorld);
  EXPECT_FALSE(pirate->showOnMap);
  EXPECT_TRUE(pirate->unlocked);
  const auto* race = data->GetLocation(1000);
  EXPECT_FALSE(race->showOnMap);
  EXPECT_FALSE(race->isPirateWorld);
  // Ids 2 to 6 give the five; the pirate world is open, and location 1000 must not raise the
  // count.
  EXPECT_EQ(data->GetLockedLocationCount(), 5);
}

TEST_F(LocationsFileTest, ResolvesAgainstTheAssetsSetting) {
  // A copy of the process-wide settings, put back right after Create() so that later tests do not
  // see this assets path.
  engine::Config saved = engine::Config::Global();
  engine::Config::Global().Set("paths.assets", std::string(ZD_SOURCE_DIR) + "/assets");
  data->locationsFile = "content/locations.json";
  Create();
  engine::Config::Global() = saved;
  EXPECT_EQ(data->locations.Length(), 8);
}

TEST_F(LocationsFileTest, MissingOrMalformedListIsLoggedAndLeavesTheListAlone) {
  Create();
  engine::LogCapture log;
  EXPECT_FALSE(data->LoadLocationsFile("/nonexistent/locations.json"));
  EXPECT_TRUE(log.Contains("not found"));
  EXPECT_TRUE(data->LoadLocationsJson(nlohmann::json::parse(R"({"locations": [{"id": 4, "name": "Four",
      "sublocations": [null, {"levels": "Locations/Four/Levels1"}]}]})"),
                                      "inline"));
  ASSERT_EQ(data->locations.Length(), 1);
  const auto* four = data->locations[0];
  // A null sublocation keeps its place as an empty name, so the second one stays at index 1.
  EXPECT_EQ(four->locationObjectTemplates, (std::vector<std::string>{"", "Locations/Four/Levels1"}));
  EXPECT_EQ(four->locationObjects.size(), 2u);
  EXPECT_TRUE(four->showOnMap);

  // All four parse as JSON, so the refusal comes from LoadLocationsJson: an object in place of the
  // array, a missing id, a text id, a number as sublocation.
  for (const char* bad : {R"({"locations": {}})", R"({"locations": [{"name": "no id"}]})",
                          R"({"locations": [{"id": "one"}]})", R"({"locations": [{"id": 1, "sublocations": [3]}]})"}) {
    EXPECT_FALSE(data->LoadLocationsJson(nlohmann::json::parse(bad), "bad.json")) << bad;
    EXPECT_EQ(data->locations.Length(), 1) << bad;
  }
}

}  // namespace

namespace {

TEST(DataLayoutTest, ReadsLocationsAndPacksFromItsComponentBlock) {
  const content_test::StandInLevelObjects levelObjects;
  engine::Scene scene;
  engine::Templates lib;
  lib.RegisterJson("Main", nlohmann::json::parse(R"({"name": "Main", "children": [
      {"name": "Data", "active": false, "components": [{"type": "Data", "packMaterials": ["Pack00", "Pack01"],
        "locations": [{"id": 1, "name": "One", "unlocked": true, "starGateCount": 5,
                       "sublocations": [{"levels": "Locations/One/Levels0"}]}]}]}]})"),
                   "Main.json");
  // Registering the bad block raises nothing; the error appears only when the template is
  // instantiated.
  lib.RegisterJson("Broken", nlohmann::json::parse(R"({"name": "Broken", "components":
      [{"type": "Data", "locations": [{"name": "no id"}]}]})"),
                   "Broken.json");
  auto* root = lib.Instantiate(scene, "Main");
  // The Data object is inactive at this point, so the search has to include inactive objects.
  Data* data = root->GetComponentInChildren<Data>(true);
  ASSERT_NE(data, nullptr);
  // It wakes, and builds the levels, once it has its level objects.
  data->UseLevelObjects(levelObjects);
  data->gameObject()->SetActive(true);
  EXPECT_EQ(Data::Instance(), data);
  EXPECT_EQ(data->packMaterials, (std::vector<std::string>{"Pack00", "Pack01"}));
  ASSERT_EQ(data->locations.Length(), 1);
  EXPECT_EQ(data->locations[0]->starGateCount, 5);
  // The same missing id that makes LoadLocationsJson return false is an exception here.
  EXPECT_THROW(lib.Instantiate(scene, "Broken"), engine::ContentError);
}

}  // namespace
