/*
 * Checks four rules of the level screens by calling them directly, with no scene or fixture: where
 * stars sit, how target numbers print, which text a challenge row shows, and what a play costs in
 * energy. StarPoseOf, FormatTargetValue and ChallengeTextOf are judged by what they return.
 * SpendPlayEnergy also changes the PlayEnergy passed to it, so that test reads the struct back
 * after the call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "screens/LevelRules.h"

namespace {

TEST(LevelRules, StarsFormAnArcUnderTheButton) {
  // Degrees from straight down, positive to the right: (0, -60) gives atan2(0, 60) = 0, so three
  // stars run from -25 to 25, left to right.
  auto angle = [](const StarPose& p) { return std::atan2(p.position.x, -p.position.y) * 180.0 / M_PI; };
  EXPECT_NEAR(angle(StarPoseOf(0, 3, 0)), -25.0, 1e-3);
  EXPECT_NEAR(angle(StarPoseOf(1, 3, 0)), 0.0, 1e-3);
  EXPECT_NEAR(angle(StarPoseOf(2, 3, 0)), 25.0, 1e-3);
  StarPose one = StarPoseOf(0, 1, 1);
  EXPECT_NEAR(one.position.x, 0.0f, 1e-4);
  EXPECT_NEAR(one.position.y, -60.0f, 1e-4);
  EXPECT_TRUE(one.full);
  EXPECT_FLOAT_EQ(one.scale, 1.0f);
  // A star is full while its index is below the third argument: index 0 with 1 is full, index 2
  // with 2 is open and drawn at 0.8.
  StarPose open = StarPoseOf(2, 3, 2);
  EXPECT_FALSE(open.full);
  EXPECT_FLOAT_EQ(open.scale, 0.8f);
}

TEST(LevelRules, TargetValueText) {
  // 0.1f must not show its float error, and 123456 must print whole, without an exponent.
  const std::pair<float, const char*> cases[] = {{1500, "1500"}, {2.5f, "2.5"}, {1, "1"}, {0, "0"}, {0.1f, "0.1"},
                                                 {123456, "123456"}};
  for (auto [v, s] : cases) EXPECT_EQ(FormatTargetValue(v), s) << v;
}

TEST(LevelRules, ChallengeRowTerms) {
  struct Case {
    challengeType type;
    float value;
    const char* target;
    const char* term;
    std::optional<std::string> param;
  };
  const Case cases[] = {
      {challengeType::Score, 1500, "", "challenge_score", "1500"},
      {challengeType::Bones, 10, "", "challenge_bones", "10"},
      {challengeType::JumpThroughArea, 0, "Hoop", "challenge_jumpThrough", "[hoop]"},
      {challengeType::LandInArea, 0, "POOL", "challenge_landIn", "[pool]"},
      {challengeType::FrontFlips, 1, "", "challenge_frontflip", "1"},
      {challengeType::FrontFlips, 2, "", "challenge_frontflips", "2"},
      {challengeType::BackFlips, 1, "", "challenge_backflip", "1"},
      {challengeType::BackFlips, 3, "", "challenge_backflips", "3"},
      {challengeType::BumpHeadArea, 0, "Bell", "challenge_bumpHead", "[bell]"},
      {challengeType::LandOnTarget, 0, "", "challenge_target", std::nullopt},
      {challengeType::LimitedJumps, 4, "", "challenge_limitedJumps", "4"},
  };
  // The brackets show what went through the translator: "Hoop" giving "[hoop]" means the target
  // was lower-cased first and then translated, while plain numbers skip it.
  auto translate = [](const std::string& t) { return "[" + t + "]"; };
  for (const auto& c : cases) {
    Data::Challenge ch(1, "", c.type, c.value);
    ch.targetString = c.target;
    ChallengeText t = ChallengeTextOf(ch, translate);
    EXPECT_EQ(t.term, c.term);
    EXPECT_EQ(t.value, c.param) << c.term;
  }
}

TEST(LevelRules, PlayEnergy) {
  DateTime before;
  before.ticks = 1000;
  DateTime now;
  now.ticks = 5000;
  struct Case {
    int energy;
    bool unlimited, use;
    bool played;
    int after;
    bool clockMoved;
  };
  const Case cases[] = {
      {0, false, true, false, 0, false},   // refused: nothing spent
      {0, false, false, true, 0, false},   // energy not in use: plays, stays at 0
      {0, true, true, true, 0, false},     // unlimited
      {25, false, true, true, 24, true},   // full energy starts the refill clock
      {10, false, true, true, 9, false},   // less does not move it
      {5, false, false, true, 4, false},   // taken even when energy is not in use
      {30, false, true, true, 29, false},  // above the cap: no clock
  };
  for (const auto& c : cases) {
    PlayEnergy e{c.energy, before, c.unlimited, c.use};
    EXPECT_EQ(SpendPlayEnergy(e, now), c.played) << c.energy;
    EXPECT_EQ(e.energy, c.after) << c.energy;
    // energyTime starts at 1000 ticks and now is 5000, so equality means the refill clock was
    // restarted.
    EXPECT_EQ(e.energyTime == now, c.clockMoved) << c.energy;
  }
}

}  // namespace
