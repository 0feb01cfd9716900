// The landability map of every world-map level, printed: each level lands on its target for a
// fair share of the player's choices, and location 1 goes from forgiving to tight.
//
// The floor: a level lands on target in at least 3% of its cells (4 of the standard grid's 133:
// about two spin steps by two aim steps, 0.2 s by 0.6 s, which a person's timing spread of about
// 0.2 s can still hit). Location 1 keeps 5%.
// Slow (the whole sweep takes about 3 CPU-minutes): labelled so, and left out of the sanitizer runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "autoplay/AutoplayPlan.h"
#include "autoplay/LandabilityMap.h"
#include "autoplay/LandabilitySweep.h"
#include "support/GameFixture.h"

namespace {

constexpr float kFloor = 0.03f, kFirstLocationFloor = 0.05f;

TEST(LandabilityMaps, EveryMapLevelLandsForAFairShareAndLocationOneRamps) {
  auto game = zdtest::MakeGame();
  LandabilitySweep sweep(*game);
  const std::vector<AutoplayTarget> plan = BuildAutoplayPlan(*game->data, 0, 0);
  ASSERT_FALSE(plan.empty());
  std::vector<float> first;  // location 1's shares in map order
  for (const AutoplayTarget& t : plan) {
    if (IsPirateRun(t) || IsRace(t)) continue;  // the plan ends with a pirate run and a race
    const LandabilityMap m = sweep.Sweep(t.uid, sweep.GridFor(t.uid));
    std::printf("%s", ToText(m).c_str());
    std::fflush(stdout);
    ASSERT_EQ(m.cells.size(), m.grid.aimSeconds.size() * m.grid.spinSeconds.size());
    EXPECT_EQ(m.Count(LandabilityCell::NoVerdict), 0) << t.uid << ": a play ended without a verdict";
    EXPECT_GE(m.Share(), t.location == 1 ? kFirstLocationFloor : kFloor) << t.uid << " is a sliver:\n" << ToText(m);
    if (t.location == 1) first.push_back(m.Share());
  }
  ASSERT_GE(first.size(), 6u);
  EXPECT_GT(first.front(), first.back()) << "location 1 must end tighter than it starts";
  // Past the tutorial, its first three levels are more forgiving than its last three.
  const size_t n = first.size();
  EXPECT_GT(first[1] + first[2] + first[3], first[n - 3] + first[n - 2] + first[n - 1]);
}

}  // namespace
