// The CPU racer's own jump on the real scene: where it aims for each trick, that its aim always
// ends in a launch, and that in a race its score, landing and crash are its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "gameplay/GamePlayerCurve.h"
#include "gameplay/MultiJump.h"
#include "gameplay/Pickup.h"
#include "engine/ui/Text.h"
#include "gameplay/RacerFixture.h"
#include "screens/GameUI.h"
#include "screens/UIGameOver.h"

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

namespace {

// The shipped race (location 1000) loaded in a started game; its CPU racer is made by the load.
GamePlayer* LoadRace(MainScene& _game) {
  GameState& gs = *_game.gameState;
  zdtest::RunFrames(_game, 100);
  EXPECT_TRUE(gs.startGameFinished);
  zdtest::RunFrames(_game, 60 * 6);
  Data& d = *_game.data;
  d.selectedLocationId = 1000;
  d.selectedSublocationId = 0;
  d.selectedLevelIndex = 0;
  d.selectedJumpIndex = 0;
  gs.LoadLocation(1000, 0, "", false, false);
  for (int i = 0; i < 120 && (gs.loadLocationCoroutineRunning || gs.play.cpuRacers.empty()); ++i) zdtest::RunFrames(_game, 1);
  EXPECT_EQ(gs.play.cpuRacers.size(), 1u);
  return gs.play.cpuRacers.empty() ? nullptr : gs.play.cpuRacers[0];
}

}  // namespace

