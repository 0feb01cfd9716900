/*
 * Checks the plain records that Data holds, the numbers and names of the enums, and the lifetime
 * of the Data instance. The record tests build characters, challenges, levels and locations
 * directly and need no scene. The lifecycle tests use the fixture, because the instance exists
 * only between Create() and the destruction of its object. Several checks pin rules other code can
 * lean on, such as first match on duplicate ids.
 */
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "engine/core/Log.h"

namespace {

using content_test::DataFixture;

TEST(DataRecordsTest, CharacterConstructorSetsAllPartsFromOneFlag) {
  // The single true sets head, body and legs together, while the just-unlocked flags stay false,
  // so a character owned from the start is not announced as new.
  Data::Character owned(3, "knight", "iap.knight", true, 0.5f, 1, true, false);
  EXPECT_TRUE(owned.headUnlocked && owned.bodyUnlocked && owned.legsUnlocked);
  EXPECT_FALSE(owned.headJustUnlocked || owned.bodyJustUnlocked || owned.legsJustUnlocked);
  EXPECT_EQ(owned.price, "N/A");
  EXPECT_TRUE(owned.starRoad);
  EXPECT_EQ(owned.type, 1);
  Data::Character locked(4, "diver", "iap.diver", false, 0, 0, false, true);
  for (int part : {Data::kHead, Data::kBody, Data::kLegs}) EXPECT_FALSE(locked.PartUnlocked(part));
  // Part numbers outside the three known ones read as locked, even for a character that is fully
  // owned.
  EXPECT_FALSE(owned.PartUnlocked(3));
  EXPECT_FALSE(owned.PartUnlocked(-1));
}

TEST(DataRecordsTest, ChallengeCopyDropsJustCompletedOnly) {
  Data::Challenge c(4, "land in the pool", challengeType::LandInArea, 2.5f);
  EXPECT_FALSE(c.completed);
  c.level_id = "authored";
  c.completed = true;
  c.justCompleted = true;
  c.targetString = "Pool";
  // The pointer is only compared, never followed, so any non-null address will do.
  c.landInArea = reinterpret_cast<LandInArea*>(&c);
  Data::Challenge copy(c);
  // This flag marks a fresh event on one object, so a copy starts without it while the lasting
  // completed flag is carried over.
  EXPECT_FALSE(copy.justCompleted);
  EXPECT_EQ(copy.id, 4);
  EXPECT_EQ(copy.description, "land in the pool");
  EXPECT_EQ(copy.type, challengeType::LandInArea);
  EXPECT_FLOAT_EQ(copy.targetValue, 2.5f);
  EXPECT_EQ(copy.level_id, "authored");
  EXPECT_TRUE(copy.completed);
  EXPECT_EQ(copy.targetString, "Pool");
  // The copy points at the same area; the area itself is not duplicated.
  EXPECT_EQ(copy.landInArea, c.landInArea);
}

TEST(DataRecordsTest, LevelChallengesFirstMatchAndCounts) {
  Data::Level level("1-001", "Level 1", true, levelType::SingleJump, 1, 0, 0, cameraStyle::Low, false);
  EXPECT_EQ(level.GetChallenge(1), nullptr);
  EXPECT_EQ(level.GetCompletedChallengesCount(), 0);
  // Runs over the challenge type numbers 0 to 8, where 8 is LimitedJumps. A type the level has no
  // challenge for reads as not completed.
  for (int t = 0; t <= 8; ++t) EXPECT_FALSE(level.IsChallengeCompleted(static_cast<challengeType>(t)));

  auto first = std::make_shared<Data::Challenge>(1, "a", challengeType::Score, 100);
  // Shares id 1 with the first challenge. Both are kept, but lookup by id only reaches the one
  // added first.
  auto twin = std::make_shared<Data::Challenge>(1, "b", challengeType::LandOnTarget, 0);
  level.AddChallenge(first);
  level.AddChallenge(twin);
  // AddChallenge writes the level's uid into the challenge.
  EXPECT_EQ(first->level_id, "1-001");
  EXPECT_EQ(level.GetChallenge(1), first.get());
  // The level shares this object, so a change made after adding is seen by the counts below.
  twin->completed = true;
  EXPECT_EQ(level.GetCompletedChallengesCount(), 1);
  EXPECT_TRUE(level.IsChallengeCompleted(challengeType::LandOnTarget));
  EXPECT_FALSE(level.IsChallengeCompleted(challengeType::Score));
  EXPECT_EQ(level.cameraStyle, cameraStyle::Low);
  EXPECT_FALSE(level.isNew);
  EXPECT_EQ(level.highscore + level.highbones + level.highfrontflips + level.highbackflips, 0);
}

TEST(DataRecordsTest, LocationAddLevelOverwritesOwnerAndLooksUpFirst) {
  Data::Location loc(3, "Canyon", "iap.canyon", false, 0);
  EXPECT_EQ(loc.price, "N/A");
  EXPECT_EQ(loc.GetLevel("3-001"), nullptr);
  // The owner ids 99 and 98 are deliberately wrong; AddLevel must replace both with the location's
  // own id 3.
  auto a = std::make_shared<Data::Level>("3-001", "A", false, levelType::SingleJump, 99, 0, 0, cameraStyle::Default, false);
  auto b = std::make_shared<Data::Level>("3-001", "B", false, levelType::SingleJump, 98, 0, 1, cameraStyle::Default, false);
  loc.AddLevel(a);
  loc.AddLevel(b);
  EXPECT_EQ(a->location_id, 3);
  EXPECT_EQ(b->location_id, 3);
  EXPECT_EQ(loc.GetLevel("3-001"), a.get());
  EXPECT_EQ(loc.GetLevel("3-00"), nullptr) << "ids compare exactly";
}

TEST(DataRecordsTest, StarRoadConstructors) {
  Data::StarRoadReward kinds(1, 10, starRoadReward::Coins, starRoadReward::Bones, starRoadReward::Energy,
                             starRoadReward::Coins);
  // The short constructor takes only the kinds, so the four character ids stay 0, meaning no
  // character.
  EXPECT_EQ(kinds.rewardIdA + kinds.rewardIdB + kinds.rewardIdC + kinds.rewardIdD, 0);
  EXPECT_FALSE(kinds.collected);
  // The long form takes kind and id in pairs, one pair for each of the variants A to D.
  Data::StarRoadReward parts(2, 20, starRoadReward::Head, 48, starRoadReward::Body, 50, starRoadReward::Legs, 63,
                             starRoadReward::FullCharacter, 60);
  EXPECT_EQ(parts.rewardIdB, 50);
  EXPECT_EQ(parts.rewardD, starRoadReward::FullCharacter);
  EXPECT_EQ(parts.rewardIdD, 60);
}

TEST(DataEnumsTest, NumbersAndNames) {
  // The numeric values are pinned, so inserting or reordering enum members fails here.
  EXPECT_EQ(static_cast<int>(gameState::MoreInfo), 10);
  EXPECT_EQ(static_cast<int>(levelType::Multiplayer), 3);
  EXPECT_EQ(static_cast<int>(challengeType::LimitedJumps), 8);
  EXPECT_EQ(static_cast<int>(adType::None), 4);
  EXPECT_EQ(static_cast<int>(cameraStyle::Low), 1);
  EXPECT_EQ(static_cast<int>(prizeType::Emote), 5);
  EXPECT_EQ(static_cast<int>(starRoadReward::Bones), 6);
  EXPECT_EQ(static_cast<int>(pitchVariance::Strong), 3);
  EXPECT_EQ(ToString(challengeType::BumpHeadArea), "BumpHeadArea");
  // A number without a name gives "?" instead of failing.
  EXPECT_EQ(ToString(static_cast<levelType>(7)), "?");
  EXPECT_EQ(LevelTypeFromString("ContinuousJump"), levelType::ContinuousJump);
  // Parsing respects case and returns an empty optional for unknown text, so callers have to check
  // the result.
  EXPECT_FALSE(LevelTypeFromString("continuousjump").has_value());
}

class DataLifecycleTest : public DataFixture {};

TEST_F(DataLifecycleTest, InstanceFromCreationUntilDestroyed) {
  EXPECT_EQ(Data::Instance(), nullptr);
  // Capture has to start before Create(), since the message is logged during creation.
  engine::LogCapture log;
  Create();
  EXPECT_EQ(Data::Instance(), data);
  EXPECT_TRUE(log.Contains("Data.Awake()"));
  EXPECT_FALSE(data->IsLoaded());
  EXPECT_EQ(data->characters.size(), 76u);
  EXPECT_EQ(data->starRoadRewards.size(), 41u);
  EXPECT_EQ(data->pirateLevelIds.size(), 6u);
  EXPECT_EQ(data->selectedLocationId, 0);
  EXPECT_EQ(data->selectedLevelIndex, -1);
  EXPECT_EQ(data->currentLocation3DObject_locationId, -1);
  // Destroying the owning object clears the instance, so no dangling pointer is left for the next
  // test.
  scene.Destroy(dataObject);
  EXPECT_EQ(Data::Instance(), nullptr);
}

TEST_F(DataLifecycleTest, MissingStoryLevelsAreReportedAtCreation) {
  engine::LogCapture log;
  Create();
  // The test adds no levels, so the story uids cannot be found. The stories have 30 entries, but
  // two uids occur twice, which leaves 28 distinct ones.
  EXPECT_TRUE(log.Contains("28 problems with the pirate stories"));
  EXPECT_TRUE(log.Contains("no level has uid '100a-2-004'"));
}

}  // namespace
