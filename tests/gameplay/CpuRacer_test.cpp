// The CPU racer's own jump on the real scene: where it aims for each trick, and that its aim
// always ends in a launch.
#include <gtest/gtest.h>

#include <cmath>

#include "gameplay/GamePlayerCurve.h"
#include "gameplay/MultiJump.h"
#include "gameplay/RacerFixture.h"

using engine::Vec3;
using zdtest::RacerFixture;

// Front and back flip alike aim inside the racer's range and launch down the jump (+z): the back
// flip's range is negative (the racer faces backwards), and a near target is not sent to the far
// end of that range.
TEST_F(RacerFixture, CpuAimsInsideItsRangeForEitherTrickAndLaunchesDownTheJump) {
  for (int trick : {0, 1}) {
    gs->activeTrick = trick;
    MakeLevel(levelType::SingleJump, Vec3(0, 0, 0), {Vec3(0, 0, 3)});
    GamePlayer* p = MakeRacer(false);
    ASSERT_TRUE(p && p->character.valid());
    ASSERT_TRUE(RunUntil([&] { return p->jumped(); }, 600)) << "trick " << trick;
    const float lo = std::min(p->minAngle(), p->maxAngle()), hi = std::max(p->minAngle(), p->maxAngle());
    EXPECT_GE(p->aimAngle(), lo) << "trick " << trick;
    EXPECT_LE(p->aimAngle(), hi) << "trick " << trick;
    EXPECT_LT(std::fabs(p->aimAngle()), std::max(std::fabs(lo), std::fabs(hi)) - 1.0f)
        << "a target 3 m off is not aimed at the range's far end (trick " << trick << ")";
    const Vec3 v = p->rbody->velocity();
    EXPECT_GT(v.z, 0.5f) << "trick " << trick;
    EXPECT_GT(v.y, 0.5f) << "trick " << trick;
    p->DeletePlayer();
    scene().Destroy(p->gameObject());
    Frames(1);
  }
  gs->activeTrick = 0;
}

// An aim curve longer than the swing would ask for an aim time the swing never reaches (it starts
// over at aimSpeed): the racer still launches, after one swing at most.
TEST_F(RacerFixture, CpuLaunchesEvenWhenItsAimCurveOutlastsTheSwing) {
  MakeLevel(levelType::SingleJump, Vec3(0, 0, 0), {Vec3(0, 0, 3)});
  GamePlayer* p = MakeRacer(false);
  ASSERT_TRUE(p && p->character.valid());
  // Every fraction of the range lies past t = 1.5, so the asked aim time is over 4.5 s.
  p->aimingAngleCurve = AimCurve({{0, -1}, {1, -1}, {2, 1}});
  const float swingSeconds = 3.0f / gs->aimingSpeed;
  const int limit = static_cast<int>((1.5f + swingSeconds + 0.5f) * 60);
  EXPECT_TRUE(RunUntil([&] { return p->jumped(); }, limit));
}

// In the shipped race the CPU racer made by the level load aims from where its character stands
// at its own first zone, launches and comes down near it.
TEST(CpuRacerRace, TheRacerOfARaceJumpsAtItsOwnZone) {
  auto game = zdtest::MakeGame();
  GameState& gs = *game->gameState;
  zdtest::RunFrames(*game, 100);
  ASSERT_TRUE(gs.startGameFinished);
  zdtest::RunFrames(*game, 60 * 6);
  Data& d = *game->data;
  d.selectedLocationId = 1000;
  d.selectedSublocationId = 0;
  d.selectedLevelIndex = 0;
  d.selectedJumpIndex = 0;
  gs.LoadLocation(1000, 0, "", false, false);
  for (int i = 0; i < 120 && (gs.loadLocationCoroutineRunning || gs.play.cpuRacers.empty()); ++i) zdtest::RunFrames(*game, 1);
  ASSERT_EQ(gs.play.cpuRacers.size(), 1u);
  GamePlayer* cpu = gs.play.cpuRacers[0];
  MultiJump* race = d.GetCurrentMultiJump();
  ASSERT_NE(race, nullptr);
  ASSERT_FALSE(race->ZonesOf(1).empty());
  const Vec3 zone = race->ZonesOf(1)[0]->position();
  bool launched = false;
  for (int i = 0; i < 60 * 8 && !cpu->collided(); ++i) {
    zdtest::RunFrames(*game, 1);
    launched = launched || cpu->jumped();
  }
  ASSERT_TRUE(launched) << "the CPU racer never launched";
  ASSERT_TRUE(cpu->collided()) << "the CPU racer never came down";
  const Vec3 at = cpu->characterObject()->position();
  EXPECT_LT(std::hypot(at.x - zone.x, at.z - zone.z), 2.0f) << "came down at " << at.x << "," << at.z;
}
