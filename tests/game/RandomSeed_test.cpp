// The game's random source: a run without a seed draws its own from the system's entropy, so
// fresh installs differ; the seed it used, or any given seed, repeats the draws.
#include <gtest/gtest.h>

#include <array>

#include "engine/core/Log.h"
#include "support/GameFixture.h"

namespace {

using zdtest::MakeGame;

struct FirstDraw {
  std::array<int, 4> prizeSet{};
  uint64_t seed = 0;
};

// A fresh install (empty store): the prize machine's four first characters are drawn as it loads.
FirstDraw FreshInstall(std::optional<uint64_t> seed) {
  auto game = MakeGame("", seed);
  const GameState& gs = *game->gameState;
  return {{gs.skinSet1, gs.skinSet2, gs.skinSet3, gs.skinSet4}, game->seed()};
}

TEST(RandomSeed, FreshInstallsWithoutASeedDrawDifferentPrizeSets) {
  const FirstDraw a = FreshInstall(std::nullopt);
  const FirstDraw b = FreshInstall(std::nullopt);
  EXPECT_NE(a.seed, b.seed);
  EXPECT_NE(a.prizeSet, b.prizeSet) << "two installs drew the same four characters";
  // The seed a run drew repeats it.
  EXPECT_EQ(FreshInstall(a.seed).prizeSet, a.prizeSet);
}

TEST(RandomSeed, TheSameSeedDrawsTheSame) {
  for (uint64_t seed : {1u, 5u, 123456789u}) {
    SCOPED_TRACE(seed);
    const FirstDraw a = FreshInstall(seed);
    EXPECT_EQ(a.seed, seed);
    EXPECT_EQ(FreshInstall(seed).prizeSet, a.prizeSet);
  }
  EXPECT_NE(FreshInstall(1).prizeSet, FreshInstall(5).prizeSet);
}

// The program draws a run's seed once, before the services that share it: a drawn seed is logged
// with the way to repeat it, a given one is taken as it is and not logged again.
TEST(RandomSeed, ARunsSeedIsLoggedWhenDrawnAndKeptWhenGiven) {
  engine::LogCapture log;
  EXPECT_EQ(MainScene::RunSeed(42), 42u);
  EXPECT_EQ(log.Count("random seed"), 0u);
  const uint64_t drawn = MainScene::RunSeed(std::nullopt);
  EXPECT_TRUE(log.Contains("random seed " + std::to_string(drawn) + " (the same draws again with --seed " +
                           std::to_string(drawn) + ")"));
  auto game = MakeGame("", drawn);
  EXPECT_EQ(game->seed(), drawn);
  EXPECT_EQ(log.Count("random seed"), 1u) << "a given seed is not logged again";
}

}  // namespace
