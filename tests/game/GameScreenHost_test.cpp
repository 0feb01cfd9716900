#include <gtest/gtest.h>

#include <vector>

#include "game/GameScreenHost.h"
#include "game/GameState.h"
#include "support/GameFixture.h"

namespace {

// A pirate run holds as many levels as the game state has slots: a shorter story leaves the
// rest empty (-1), a longer one is cut; the run starts at its first slot.
TEST(GameScreenHost, APirateRunFillsTheGameStatesSlotsFromTheFirst) {
  auto game = zdtest::MakeGame();
  GameState& gs = *game->gameState;
  GameScreenHost host(gs);
  const int slots = host.PirateRunLength();
  ASSERT_EQ(slots, static_cast<int>(gs.play.currentPirateLevelIndexes.size()));
  struct Case {
    std::vector<int> story;
  };
  const Case cases[] = {{{7, 8, 9}}, {{1, 2, 3, 4, 5}}, {{4, 5, 6, 7, 8, 9, 10}}, {{}}};
  for (const Case& c : cases) {
    gs.play.currentPirateLevelIndex = 3;
    host.StartPirateRun(c.story);
    EXPECT_EQ(host.PirateLevelIndex(), 0);
    for (int i = 0; i < slots; ++i) {
      const int expected = i < static_cast<int>(c.story.size()) ? c.story[static_cast<size_t>(i)] : -1;
      EXPECT_EQ(host.PirateRunLevel(i), expected) << "slot " << i << " of a story of " << c.story.size();
      EXPECT_EQ(gs.play.currentPirateLevelIndexes[static_cast<size_t>(i)], expected);
    }
  }
}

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
