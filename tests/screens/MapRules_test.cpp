/*
 * Checks two sets of plain functions by tables of inputs and expected results, with no scene or
 * running game. GatePoseAt turns a time into the full pose of a lock and its door, so it can be
 * sampled at single moments in any order. The maprules functions pick the star road button,
 * countdown texts and gate gift characters from values passed in, so progress and remaining time
 * are arguments here.
 */
#include <gtest/gtest.h>

#include "screens/UIGateTimeline.h"
#include "screens/UIMainMenuRules.h"

namespace {

using maprules::Station;

TEST(GateTimeline, LockShakesSwellsAndVanishesThenTheDoorSlides) {
  using namespace gatetime;
  // The door slides from 100 down to kDoorOpenX, which is the smaller number. The "between" checks
  // and the half-way check below depend on that direction.
  const float lock = 0.8f, from = 100.0f;
  struct Case {
    float t;
    bool shaking, lockShown, finished;
    float scale;  ///< negative: between rest and 1.5
    float doorX;  ///< NaN-free: negative sentinel -1 means "between"
  };
  const Case cases[] = {
      {0.0f, false, true, false, lock, from},
      {0.4f, false, true, false, lock, from},   // nothing yet
      {0.6f, true, true, false, lock, from},    // shaking
      {1.4f, false, true, false, lock, from},   // shake over, lock at rest
      {1.75f, false, true, false, -1, from},    // swelling
      {2.0f, false, false, false, lock, from},  // gone, the door starts
      {2.5f, false, false, false, lock, -1},    // sliding
      {3.0f, false, false, true, lock, kDoorOpenX},
      {9.0f, false, false, true, lock, kDoorOpenX},
  };
  for (const auto& c : cases) {
    const GatePose p = GatePoseAt(c.t, lock, from);
    EXPECT_EQ(p.lockAngle != 0.0f, c.shaking) << c.t;
    EXPECT_LE(std::abs(p.lockAngle), kShakeDegrees) << c.t;
    EXPECT_EQ(p.lockShown, c.lockShown) << c.t;
    EXPECT_EQ(p.finished, c.finished) << c.t;
    // A swelling lock is only bounded, strictly between its rest scale 0.8 and kGrowScale, so the
    // easing curve may change without breaking this row. By 2.0 the lock is hidden and its scale
    // must read 0.8 again.
    if (c.scale < 0) {
      EXPECT_GT(p.lockScale, lock) << c.t;
      EXPECT_LT(p.lockScale, kGrowScale) << c.t;
    } else {
      EXPECT_FLOAT_EQ(p.lockScale, c.scale) << c.t;
    }
    if (c.doorX == -1) {
      EXPECT_LT(p.doorX, from) << c.t;
      EXPECT_GT(p.doorX, kDoorOpenX) << c.t;
    } else {
      EXPECT_FLOAT_EQ(p.doorX, c.doorX) << c.t;
    }
  }
  // The slide eases in: at half time the door has gone less than half the way.
  const float half = GatePoseAt(2.5f, lock, from).doorX;
  // Both sides are negative because the door moves left, so "greater" means a shorter distance
  // travelled.
  EXPECT_GT(half - from, (kDoorOpenX - from) / 2);
}

TEST(MapRules, StarRoadButtonByTheFirstOpenStation) {
  // Station values are the stars needed, whether it was collected, and its reward. With 35 stars
  // the stations at 20 and 30 are both reached, yet the button offers Head from 20, the first
  // uncollected one. With no uncollected station left, or no stations, the result falls back to
  // Coins without a claim.
  const std::vector<Station> road = {
      {10, true, starRoadReward::Coins}, {20, false, starRoadReward::Head}, {30, false, starRoadReward::Energy}};
  struct Case {
    int stars;
    std::vector<Station> stations;
    bool claim;
    starRoadReward icon;
  };
  const Case cases[] = {
      {15, road, false, starRoadReward::Head},   // first station collected, the next is ahead
      {25, road, true, starRoadReward::Head},    // reached, not claimed
      {35, road, true, starRoadReward::Head},    // claims go in order
      {0, {{10, false, starRoadReward::Bones}}, false, starRoadReward::Bones},
      {50, {{10, true, starRoadReward::Legs}, {20, true, starRoadReward::Body}}, false, starRoadReward::Coins},
      {0, {}, false, starRoadReward::Coins},
  };
  for (const auto& c : cases) {
    const auto b = maprules::StarRoadButtonFor(c.stars, c.stations);
    EXPECT_EQ(b.claim, c.claim) << c.stars;
    EXPECT_EQ(b.icon, c.icon) << c.stars;
  }
}

TEST(MapRules, Countdowns) {
  struct Case {
    long long seconds;
    const char* text;
  };
  // Hours do not wrap at a day: 90061 = 25 * 3600 + 60 + 1 gives "25:01:01". Negative time reads
  // as zero.
  const Case cases[] = {{0, "00:00:00"}, {-5, "00:00:00"}, {59, "00:00:59"}, {3661, "01:01:01"},
                        {86399, "23:59:59"}, {90061, "25:01:01"}};
  for (const auto& c : cases) EXPECT_EQ(maprules::CountdownText(c.seconds), c.text) << c.seconds;

  // 172799.5 seconds are cut to 172799, which is 47:59:59. Visibility is decided on the uncut
  // value, which is why 0.4 seconds is still shown although its whole seconds are 0.
  const auto on = maprules::StarterPackTimer(true, false, 2 * 86400 - 0.5);  // shown in whole seconds left
  EXPECT_TRUE(on.shown);
  EXPECT_EQ(on.hours, "47");
  EXPECT_EQ(on.minutes, "59");
  EXPECT_EQ(on.seconds, "59");
  EXPECT_EQ(maprules::StarterPackTimer(true, false, 65).minutes, "01");
  EXPECT_FALSE(maprules::StarterPackTimer(true, true, 100).shown);   // bought
  EXPECT_FALSE(maprules::StarterPackTimer(false, false, 100).shown);  // not offered
  EXPECT_FALSE(maprules::StarterPackTimer(true, false, 0).shown);     // time is up
  EXPECT_TRUE(maprules::StarterPackTimer(true, false, 0.4).shown);    // the last second still counts
}

TEST(MapRules, GateGiftCharactersByHowFarTheMapIsOpen) {
  struct Case {
    bool u3, u4, u5, u6;
    int c1, c2;
  };
  // The flags count as an unbroken run starting at u3. In the last row u3 is false, so the later
  // flags have no effect and the pair is the same as with nothing open.
  const Case cases[] = {{false, false, false, false, 10, 13}, {true, false, false, false, 3, 53},
                        {true, true, false, false, 15, 65},    {true, true, true, false, 6, 62},
                        {true, true, true, true, 49, 14},      {false, true, true, true, 10, 13}};
  for (const auto& c : cases) {
    const auto p = maprules::GateGiftCharacters(c.u3, c.u4, c.u5, c.u6);
    EXPECT_EQ(p.character1, c.c1);
    EXPECT_EQ(p.character2, c.c2);
  }
}

}  // namespace