// In the shipped race the CPU racer made by the level load aims from where its character stands
// at its own first zone, launches and comes down near it.
TEST(CpuRacerRace, TheRacerOfARaceJumpsAtItsOwnZone) {
  auto game = zdtest::MakeGame();
  GamePlayer* cpu = LoadRace(*game);
  ASSERT_NE(cpu, nullptr);
  Data& d = *game->data;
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

// The CPU racer aims, flies, spins and lands while the player has not touched anything: the
// flight and the landing score on the CPU's own results, and the HUD hears none of it.
TEST(CpuRacerRace, TheCpuFlightAndLandingLeaveThePlayersScoreAndHudAlone) {
  auto game = zdtest::MakeGame();
  GamePlayer* cpu = LoadRace(*game);
  ASSERT_NE(cpu, nullptr);
  GameState& gs = *game->gameState;
  zdtest::RecordingRacerListener hud;
  gs.play.seams.listener = &hud;
  float cpuFlightScore = 0;
  for (int i = 0; i < 60 * 10 && !cpu->landed(); ++i) {
    zdtest::RunFrames(*game, 1);
    ASSERT_EQ(gs.play.results.jumpScore, 0.0f) << "frame " << i;
    if (cpu->phase() == RacerPhase::Flying) cpuFlightScore = cpu->racerResults().jumpScore;
  }
  ASSERT_TRUE(cpu->landed()) << "the CPU racer never landed";
  EXPECT_GT(cpuFlightScore, 0.0f) << "the CPU's flight scores for the CPU";
  EXPECT_EQ(gs.play.results.jumpScore, 0.0f);
  EXPECT_FALSE(gs.play.localRacer->jumped());
  EXPECT_EQ(hud.scoreUpdates, 0);
  EXPECT_TRUE(hud.trickButton.empty());
  EXPECT_TRUE(hud.pauseButton.empty());
  EXPECT_TRUE(hud.multipliers.empty());
  EXPECT_TRUE(hud.messages.empty());
  EXPECT_TRUE(hud.flipBonuses.empty());
}

// The player's score is on the board when the CPU comes down outside its zones: the CPU's miss
// does not multiply it, the player's bullseye ends the race with it, and the result names the
// player as the winner with both scores.
TEST(CpuRacerRace, APlayersBullseyeAfterACpuMissEndsWithThePlayersScoreAndWins) {
  auto game = zdtest::MakeGame();
  GamePlayer* cpu = LoadRace(*game);
  ASSERT_NE(cpu, nullptr);
  GameState& gs = *game->gameState;
  GamePlayer* player = gs.play.localRacer;
  MultiJump* race = game->data->GetCurrentMultiJump();
  ASSERT_NE(race, nullptr);
  for (int i = 0; i < 60 * 6 && !cpu->jumped(); ++i) zdtest::RunFrames(*game, 1);
  ASSERT_TRUE(cpu->jumped());
  gs.play.results.jumpScore = 640;
  // Once the CPU has touched down, its zones move away from under it: it misses.
  for (int i = 0; i < 60 * 10 && !cpu->collided(); ++i) zdtest::RunFrames(*game, 1);
  ASSERT_TRUE(cpu->collided());
  ASSERT_FALSE(cpu->landed());
  for (engine::GameObject* z : race->ZonesOf(1)) z->SetPosition(z->position() + Vec3(0, 0, 200));
  // A miss in a race readies the CPU's next jump where it stands.
  const int jumps = cpu->jumpsCount;
  for (int i = 0; i < 60 * 2 && cpu->jumpsCount == jumps; ++i) zdtest::RunFrames(*game, 1);
  ASSERT_EQ(cpu->jumpsCount, jumps + 1) << "the CPU's landing was not judged a miss";
  EXPECT_EQ(cpu->racerResults().jumpScore, 0.0f) << "a miss scores nothing for the CPU";
  EXPECT_EQ(gs.play.results.jumpScore, 640.0f);

  zdtest::RecordingPlayEnd playEnd;
  playEnd.then = gs.play.seams.playEnd;
  gs.play.seams.playEnd = &playEnd;
  player->SetPhaseForTest(RacerPhase::Landed, true);
  player->finalZone = 0;
  player->StartGameOverCoroutine();
  for (int i = 0; i < 60 * 3 && playEnd.outcomes.empty(); ++i) zdtest::RunFrames(*game, 1);
  ASSERT_EQ(playEnd.outcomes.size(), 1u);
  EXPECT_EQ(playEnd.outcomes[0].score, 640.0f);
  UIGameOver* screen = GameUI::Current().gameOver();
  ASSERT_NE(screen, nullptr);
  for (int i = 0; i < 60 * 3 && !screen->gameObject()->activeInHierarchy(); ++i) zdtest::RunFrames(*game, 1);
  ASSERT_TRUE(screen->gameObject()->activeInHierarchy());
  ASSERT_NE(screen->infoText.get(), nullptr);
  ASSERT_NE(screen->scoreText.get(), nullptr);
  ASSERT_NE(screen->bestScoreText.get(), nullptr);
  EXPECT_EQ(screen->infoText->Displayed(), "You win!");
  EXPECT_EQ(screen->scoreText->text, "640 - 0");
  EXPECT_EQ(screen->bestScoreText->Displayed(), "You 640 - CPU 0");
}

// A crash makes the crashing racer's bodies fall harder; the world and the other racer keep the
// racing gravity, whichever of the two crashes.
TEST(CpuRacerRace, ACrashWeighsOnTheCrashingRacerAlone) {
  for (const bool localCrashes : {true, false}) {
    SCOPED_TRACE(localCrashes ? "the player crashes" : "the CPU crashes");
    auto game = zdtest::MakeGame();
    GamePlayer* cpu = LoadRace(*game);
    ASSERT_NE(cpu, nullptr);
    GameState& gs = *game->gameState;
    GamePlayer* crashing = localCrashes ? gs.play.localRacer : cpu;
    GamePlayer* other = localCrashes ? cpu : gs.play.localRacer;
    for (int i = 0; i < 60 * 6 && !cpu->jumped(); ++i) zdtest::RunFrames(*game, 1);
    ASSERT_TRUE(cpu->jumped());
    const Vec3 racing(0, gs.play.tuning.gravity, 0);
    crashing->SetPhaseForTest(RacerPhase::Flying);
    crashing->Crash();
    ASSERT_TRUE(crashing->crashed());
    EXPECT_EQ(engine::PhysicsWorld::Of(game->scene()).gravity(), racing);
    ASSERT_TRUE(other->character.root);
    for (engine::Rigidbody* rb : other->character.root->GetComponentsInChildren<engine::Rigidbody>(true))
      EXPECT_EQ(rb->gravity(), racing) << rb->gameObject()->name();
    const auto bodies = crashing->character.root->GetComponentsInChildren<engine::Rigidbody>(true);
    ASSERT_FALSE(bodies.empty());
    for (engine::Rigidbody* rb : bodies) EXPECT_EQ(rb->gravity(), Vec3(0, scoring::kCrashGravity, 0)) << rb->gameObject()->name();
  }
}

// The CPU racer starting over after its crash leaves the player's play as it is: the coins on
// the player's line stay where they are.
TEST(CpuRacerRace, TheCpuStartingOverLeavesThePlayersCoins) {
  auto game = zdtest::MakeGame();
  GamePlayer* cpu = LoadRace(*game);
  ASSERT_NE(cpu, nullptr);
  GameState& gs = *game->gameState;
  auto coins = [&gs] {
    std::vector<std::pair<bool, Vec3>> out;
    for (Pickup* p : gs.play.pickups.items)
      if (p) out.emplace_back(p->active, p->gameObject()->position());
    return out;
  };
  const auto before = coins();
  ASSERT_TRUE(std::any_of(before.begin(), before.end(), [](const auto& c) { return c.first; })) << "the race places the player's coin";
  for (int i = 0; i < 60 * 6 && !cpu->jumped(); ++i) zdtest::RunFrames(*game, 1);
  ASSERT_TRUE(cpu->jumped());
  cpu->Crash();
  ASSERT_TRUE(cpu->crashed());
  for (int i = 0; i < 60 * 6 && cpu->crashed(); ++i) zdtest::RunFrames(*game, 1);
  ASSERT_FALSE(cpu->crashed()) << "the CPU never started over";
  EXPECT_FALSE(cpu->jumped());
  EXPECT_EQ(coins(), before);
}
