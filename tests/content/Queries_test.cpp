/*
 * Checks the read-only questions asked of Data about locations, levels, jumps and stars, plus the
 * step to the next jump. One map is built in SetUp, and most tests set a selection on it and
 * compare what the queries derive from that. Because the order of the locations decides level
 * numbers and which level comes next, the expected values depend on the order in which SetUp adds
 * them. Several tests change challenges or unlock flags between checks, so their steps cannot be
 * reordered.
 */
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "engine/core/Log.h"

namespace {

using content_test::AsJump;
using content_test::AsMultiJump;
using content_test::ChallengeSpec;
using content_test::DataFixture;

// Map order: location 1 (3 levels), location 2 (2 levels), pirate world 100 (1 level),
// location 3 (1 level, hidden), multiplayer 1000 (1 level).
class QueriesTest : public DataFixture {
 protected:
  void SetUp() override {
    DataFixture::SetUp();
    auto& one = AddLocation(1, true, 2);
    one.iap_id = "iap.first";
    AddLevelObject(Sub(one, 0), "1-001", levelType::SingleJump, true, 3);
    // This completed challenge is the one star that exists at the start; the star counts in the
    // tests below build on it.
    AddLevelObject(Sub(one, 0), "1-002", levelType::SingleJump, false, 1, {{1, challengeType::LandOnTarget, true}});
    AddLevelObject(Sub(one, 1), "1-003");
    auto& two = AddLocation(2, false);
    // Zero jumps makes this the level for the empty-jump cases.
    AddLevelObject(Sub(two), "2-001", levelType::ContinuousJump, false, 0);
    AddLevelObject(Sub(two), "2-002");
    auto& pirate = AddLocation(100, true);
    pirate.isPirateWorld = true;
    AddLevelObject(Sub(pirate), "100a-1-001", levelType::PirateWorld, true);
    auto& hidden = AddLocation(3, false);
    hidden.showOnMap = false;
    AddLevelObject(Sub(hidden), "3-001");
    auto& race = AddLocation(1000, true);
    // Built with zero ordinary jumps; the two Multi children added below become its multi jumps
    // instead.
    auto* raceLevel = AddLevelObject(Sub(race), "1000-001", levelType::Multiplayer, true, 0);
    scene.CreateObject("Multi0", raceLevel);
    scene.CreateObject("Multi1", raceLevel);
    Create();
  }
  // Writes the selection without any check, so tests can set values that match nothing. The
  // selected sublocation is left as it was.
  void Select(int locationId, int levelIndex, int jumpIndex = 0) {
    data->selectedLocationId = locationId;
    data->selectedLevelIndex = levelIndex;
    data->selectedJumpIndex = jumpIndex;
  }
};

TEST_F(QueriesTest, InvalidSelectionReadsAsNone) {
  struct Case {
    int location;
    int level;
  };
  // Locations 0 and 42 do not exist, and index 3 is one past the last of location 1's three
  // levels.
  for (Case c : {Case{0, -1}, Case{0, 0}, Case{1, -1}, Case{1, 3}, Case{42, 0}}) {
    SCOPED_TRACE(testing::Message() << c.location << "/" << c.level);
    Select(c.location, c.level);
    EXPECT_EQ(data->GetCurrentLevel(), nullptr);
    EXPECT_EQ(data->GetCurrentJump(), nullptr);
    EXPECT_EQ(data->GetCurrentMultiJump(), nullptr);
    EXPECT_FALSE(data->CurrentJumpNotNull());
    EXPECT_FALSE(data->IsNextLevelUnlocked());
    EXPECT_FALSE(data->IsNextLevelNewlyUnlocked());
    // Without a level there are no jumps to step through, so the index must stay 0.
    data->NextJump();
    EXPECT_EQ(data->selectedJumpIndex, 0);
  }
  Select(0, -1);
  EXPECT_EQ(data->GetCurrentLocation(), nullptr);
  EXPECT_EQ(data->GetCurrentSubLocation(), nullptr);
}

TEST_F(QueriesTest, LocationLookups) {
  EXPECT_EQ(data->GetLocation(2), data->locations[1]);
  EXPECT_EQ(data->GetLocation(7), nullptr);
  EXPECT_EQ(data->GetLocation(std::string("iap.first")), data->locations[0]);
  EXPECT_EQ(data->GetLocation(std::string("iap.none")), nullptr);
  // Sublocations are addressed by location id and zero-based index. Location 1 has two, so 1 is
  // the last valid index, and 2 and -1 give null.
  EXPECT_EQ(data->GetSubLocation(1, 1), data->locations[0]->locationObjects[1].get());
  EXPECT_EQ(data->GetSubLocation(1, 2), nullptr);
  EXPECT_EQ(data->GetSubLocation(1, -1), nullptr);
  EXPECT_EQ(data->GetSubLocation(9, 0), nullptr);
  data->selectedLocationId = 1;
  data->selectedSublocationId = 1;
  EXPECT_EQ(data->GetCurrentSubLocation(), data->locations[0]->locationObjects[1].get());
  EXPECT_EQ(data->GetLockedLocationCount(), 1) << "location 2; the hidden one does not count";
}

TEST_F(QueriesTest, CurrentLevelAndNumber) {
  Select(2, 1);
  EXPECT_EQ(data->GetCurrentLevel()->uid, "2-002");
  // Numbers start at 1 and run across locations: three levels in location 1, plus the second one
  // here, gives 5.
  EXPECT_EQ(data->GetCurrentLevelNumber(), 5);
  Select(1, 0);
  EXPECT_EQ(data->GetCurrentLevelNumber(), 1);
  Select(77, 0);
  // The sum runs over the whole map, 3 + 2 + 1 + 1 + 1 = 8, with the hidden and multiplayer levels
  // included.
  EXPECT_EQ(data->GetCurrentLevelNumber(), 8) << "unknown location: the total level count";
}

TEST_F(QueriesTest, JumpsOfTheCurrentLevel) {
  Select(1, 0, 1);
  const auto& level = *data->GetCurrentLevel();
  EXPECT_EQ(data->GetCurrentJump(), level.jumps[1]);
  EXPECT_TRUE(data->CurrentJumpNotNull());
  data->NextJump();
  EXPECT_EQ(data->selectedJumpIndex, 2);
  data->NextJump();
  EXPECT_EQ(data->selectedJumpIndex, 0) << "wraps after the last of three jumps";
  // An index past the last jump reads as no jump; it is neither clamped nor wrapped.
  Select(1, 0, 5);
  EXPECT_EQ(data->GetCurrentJump(), nullptr);
  EXPECT_FALSE(data->CurrentJumpNotNull());

  Select(2, 0, 0);  // no jumps
  EXPECT_EQ(data->GetCurrentJump(), nullptr);
  data->NextJump();
  EXPECT_EQ(data->selectedJumpIndex, 0);
}

TEST_F(QueriesTest, MultiplayerLevelsUseMultiJumps) {
  Select(1000, 0, 1);
  // The two kinds of jump are kept apart: a multiplayer level answers only through its multi
  // jumps, and an ordinary level only through its jumps.
  EXPECT_EQ(data->GetCurrentJump(), nullptr);
  EXPECT_EQ(data->GetCurrentMultiJump(), data->GetCurrentLevel()->multiJumps[1]);
  EXPECT_TRUE(data->CurrentJumpNotNull());
  data->NextJump();
  // Index 1 is the last of two multi jumps, so the step goes back to 0.
  EXPECT_EQ(data->selectedJumpIndex, 0);
  Select(1, 0, 0);
  EXPECT_EQ(data->GetCurrentMultiJump(), nullptr);
}

TEST_F(QueriesTest, LevelLookups) {
  EXPECT_EQ(data->GetLevel("2-002"), data->locations[1]->levels[1].get());
  EXPECT_EQ(data->GetLevel("9-999"), nullptr);
  // The index counts from 0 inside the level's own location, so the pirate level gets 0 although
  // five levels come before it on the map.
  EXPECT_EQ(data->GetLevelIndex("1-003"), 2);
  EXPECT_EQ(data->GetLevelIndex("100a-1-001"), 0);
  engine::LogCapture log;
  // The uid has a letter O in place of a zero. The lookup is exact, so it returns -1 and logs the
  // uid, which helps to find a mistyped id.
  EXPECT_EQ(data->GetLevelIndex("100a-1-0O1"), -1);
  EXPECT_TRUE(log.Contains("no level has uid '100a-1-0O1'"));
  // The argument is a position in the location list, not a location id: 0 is location 1 and 4 is
  // the multiplayer location. Positions outside the list count 0.
  EXPECT_EQ(data->GetUnlockedLevelCount(0), 1);
  EXPECT_EQ(data->GetUnlockedLevelCount(4), 1);
  EXPECT_EQ(data->GetUnlockedLevelCount(5), 0);
  EXPECT_EQ(data->GetUnlockedLevelCount(-1), 0);
}

TEST_F(QueriesTest, LevelCompletion) {
  EXPECT_TRUE(data->IsLevelCompleted("1-001")) << "no challenges counts as completed";
  EXPECT_TRUE(data->IsLevelCompleted("1-002"));
  EXPECT_FALSE(data->IsLevelCompleted("nope"));
  auto* level = data->GetLevel("1-003");
  level->challenges.push_back(std::make_shared<Data::Challenge>(1, "", challengeType::Score, 10));
  level->challenges.push_back(std::make_shared<Data::Challenge>(2, "", challengeType::Bones, 10));
  // One of two goals met is not enough; the level counts as completed only when both are.
  level->challenges[0]->completed = true;
  EXPECT_FALSE(data->IsLevelCompleted("1-003"));
  level->challenges[1]->completed = true;
  EXPECT_TRUE(data->IsLevelCompleted("1-003"));
}

TEST_F(QueriesTest, NextLevelWithinAndAcrossLocations) {
  Select(1, 0);
  EXPECT_FALSE(data->IsNextLevelUnlocked());
  EXPECT_FALSE(data->IsNextLevelNewlyUnlocked()) << "level 1-001 has no land-on-target goal";
  Select(1, 1);
  // The two queries differ: this one reads the unlock flag of the next level, while the other
  // tells whether the goal just met would open a level that is still locked.
  EXPECT_FALSE(data->IsNextLevelUnlocked());
  EXPECT_TRUE(data->IsNextLevelNewlyUnlocked()) << "1-002's goal is met and 1-003 is locked";
  data->GetLevel("1-003")->unlocked = true;
  EXPECT_TRUE(data->IsNextLevelUnlocked());
  // Once the next level is really open it is no longer newly unlocked.
  EXPECT_FALSE(data->IsNextLevelNewlyUnlocked());

  Select(1, 2);  // last of location 1: the next is 2-001, behind location 1's star gate
  auto* last = data->GetLevel("1-003");
  last->challenges.push_back(std::make_shared<Data::Challenge>(7, "", challengeType::LandOnTarget, 0));
  last->challenges.back()->completed = true;  // 2 stars in all now
  // The star of 1-002 and the one just added make 2, which exactly meets a gate of 2, so the limit
  // is inclusive.
  data->locations[0]->starGateCount = 2;
  EXPECT_TRUE(data->IsNextLevelNewlyUnlocked()) << "2 stars open the gate and then the level";
  data->locations[0]->starGateCount = 3;
  EXPECT_FALSE(data->IsNextLevelNewlyUnlocked()) << "the gate stays shut, so does its first level";
  data->locations[1]->unlocked = true;
  EXPECT_TRUE(data->IsNextLevelNewlyUnlocked()) << "an open location needs no stars";
  data->GetLevel("2-001")->unlocked = true;
  EXPECT_TRUE(data->IsNextLevelUnlocked());
  Select(2, 1);  // followed by the pirate world
  // Unlocked on purpose, so that the false below comes from the kind of location and not from a
  // locked level. The hidden location is tested the same way.
  data->GetLevel("100a-1-001")->unlocked = true;
  EXPECT_FALSE(data->IsNextLevelUnlocked());
  Select(100, 0);  // followed by a hidden location
  data->GetLevel("3-001")->unlocked = true;
  EXPECT_FALSE(data->IsNextLevelUnlocked());
  Select(1000, 0);  // last of the list
  EXPECT_FALSE(data->IsNextLevelUnlocked());
}

TEST_F(QueriesTest, StarsCountOnlySingleAndContinuousLevels) {
  EXPECT_EQ(data->GetUnlockedStarsCount(), 1);
  auto add = [&](const std::string& uid) {
    auto c = std::make_shared<Data::Challenge>(9, "", challengeType::Score, 1);
    c->completed = true;
    data->GetLevel(uid)->challenges.push_back(c);
  };
  // Each call adds one completed goal, but the count only goes from 1 to 2, because the pirate and
  // multiplayer levels do not contribute stars.
  add("2-001");
  add("100a-1-001");
  add("1000-001");
  EXPECT_EQ(data->GetUnlockedStarsCount(), 2);
}

TEST_F(QueriesTest, NextStarRoadCount) {
  struct Case {
    int stars;
    int next;
  };
  // The answer is the first station strictly above the given stars, so 10 gives 20 and 61 gives
  // 85. From the last station on, the result stays at 985.
  for (Case c : {Case{0, 10}, Case{9, 10}, Case{10, 20}, Case{39, 40}, Case{40, 60}, Case{61, 85}, Case{960, 985},
                 Case{985, 985}, Case{5000, 985}}) {
    EXPECT_EQ(data->GetNextStarRoadStarCount(c.stars), c.next) << c.stars;
  }
  EXPECT_EQ(data->GetNextStarRoadStarCount(), 10) << "from the current stars (1)";
}

}  // namespace
