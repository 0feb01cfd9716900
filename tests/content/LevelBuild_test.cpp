/*
 * Checks how Data turns scene objects into its list of levels when it wakes. A test adds locations
 * and level objects while the Data object is inactive, then calls Create, which activates it and
 * runs the build; content added after that would be missed. The tests then compare the built
 * levels, challenges, jumps and tutorial ids with the objects they came from, and read the log for
 * reported problems. Some tests instantiate their levels from JSON templates instead of building
 * them in code.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "DataFixture.h"
#include "engine/core/Log.h"
#include "engine/scene/Templates.h"

namespace {

using content_test::AsJump;
using content_test::AsMultiJump;
using content_test::ChallengeSpec;
using content_test::DataFixture;

class LevelBuildTest : public DataFixture {};

TEST_F(LevelBuildTest, NumbersLevelsInBuildOrderSkippingEmptySlotsAndInactiveLevels) {
  auto& first = AddLocation(1, true, 2);
  auto& second = AddLocation(2, false, 3);
  // The slot is emptied but stays in the list, so the slot after it keeps position 2.
  second.locationObjects[1].Reset();  // empty slot in the middle
  AddLevelObject(Sub(first, 0), "1-001");
  AddLevelObject(Sub(first, 0), "1-002")->SetActive(false);
  scene.CreateObject("Decoration", Sub(first, 0));  // no definition
  AddLevelObject(Sub(first, 1), "1-003");
  AddLevelObject(Sub(second, 0), "2-001");
  AddLevelObject(Sub(second, 2), "2-002");
  Create();

  ASSERT_EQ(first.levels.size(), 2u);
  ASSERT_EQ(second.levels.size(), 2u);
  EXPECT_EQ(first.levels[0]->uid, "1-001");
  EXPECT_EQ(first.levels[0]->name, "Level 1-001");
  EXPECT_EQ(first.levels[1]->uid, "1-003");
  EXPECT_EQ(first.levels[1]->sublocationId, 1);
  // The sublocation id is the slot position, so the second level built here has 2 and not 1,
  // although slot 1 is empty.
  EXPECT_EQ(second.levels[1]->sublocationId, 2);
  std::vector<int> indexes;
  for (auto* loc : {&first, &second})
    for (const auto& l : loc->levels) indexes.push_back(l->index);
  // The index runs on across locations and has no gaps: two levels in the first take 0 and 1, two
  // in the second 2 and 3. The inactive level and the decoration use up no number.
  EXPECT_EQ(indexes, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(second.levels[0]->location_id, 2);
}

TEST_F(LevelBuildTest, CopiesDefinitionValues) {
  auto& loc = AddLocation(3, true);
  auto* root = AddLevelObject(Sub(loc), "3-001", levelType::ContinuousJump, true, 0,
                              {{1, challengeType::LandInArea, true, "Pool"}});
  // Changed after the object is made but before Create, because the build copies the definition at
  // that moment.
  root->GetComponent<LevelDefinition>()->cameraStyle = cameraStyle::Low;
  root->GetComponent<LevelDefinition>()->challenges[0].level_id = "authored";
  Create();
  const auto& level = *loc.levels.at(0);
  EXPECT_TRUE(level.unlocked);
  EXPECT_EQ(level.type, levelType::ContinuousJump);
  EXPECT_EQ(level.cameraStyle, cameraStyle::Low);
  EXPECT_FALSE(level.isPirateLevel);
  ASSERT_EQ(level.challenges.size(), 1u);
  EXPECT_TRUE(level.challenges[0]->completed);
  EXPECT_EQ(level.challenges[0]->level_id, "authored") << "the build keeps the authored value";
  // The level holds its own copy of the challenge, so a change to it during play does not alter
  // the definition in the scene.
  EXPECT_NE(level.challenges[0].get(), &root->GetComponent<LevelDefinition>()->challenges[0]);
}

TEST_F(LevelBuildTest, ListsActiveJumpChildrenInChildOrder) {
  auto& loc = AddLocation(1, true);
  auto* root = AddLevelObject(Sub(loc), "1-001", levelType::SingleJump, true, 3);
  root->GetChild(1)->SetActive(false);
  auto* both = scene.CreateObject("JumpMulti", root);  // carries both kinds
  scene.CreateObject("Zones", root->GetChild(0));        // not a direct child of the level
  Create();
  const auto& level = *loc.levels.at(0);
  // Three jumps were made and the middle one switched off, so children 0 and 2 remain, followed by
  // the object that is both kinds.
  EXPECT_EQ(level.jumps, (std::vector<Jump*>{AsJump(root->GetChild(0)), AsJump(root->GetChild(2)), AsJump(both)}));
  EXPECT_EQ(level.multiJumps, (std::vector<MultiJump*>{AsMultiJump(both)}));
}

TEST_F(LevelBuildTest, TutorialLevelsComeFromLocationOneAndTheFirstContinuousLevel) {
  auto& zero = AddLocation(5, true);
  // Placed first so that it takes counter 0 and is continuous, which moves both tutorial rules
  // away from their usual result.
  AddLevelObject(Sub(zero), "5-001", levelType::ContinuousJump);
  auto& one = AddLocation(1, true);
  for (int i = 1; i <= 5; ++i) AddLevelObject(Sub(one), "1-00" + std::to_string(i));
  AddLevelObject(Sub(one), "1-006", levelType::ContinuousJump);
  Create();
  // Location 1 holds counters 1..6, so counter 0 is not there; counter 4 is its fourth level.
  EXPECT_EQ(data->tutorialLevelId1, "");
  EXPECT_EQ(data->tutorialBackflipLevelId, "1-004");
  // The search for the continuous tutorial covers every location in build order, so 5-001 wins
  // over 1-006.
  EXPECT_EQ(data->tutorialContinuousLevelId, "5-001");
}

// With location 1 built first its levels hold counters 0 to 4: counter 0 gives 1-001 and counter 4
// gives 1-005. No level is continuous, so that id stays empty.
TEST_F(LevelBuildTest, FirstLocationTutorials) {
  auto& one = AddLocation(1, true);
  for (int i = 1; i <= 5; ++i) AddLevelObject(Sub(one), "1-00" + std::to_string(i));
  Create();
  EXPECT_EQ(data->tutorialLevelId1, "1-001");
  EXPECT_EQ(data->tutorialBackflipLevelId, "1-005");
  EXPECT_EQ(data->tutorialContinuousLevelId, "");
}

TEST_F(LevelBuildTest, RepeatedOrEmptyUidIsReportedAndKept) {
  auto& loc = AddLocation(1, true);
  AddLevelObject(Sub(loc), "1-001");
  AddLevelObject(Sub(loc), "1-001");
  AddLevelObject(Sub(loc), "");
  // Capturing starts before Create because the build itself writes the reports.
  engine::LogCapture log;
  Create();
  EXPECT_EQ(loc.levels.size(), 3u);
  // The first 1-001 counts as unique; the second one and the empty id are reported, which makes
  // two.
  EXPECT_EQ(log.Count("doesn't have unique value assigned in uniqueId"), 2u);
  EXPECT_TRUE(log.Contains("Level with name \"Level 1-001\" in location with name \"Sub1_0\" doesn't have unique"));
  // The check can be run again on the finished lists and finds the same two problems.
  auto problems = data->CheckLevelUids();
  ASSERT_EQ(problems.size(), 2u);
}

TEST_F(LevelBuildTest, PirateLevelsAreListedTwice) {
  AddLevelObject(Sub(AddLocation(1, true)), "1-001");
  auto& pirate = AddLocation(100, true, 2);
  pirate.isPirateWorld = true;
  AddLevelObject(Sub(pirate, 0), "100a-1-001", levelType::PirateWorld, true);
  AddLevelObject(Sub(pirate, 1), "100a-2-001", levelType::PirateWorld, true);
  Create();
  ASSERT_EQ(data->pirateLevels.size(), 2u);
  // Compares addresses: both lists share one level object, so a change made through one is seen
  // through the other.
  EXPECT_EQ(data->pirateLevels[0].get(), pirate.levels[0].get());
  EXPECT_TRUE(pirate.levels[1]->isPirateLevel);
  EXPECT_FALSE(data->locations[0]->levels[0]->isPirateLevel);
}

TEST_F(LevelBuildTest, CollectsDistinctLowerCasedTargets) {
  auto& loc = AddLocation(1, true);
  AddLevelObject(Sub(loc), "1-001", levelType::SingleJump, false, 1,
                 {{1, challengeType::LandInArea, false, "Pool"}, {2, challengeType::Score}});
  AddLevelObject(Sub(loc), "1-002", levelType::SingleJump, false, 1,
                 {{1, challengeType::BumpHeadArea, false, "POOL"}, {2, challengeType::JumpThroughArea, false, "Ring"}});
  Create();
  // Pool and POOL fold into one entry, and the Score challenge, which has no target, adds none.
  // The order is that of first appearance.
  EXPECT_EQ(data->challengeTargets, (std::vector<std::string>{"pool", "ring"}));
}

TEST_F(LevelBuildTest, RebuildingDoesNotDoubleTheLists) {
  auto& pirate = AddLocation(100, true);
  pirate.isPirateWorld = true;
  AddLevelObject(Sub(pirate), "100a-1-001", levelType::PirateWorld);
  Create();
  // Create has already built the lists once, so a second run must clear them and restart the index
  // at 0; otherwise there would be two levels.
  data->InitLocations();
  EXPECT_EQ(pirate.levels.size(), 1u);
  EXPECT_EQ(data->pirateLevels.size(), 1u);
  EXPECT_EQ(pirate.levels[0]->index, 0);
}

TEST_F(LevelBuildTest, BuildsSublocationsFromTemplatesAndSkipsMissingOnes) {
  // The global library is shared by the whole test process, so what is registered here has to be
  // cleared again.
  auto& templates = engine::Templates::Global();
  templates.RegisterJson("Locations/Test/Levels0", nlohmann::json::parse(R"({
    "name": "TestLevels0",
    "children": [
      {"name": "Level A", "components": [{"type": "LevelDefinition", "levelType": "ContinuousJump",
          "cameraStyle": 1, "unlocked": true, "uniqueId": "7-001",
          "challenges": [{"id": 3, "type": "LandOnTarget", "targetValue": 0},
                         {"id": 4, "type": 0, "targetValue": 500, "description": "score"}]}],
       "children": [{"name": "Jump"}]},
      {"name": "Level B", "active": false, "components": [{"type": "LevelDefinition", "uniqueId": "7-002"}]}
    ]})"),
                         "Levels0.json");
  auto loc = std::make_shared<Data::Location>(7, "Test", "", true, 0.0f);
  // The second path is deliberately not registered, to show that one missing template does not
  // stop the others.
  loc->locationObjectTemplates = {"Locations/Test/Levels0", "Locations/Test/Missing"};
  data->locations.Add(loc);
  engine::LogCapture log;
  Create();
  // Cleared before the assertions, because a failing ASSERT leaves the test at once and would keep
  // the template for later tests.
  templates.Clear();

  ASSERT_EQ(loc->locationObjects.size(), 2u);
  ASSERT_NE(loc->locationObjects[0].get(), nullptr);
  // The missing template keeps an empty slot instead of being dropped, so the numbers of later
  // sublocations do not shift.
  EXPECT_EQ(loc->locationObjects[1].get(), nullptr);
  EXPECT_TRUE(log.Contains("sublocation 1: template 'Locations/Test/Missing' not found; its levels are skipped"));
  EXPECT_EQ(data->GetSubLocation(7, 0)->name(), "TestLevels0");
  // Level B is inactive in the template and is left out, just like an inactive object built in
  // code.
  ASSERT_EQ(loc->levels.size(), 1u);
  const auto& level = *loc->levels[0];
  EXPECT_EQ(level.uid, "7-001");
  EXPECT_EQ(level.type, levelType::ContinuousJump);
  // The template gives the camera style as the number 1 and the level type by name; both forms are
  // accepted.
  EXPECT_EQ(level.cameraStyle, cameraStyle::Low);
  EXPECT_TRUE(level.unlocked);
  EXPECT_EQ(level.jumps.size(), 1u);
  ASSERT_EQ(level.challenges.size(), 2u);
  EXPECT_EQ(level.challenges[0]->type, challengeType::LandOnTarget);
  EXPECT_FLOAT_EQ(level.challenges[1]->targetValue, 500.0f);
  EXPECT_EQ(level.challenges[1]->description, "score");
}

// Each challenge finds the area its field names on that object; an object that is no area of
// that kind is reported with the level, the challenge, the field and the object.
TEST_F(LevelBuildTest, ChallengesFindTheAreasTheyNameOrReportTheObject) {
  auto& templates = engine::Templates::Global();
  templates.RegisterJson("Locations/Test/Levels0", nlohmann::json::parse(R"({
    "name": "TestLevels0",
    "children": [{"name": "Level A",
      "components": [{"type": "LevelDefinition", "uniqueId": "7-001", "challenges": [
        {"id": 1, "type": "LandInArea", "landInArea": "Level A/LandInAreaPool"},
        {"id": 2, "type": "JumpThroughArea", "jumpThroughArea": "Level A/JumpThroughAreaRings"},
        {"id": 3, "type": "BumpHeadArea", "bumpHeadArea": "Level A/BumpHeadAreaRoof"},
        {"id": 4, "type": "LandInArea", "landInArea": "Level A/JumpThroughAreaRings"},
        {"id": 5, "type": "LandOnTarget"}]}],
      "children": [{"name": "LandInAreaPool"}, {"name": "JumpThroughAreaRings"}, {"name": "BumpHeadAreaRoof"}]}]})"),
                         "Levels0.json");
  auto loc = std::make_shared<Data::Location>(7, "Test", "", true, 0.0f);
  loc->locationObjectTemplates = {"Locations/Test/Levels0"};
  data->locations.Add(loc);
  engine::LogCapture log;
  Create();
  templates.Clear();

  ASSERT_EQ(loc->levels.size(), 1u);
  engine::GameObject* level = data->GetSubLocation(7, 0)->Find("Level A");
  ASSERT_NE(level, nullptr);
  const auto& challenges = loc->levels[0]->challenges;
  ASSERT_EQ(challenges.size(), 5u);
  // The challenge field is a position in the list, one less than the id in the template: row 3 is
  // challenge 4, which names a ring object as its landing area.
  struct Case {
    int challenge;
    const void* jumpThrough;
    const void* landIn;
    const void* bumpHead;
  };
  const void* pool = level->Find("LandInAreaPool");
  const void* rings = level->Find("JumpThroughAreaRings");
  const void* roof = level->Find("BumpHeadAreaRoof");
  const Case cases[] = {{0, nullptr, pool, nullptr},
                        {1, rings, nullptr, nullptr},
                        {2, nullptr, nullptr, roof},
                        {3, nullptr, nullptr, nullptr},
                        {4, nullptr, nullptr, nullptr}};
  // All three area pointers are checked for each challenge, so an area stored in the wrong field
  // fails as well as a missing one.
  for (const Case& c : cases) {
    const Data::Challenge& ch = *challenges[static_cast<size_t>(c.challenge)];
    SCOPED_TRACE(ch.id);
    EXPECT_EQ(static_cast<const void*>(ch.jumpThroughArea), c.jumpThrough);
    EXPECT_EQ(static_cast<const void*>(ch.landInArea), c.landIn);
    EXPECT_EQ(static_cast<const void*>(ch.bumpHeadArea), c.bumpHead);
  }
  EXPECT_TRUE(log.Contains("Data: level 'Data/Locations/TestLevels0/Level A' challenge 4 landInArea: object "
                           "'Data/Locations/TestLevels0/Level A/JumpThroughAreaRings' has no LandInArea component"));
  // Challenge 4 alone is reported. Challenge 5 names no area, which is no error, and its three
  // pointers stay null.
  EXPECT_EQ(log.Count("has no"), 1u);
}

// The level build stands on the level objects the scene hands over: a Data that wakes without
// them says so by name, and builds no level rather than levels without jumps.
TEST(LevelBuildWithoutLevelObjects, IsReportedByName) {
  engine::Scene scene;
  engine::GameObject* holder = scene.CreateObject("Data");
  // Keeps Data asleep until the location is filled; UseLevelObjects is left out on purpose.
  holder->SetActive(false);
  Data* data = holder->AddComponent<Data>();
  data->locationsFile.clear();
  auto loc = std::make_shared<Data::Location>(1, "One", "", true, 0.0f);
  engine::GameObject* sub = scene.CreateObject("Sub");
  loc->locationObjects.emplace_back(sub);
  scene.CreateObject("Level", sub)->AddComponent<LevelDefinition>()->uniqueId = "1-001";
  data->locations.Add(loc);
#ifdef NDEBUG
  // With NDEBUG defined assertions are compiled out, so the build has to report the problem in the
  // log and leave the level list empty.
  engine::LogCapture log;
  holder->SetActive(true);
  EXPECT_TRUE(log.Contains("Data: no level objects handed over (UseLevelObjects)"));
  EXPECT_TRUE(loc->levels.empty());
#else
  // With assertions active waking Data ends the process. EXPECT_DEATH runs that in a child
  // process, so the remaining tests still run.
  EXPECT_DEATH(holder->SetActive(true), "Data builds its levels without its level objects");
#endif
}

TEST(LevelDefinitionFieldsTest, RejectsUnknownValues) {
  engine::Scene scene;
  // A library of its own keeps the broken templates out of the global one.
  engine::Templates lib;
  lib.RegisterJson("Bad", nlohmann::json::parse(R"({"name": "Bad", "components":
      [{"type": "LevelDefinition", "levelType": "Sideways", "uniqueId": "1-001"}]})"),
                   "Bad.json");
  lib.RegisterJson("BadChallenge", nlohmann::json::parse(R"({"name": "Bad", "components":
      [{"type": "LevelDefinition", "challenges": [{"id": 1, "type": 12}]}]})"),
                   "BadChallenge.json");
  // Registering accepts both templates; the values are read when the object is made, so the error
  // is thrown there. Sideways is no level type, and 12 is no challenge type.
  EXPECT_THROW(lib.Instantiate(scene, "Bad"), engine::ContentError);
  EXPECT_THROW(lib.Instantiate(scene, "BadChallenge"), engine::ContentError);
}

}  // namespace
