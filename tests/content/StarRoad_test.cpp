/*
 * Checks the built-in star road table and the pirate story lists. Data fills both during Create(),
 * so the tests only read them. Each station has a star count and four reward variants, A to D;
 * variant B is compared row by row, and C and D are then checked against B. Variant A follows a
 * cycle of its own, so its rewards shift against B along the road.
 */
#include <gtest/gtest.h>

#include <set>

#include "DataFixture.h"

namespace {

using content_test::DataFixture;
using K = starRoadReward;

class StarRoadTest : public DataFixture {
 protected:
  void SetUp() override {
    DataFixture::SetUp();
    Create();
  }
  // Station ids start at 1 and the vector at 0, so station 1 is element 0. Using at() makes an id
  // outside the road throw instead of reading past the end.
  const Data::StarRoadReward& Station(int id) { return *data->starRoadRewards.at(static_cast<size_t>(id - 1)); }
};

TEST_F(StarRoadTest, FortyOneStationsWithRisingStarCounts) {
  ASSERT_EQ(data->starRoadRewards.size(), 41u);
  EXPECT_EQ(Station(1).starCount, 10);
  EXPECT_EQ(Station(2).starCount, 20);
  EXPECT_EQ(Station(3).starCount, 40);
  EXPECT_EQ(Station(4).starCount, 60);
  EXPECT_EQ(Station(41).starCount, 985);
  for (int n = 1; n <= 41; ++n) {
    EXPECT_EQ(Station(n).id, n);
    EXPECT_FALSE(Station(n).collected);
    if (n > 1) {
      EXPECT_GT(Station(n).starCount, Station(n - 1).starCount);
    }
    if (n >= 4) {
      // From station 4 on the step is a constant 25: station 5 needs 85 stars and station 41 needs
      // 60 + 25 * 37 = 985.
      EXPECT_EQ(Station(n).starCount, 60 + 25 * (n - 4));
    }
  }
}

TEST_F(StarRoadTest, VariantBMatchesTheRoadShown) {
  struct Row {
    K kind;
    int id;
  };
  // Each row is a cycle of six: coins, head, full character, body, bones, legs. The parts in a row
  // belong to one character and the full character is another. The last row has five entries
  // because it leaves out bones, which ends the road at 41.
  const Row b[41] = {
      {K::Coins, 0}, {K::Head, 48}, {K::FullCharacter, 60}, {K::Body, 48}, {K::Bones, 0}, {K::Legs, 48},
      {K::Coins, 0}, {K::Head, 50}, {K::FullCharacter, 62}, {K::Body, 50}, {K::Bones, 0}, {K::Legs, 50},
      {K::Coins, 0}, {K::Head, 63}, {K::FullCharacter, 64}, {K::Body, 63}, {K::Bones, 0}, {K::Legs, 63},
      {K::Coins, 0}, {K::Head, 65}, {K::FullCharacter, 66}, {K::Body, 65}, {K::Bones, 0}, {K::Legs, 65},
      {K::Coins, 0}, {K::Head, 67}, {K::FullCharacter, 68}, {K::Body, 67}, {K::Bones, 0}, {K::Legs, 67},
      {K::Coins, 0}, {K::Head, 69}, {K::FullCharacter, 70}, {K::Body, 69}, {K::Bones, 0}, {K::Legs, 69},
      {K::Coins, 0}, {K::Head, 71}, {K::FullCharacter, 72}, {K::Body, 71}, {K::Legs, 71}};
  for (int n = 1; n <= 41; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(Station(n).rewardB, b[n - 1].kind);
    EXPECT_EQ(Station(n).rewardIdB, b[n - 1].id);
    EXPECT_NE(Station(n).rewardIdB, 73) << "character 73 is never granted by the road";
  }
}

TEST_F(StarRoadTest, VariantsCAndDReplaceBones) {
  for (int n = 1; n <= 41; ++n) {
    SCOPED_TRACE(n);
    const auto& s = Station(n);
    // Station 5 shows the rule: B gives bones, C gives energy there and D gives coins. Elsewhere
    // the three variants agree.
    EXPECT_EQ(s.rewardC, s.rewardB == K::Bones ? K::Energy : s.rewardB);
    EXPECT_EQ(s.rewardD, s.rewardB == K::Bones ? K::Coins : s.rewardB);
    EXPECT_EQ(s.rewardIdC, s.rewardIdB);
    EXPECT_EQ(s.rewardIdD, s.rewardIdB);
  }
}

TEST_F(StarRoadTest, VariantAIsASevenStationCycle) {
  EXPECT_EQ(Station(7).rewardA, K::Energy);
  EXPECT_EQ(Station(8).rewardA, K::Coins);
  EXPECT_EQ(Station(9).rewardA, K::Head);
  EXPECT_EQ(Station(9).rewardIdA, 50);
  EXPECT_EQ(Station(10).rewardA, K::FullCharacter);
  EXPECT_EQ(Station(10).rewardIdA, 62);
  // 41 is 5 * 7 + 6, so the road ends on the sixth place of the cycle, which is legs; energy is
  // the seventh, as at station 7.
  EXPECT_EQ(Station(41).rewardA, K::Legs);
  EXPECT_EQ(Station(41).rewardIdA, 69);
  for (int n = 1; n <= 41; ++n) {
    const auto& s = Station(n);
    bool part = s.rewardA == K::Head || s.rewardA == K::Body || s.rewardA == K::Legs || s.rewardA == K::FullCharacter;
    // An id is set exactly when the reward is a character or a part of one; coins, bones and
    // energy carry 0.
    EXPECT_EQ(s.rewardIdA != 0, part) << n;
  }
}

TEST_F(StarRoadTest, SomeStationsCarryNoCharacterInAnyVariant) {
  for (int n = 1; n <= 41; ++n) {
    const auto& s = Station(n);
    bool none = s.rewardIdA == 0 && s.rewardIdB == 0 && s.rewardIdC == 0 && s.rewardIdD == 0;
    // These are the stations where the seven-step cycle of A and the six-step cycle of B both fall
    // on a reward without a character. At station 35, for example, A is at its seventh place and B
    // at bones.
    bool listed = n == 1 || n == 5 || n == 7 || n == 19 || n == 29 || n == 35;
    EXPECT_EQ(none, listed) << n;
  }
}

TEST_F(StarRoadTest, PirateStoriesAreSixRunsOfFive) {
  const std::vector<std::vector<std::string>> expected = {
      {"100a-2-004", "100a-2-014", "100a-1-010", "100a-1-001", "100a-2-015"},
      {"100a-1-006", "100a-2-019", "100a-1-017", "100a-1-005", "100a-1-002"},
      {"100a-1-019", "100a-2-008", "100a-2-006", "100a-1-008", "100a-1-007"},
      {"100a-2-013", "100a-1-015", "100a-2-018", "100a-2-020", "100a-1-016"},
      {"100a-1-018", "100a-1-004", "100a-1-013", "100a-1-015", "100a-2-003"},
      {"100a-2-016", "100a-2-020", "100a-2-012", "100a-1-003", "100a-2-017"}};
  // The comparison covers the order of the stories and of the levels within each one, not just
  // their content.
  EXPECT_EQ(data->pirateLevelIds, expected);
  std::set<std::string> distinct;
  for (const auto& story : data->pirateLevelIds) distinct.insert(story.begin(), story.end());
  // Six runs of five make 30 entries; "100a-1-015" and "100a-2-020" each appear in two stories, so
  // 28 are distinct.
  EXPECT_EQ(distinct.size(), 28u);
}

}  // namespace
