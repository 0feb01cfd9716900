/*
 * Checks two rules on small location layouts: ApplyLevelUnlockRule, which opens levels along a
 * chain of completed goals, and ApplyGateRule, which opens the next location once enough stars are
 * collected. A test builds a layout, edits completion or unlock flags directly on the data, then
 * runs a rule and looks at both the returned list and the flags left behind. Editing a flag has no
 * effect on other levels or locations until a rule runs again. The two rules are run separately
 * here: the gate rule sets a location's unlocked flag, and the level rule reads it.
 */
#include <gtest/gtest.h>

#include "DataFixture.h"

namespace {

using content_test::ChallengeSpec;
using content_test::DataFixture;

class UnlockRulesTest : public DataFixture {
 protected:
  // Location 1 (open, three levels), location 2 (locked, two levels), location 3 (locked).
  void Build(int gate1 = 2, int gate2 = 3) {
    // gate1 and gate2 are the star totals needed to leave locations 1 and 2. With the defaults, 2
    // stars open location 2 and 3 stars open location 3.
    auto& one = AddLocation(1, true, 1, gate1);
    for (int i = 1; i <= 3; ++i)
      AddLevelObject(Sub(one), "1-00" + std::to_string(i), levelType::SingleJump, false, 1,
                     {{1, challengeType::LandOnTarget}, {2, challengeType::Score}});
    auto& two = AddLocation(2, false, 1, gate2);
    for (int i = 1; i <= 2; ++i)
      AddLevelObject(Sub(two), "2-00" + std::to_string(i), levelType::SingleJump, false, 1,
                     {{1, challengeType::LandOnTarget}});
    AddLevelObject(Sub(AddLocation(3, false)), "3-001");
    // Comes after the whole layout has been added; the tests touch data only once this has run.
    Create();
  }
  // Sets the flag only. The tests rerun a rule afterwards to see what the completed goal opens.
  void Complete(const std::string& uid, int challengeId) { data->GetLevel(uid)->GetChallenge(challengeId)->completed = true; }
  std::vector<std::string> Uids(const std::vector<Data::Level*>& levels) {
    std::vector<std::string> out;
    for (auto* l : levels) out.push_back(l->uid);
    return out;
  }
};

TEST_F(UnlockRulesTest, FirstLevelOfAnOpenLocationAlwaysOpens) {
  Build();
  auto opened = data->ApplyLevelUnlockRule();
  EXPECT_EQ(Uids(opened), (std::vector<std::string>{"1-001"}));
  EXPECT_TRUE(data->GetLevel("1-001")->isNew);
  EXPECT_FALSE(data->GetLevel("1-002")->unlocked);
  EXPECT_TRUE(data->ApplyLevelUnlockRule().empty()) << "nothing new on the next refresh";
}

TEST_F(UnlockRulesTest, LandOnTargetOpensTheNextLevelOnly) {
  Build();
  data->ApplyLevelUnlockRule();
  Complete("1-001", 2);  // a score goal does not open anything
  EXPECT_TRUE(data->ApplyLevelUnlockRule().empty());
  Complete("1-001", 1);
  EXPECT_EQ(Uids(data->ApplyLevelUnlockRule()), (std::vector<std::string>{"1-002"}));
  EXPECT_FALSE(data->GetLevel("1-003")->unlocked);
}

TEST_F(UnlockRulesTest, ChainCarriesIntoTheNextLocationOnlyWhenItIsOpen) {
  Build();
  // All three goals are completed before the first run, so a single call has to walk the chain
  // 1-001, 1-002, 1-003 instead of opening one level per refresh.
  for (auto uid : {"1-001", "1-002", "1-003"}) Complete(uid, 1);
  data->ApplyLevelUnlockRule();
  EXPECT_TRUE(data->GetLevel("1-003")->unlocked);
  EXPECT_FALSE(data->GetLevel("2-001")->unlocked) << "location 2 is locked";
  // Opens the location by hand, without the gate rule, so only the level rule is under test.
  data->GetLocation(2)->unlocked = true;
  EXPECT_EQ(Uids(data->ApplyLevelUnlockRule()), (std::vector<std::string>{"2-001"}));
}

TEST_F(UnlockRulesTest, LockingALocationLocksItsLevels) {
  Build();
  data->ApplyLevelUnlockRule();
  data->GetLevel("1-002")->unlocked = true;  // stored progress
  data->GetLocation(1)->unlocked = false;
  EXPECT_TRUE(data->ApplyLevelUnlockRule().empty());
  EXPECT_FALSE(data->GetLevel("1-001")->unlocked);
  EXPECT_FALSE(data->GetLevel("1-002")->unlocked);
}

TEST_F(UnlockRulesTest, StoredUnlocksStayWithoutTheGoal) {
  Build();
  // 1-002 stays locked between the two, so a stored unlock does not depend on the level before it.
  data->GetLevel("1-003")->unlocked = true;
  auto opened = data->ApplyLevelUnlockRule();
  EXPECT_EQ(Uids(opened), (std::vector<std::string>{"1-001"}));
  EXPECT_TRUE(data->GetLevel("1-003")->unlocked);
  EXPECT_FALSE(data->GetLevel("1-003")->isNew) << "already unlocked: not new";
}

TEST_F(UnlockRulesTest, GatesUseARunningStarTotal) {
  Build(2, 3);
  // One completed challenge is one star: 1 of the 2 needed here, then 2 of 2 after the second
  // challenge, then 3 of 3 for location 2 after 2-001.
  Complete("1-001", 1);
  auto gates = data->ApplyGateRule();
  ASSERT_EQ(gates.size(), 3u);
  EXPECT_EQ(gates[0].runningStars, 1);
  EXPECT_EQ(gates[0].starGateCount, 2);
  EXPECT_FALSE(gates[0].opened);
  EXPECT_FALSE(data->GetLocation(2)->unlocked);

  Complete("1-001", 2);
  gates = data->ApplyGateRule();
  EXPECT_TRUE(gates[0].opened);
  EXPECT_EQ(gates[0].openedLocationId, 2);
  EXPECT_TRUE(data->GetLocation(2)->unlocked);
  EXPECT_EQ(gates[1].runningStars, 2) << "location 2's gate counts location 1's stars too";
  EXPECT_FALSE(gates[1].opened);

  Complete("2-001", 1);
  gates = data->ApplyGateRule();
  // opened reports only the call that did the opening; a gate passed on an earlier refresh gives
  // false although its location stays unlocked.
  EXPECT_FALSE(gates[0].opened) << "already open";
  EXPECT_TRUE(gates[1].opened);
  EXPECT_EQ(gates[1].runningStars, 3);
  EXPECT_FALSE(gates[2].opened) << "no location after the last";
}

TEST_F(UnlockRulesTest, ZeroStarGateOpensOnFirstRefresh) {
  // Zero collected stars already meet a gate of 0, while 100 is out of reach, so exactly one of
  // the two gates opens.
  Build(0, 100);
  auto gates = data->ApplyGateRule();
  EXPECT_TRUE(gates[0].opened);
  EXPECT_FALSE(gates[1].opened);
}

TEST_F(UnlockRulesTest, PirateStarsCountForLaterGatesButNotForTheStarRoad) {
  // Location 100 is added first and so takes gates[0], which makes gates[1] the gate of location
  // 1. Its single completed challenge brings the running total to 1, enough for location 1's gate
  // of 1, while GetUnlockedStarsCount leaves it out.
  auto& pirate = AddLocation(100, true, 1, 0);
  pirate.isPirateWorld = true;
  AddLevelObject(Sub(pirate), "100a-1-001", levelType::PirateWorld, true, 1, {{1, challengeType::Score, true}});
  AddLocation(1, true, 1, 1);
  AddLocation(2, false);
  Create();
  EXPECT_EQ(data->GetUnlockedStarsCount(), 0);
  auto gates = data->ApplyGateRule();
  EXPECT_EQ(gates[1].runningStars, 1);
  EXPECT_TRUE(gates[1].opened);
}

}  // namespace
