#include <gtest/gtest.h>

#include "game/GameScreenHost.h"
#include "game/GameState.h"
#include "support/GameFixture.h"

namespace {

// The debug screen's reset reaches the tuning the racers play with, and the profile's speeds.
TEST(GameScreenHost, TuningResetReachesThePlaysTuning) {
  auto game = zdtest::MakeGame();
  GameState& gs = *game->gameState;
  GameScreenHost host(gs);
  gs.play.tuning.gravity = -9.0f;
  gs.airSpinSpeed = 2.0f;
  host.ResetTuning();
  EXPECT_FLOAT_EQ(gs.play.tuning.gravity, -5.3f);
  EXPECT_FLOAT_EQ(gs.airSpinSpeed, 6.0f);
}

}  // namespace
