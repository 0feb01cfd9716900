// The star road's rules over the shipped table of stations: which station may be claimed, where
// the track glides, the fill and marker at a star total, and what a claim gives.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "screens/StarRoadRules.h"

namespace {

using starroad::StationState;
using St = StationState;

// The shipped star counts: 10, 20, 40, then 25 more per station up to 985.
std::vector<starroad::Station> Road(int collectedUpTo = 0) {
  // Station n sits at index n - 1, so the claimable and focus values in the tests below are one
  // less than the station number.
  std::vector<starroad::Station> road;
  for (int n = 1; n <= 41; ++n) {
    // Station 4 stands at 60 + 25 * 0 = 60 stars and station 41 at 60 + 25 * 37 = 985.
    const int stars = n == 1 ? 10 : n == 2 ? 20 : n == 3 ? 40 : 60 + 25 * (n - 4);
    // With collectedUpTo 0 no n passes the comparison, so the default road is wholly unclaimed.
    road.push_back({stars, n <= collectedUpTo});
  }
  return road;
}

struct StatesCase {
  const char* name;
  int stars;
  int collectedUpTo;  ///< stations 1..this are claimed
  std::vector<St> firstFour;
  // Zero-based index of the station to claim, -1 when there is none.
  int claimable;
  // Zero-based index the track glides to. It is 0 rather than -1 when nothing is reached, so it
  // can be used as an index.
  int focus;
};

TEST(StarRoadRules, StationStatesClaimOneAtATimeFromTheBottom) {
  const StatesCase cases[] = {
      {"no stars: nothing reached, track at the bottom", 0, 0, {St::Ahead, St::Ahead, St::Ahead, St::Ahead}, -1, 0},
      {"ten stars: the first station", 10, 0, {St::Claimable, St::Ahead, St::Ahead, St::Ahead}, 0, 0},
      {"twenty stars, none claimed: the second waits", 20, 0, {St::Claimable, St::Reached, St::Ahead, St::Ahead}, 0, 0},
      {"first claimed: the second is next", 20, 1, {St::Collected, St::Claimable, St::Ahead, St::Ahead}, 1, 1},
      {"all reached claimed: focus on the last claimed", 45, 3, {St::Collected, St::Collected, St::Collected, St::Ahead}, -1,
       2},
      // A station claimed earlier and then out of reach again (stars lost with a reset) stays ahead.
      {"claimed but out of reach", 5, 1, {St::Ahead, St::Ahead, St::Ahead, St::Ahead}, -1, 0},
  };
  for (const auto& c : cases) {
    const auto road = Road(c.collectedUpTo);
    const auto states = starroad::StationStates(c.stars, road);
    ASSERT_EQ(states.size(), road.size()) << c.name;
    // Four states are enough here: the highest total in the cases is 45, which reaches station 3
    // at 40 stars but not station 4 at 60.
    EXPECT_EQ(std::vector<St>(states.begin(), states.begin() + 4), c.firstFour) << c.name;
    EXPECT_EQ(starroad::ClaimableStation(c.stars, road), c.claimable) << c.name;
    EXPECT_EQ(starroad::FocusStation(c.stars, road), c.focus) << c.name;
    // Counts over the whole road, not just the first four stations, so a second claimable station
    // further up would fail too.
    int claimables = 0;
    for (St s : states) claimables += s == St::Claimable ? 1 : 0;
    EXPECT_LE(claimables, 1) << c.name;
  }
}

struct ProgressCase {
  const char* name;
  int stars;
  int start, end, reached;
  float x, fill;
};

TEST(StarRoadRules, FillAndMarkerFollowTheStarTotal) {
  const ProgressCase cases[] = {
      {"no stars", 0, 0, 10, 0, 0.0f, 0.0f},
      {"halfway to the first", 5, 0, 10, 0, 0.06f + 0.88f * 0.5f, 0.01f * (0.06f + 0.88f * 0.5f)},
      {"on the first station", 10, 10, 20, 1, 0.0f, 0.01f},
      {"25 stars: a quarter from 20 to 40, eased", 25, 20, 40, 2, 0.28f, 0.0228f},
      {"one below the last", 984, 960, 985, 40, 0.06f + 0.88f * 24.0f / 25.0f, 0.40f + 0.01f * (0.06f + 0.88f * 0.96f)},
      // Past the last station no interval matches: x runs on, the fill stops at 0.41.
      {"the last station", 985, 0, 10, 40, 98.5f, 0.41f},
      {"far beyond", 2000, 0, 10, 40, 200.0f, 0.41f},
  };
  for (const auto& c : cases) {
    const starroad::Progress p = starroad::ProgressAt(c.stars, Road());
    EXPECT_EQ(p.intervalStart, c.start) << c.name;
    EXPECT_EQ(p.intervalEnd, c.end) << c.name;
    EXPECT_EQ(p.reached, c.reached) << c.name;
    EXPECT_NEAR(p.x, c.x, 1e-4f) << c.name;
    EXPECT_NEAR(p.fill, c.fill, 1e-5f) << c.name;
    // Height in station spacings: 25 stars give 0.28 + 2 - 1 = 1.28 spacings. Marker and fill top
    // share this height and differ only by fixed offsets, which keeps the fill top 490 units below
    // the marker.
    const float along = (c.x + static_cast<float>(c.reached) - 1.0f) * starroad::kYSpacing;
    EXPECT_NEAR(p.markerY, along - 147.0f, 1e-2f) << c.name;
    EXPECT_NEAR(p.fillTopY, along - 637.0f, 1e-2f) << c.name;
  }
  // The marker of 985 stars lies beyond the top station.
  EXPECT_GT(starroad::ProgressAt(985, Road()).markerY, 40 * starroad::kYSpacing - 150.0f);
}

TEST(StarRoadRules, OnlyStationsWhollyInTheViewAreShown) {
  struct ViewCase {
    // The offset is added to the station's y, which is the middle of the station. At y -300 the
    // lower edge is 400 - 300 - 100 = 0 and at 500 the upper edge is 400 + 500 + 100 = 1000; both
    // still count as inside, and one unit further does not.
    float y, offset;
    bool shown;
  };
  // A 1000-unit view with the road's origin 400 above its bottom; stations 200 tall.
  const ViewCase cases[] = {{0, 0, true},        {-300, 0, true},  {-301, 0, false}, {500, 0, true},
                            {501, 0, false},     {1400, -1000, true}, {1400, 0, false}};
  for (const auto& c : cases)
    EXPECT_EQ(starroad::StationInView(c.y, c.offset, 400, 1000, 200), c.shown) << c.y << " at offset " << c.offset;
}

TEST(StarRoadRules, WhatAClaimGivesAndShows) {
  using K = starRoadReward;
  engine::Random random(3);
  EXPECT_EQ(starroad::RewardAmount(K::Coins, random), 100);
  EXPECT_EQ(starroad::RewardAmount(K::Bones, random), 200);
  EXPECT_EQ(starroad::RewardAmount(K::Head, random), 0);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 400; ++i) {
    const int e = starroad::RewardAmount(K::Energy, random);
    // An assertion rather than an expectation, so the first amount out of range ends the test
    // instead of failing up to 400 times.
    ASSERT_GE(e, 5);
    ASSERT_LE(e, 10);
    sawLow |= e == 5;
    sawHigh |= e == 10;
  }
  EXPECT_TRUE(sawLow && sawHigh) << "energy covers 5 to 10";
  // The track shows x1 for energy although a claim gives 5 to 10.
  EXPECT_EQ(starroad::RewardValueText(K::Energy), "x1");
  EXPECT_EQ(starroad::RewardValueText(K::Coins), "x100");
  EXPECT_EQ(starroad::RewardValueText(K::Bones), "x200");
  // The term names don't follow the kinds' names: Body asks for the torso's term, while the term
  // named Body belongs to the full character.
  EXPECT_EQ(starroad::RewardTerm(K::Body), "reward_Torso");
  EXPECT_EQ(starroad::RewardTerm(K::FullCharacter), "reward_Body");
  // A value without a term of its own gives an empty text.
  EXPECT_EQ(starroad::RewardTerm(static_cast<K>(9)), "");

  struct LookCase {
    K kind;
    float height, scale;
    bool character, head, body, legs;
  };
  // The panel width is 611 for every kind; only height, scale and parts vary. The character flag
  // is set as soon as one part is shown.
  const LookCase looks[] = {{K::Coins, 400, 1.0f, false, false, false, false},
                            {K::Head, 400, 2.0f, true, true, false, false},
                            {K::Body, 500, 1.3f, true, false, true, false},
                            {K::Legs, 500, 1.0f, true, false, false, true},
                            {K::FullCharacter, 600, 1.1f, true, true, true, true}};
  for (const auto& l : looks) {
    const starroad::ClaimLook look = starroad::ClaimLookFor(l.kind);
    EXPECT_EQ(look.panelSize, engine::Vec2(611.0f, l.height)) << ToString(l.kind);
    EXPECT_FLOAT_EQ(look.displayScale, l.scale) << ToString(l.kind);
    EXPECT_EQ(look.character, l.character);
    EXPECT_EQ(look.head, l.head);
    EXPECT_EQ(look.body, l.body);
    EXPECT_EQ(look.legs, l.legs);
  }
}

}  // namespace
