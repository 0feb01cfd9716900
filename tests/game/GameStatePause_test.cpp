/*
 * Checks what pausing and resuming do to a running game, then the pickup pool, two static helpers
 * and the music fades. The tests build a whole game, run a few frames so that start-up has begun,
 * and change its public state directly before the call under test. Where the outcome is a request
 * to another service, a recording double takes that seam's place and is declared before the game,
 * so it is still there when the game is destroyed. The current game state is static and shared by
 * all games in the process, so a test that depends on it sets it first.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Templates.h"
#include "gameplay/Pickup.h"
#include "GameStateSeamDoubles.h"
#include "support/GameFixture.h"

namespace {

using zdtest::MakeGame;
using zdtest::RunFrames;

TEST(GameStatePause, EnergyNotificationOnlyWhenEnergyIsShortAndInUse) {
  struct Case {
    int energy;
    bool useEnergy;
    bool unlimited;
    int expectedMinutes;  // -1: nothing scheduled
  };
  // The minutes are the energy missing up to 25, at one a minute: 10 gives 15 and 24 gives 1. A
  // full store, energy not in use or unlimited energy gives no notification.
  const Case cases[] = {{10, true, false, 15}, {24, true, false, 1}, {25, true, false, -1},
                        {10, false, false, -1}, {10, true, true, -1}};
  for (const auto& c : cases) {
    gametest::RecordingNotifications notifications;
    auto game = MakeGame();
    RunFrames(*game, 2);
    GameState& gs = *game->gameState;
    gametest::Replace(gs, &GameStateSeams::notifications, notifications);
    // References into the recorder, so they show what the later Pause call stored there.
    const int& minutes = notifications.scheduledMinutes;
    const int& type = notifications.scheduledType;
    gs.energyCount = c.energy;
    gs.useEnergy = c.useEnergy;
    gs.unlimitedEnergy = c.unlimited;
    game->Pause(true);
    EXPECT_EQ(minutes, c.expectedMinutes) << c.energy << " " << c.useEnergy << " " << c.unlimited;
    if (c.expectedMinutes >= 0) {
      EXPECT_EQ(type, 0);
    }
  }
}

TEST(GameStatePause, PauseSavesTheProfile) {
  zdtest::TempDir dir("pause");
  {
    auto game = MakeGame(dir.path());
    RunFrames(*game, 2);
    // Memory is set to 0 after the pause, so the second game can only get 1234 from the save the
    // pause made.
    game->gameState->coinsCount = 1234;
    game->Pause(true);
    // The process is killed while paused: no quit, no destructor save.
    game->gameState->coinsCount = 0;
    game->gameState->baseLoaded = false;  // nothing later may overwrite the pause save
  }
  auto game = MakeGame(dir.path());
  EXPECT_EQ(game->gameState->coinsCount, 1234);
}

TEST(GameStatePause, ResumeRestoresTimeScaleOutsideThePlayOnly) {
  auto game = MakeGame();
  RunFrames(*game, 2);
  auto& t = game->scene().time();
  GameState::currentGameState = gameState::Game;
  // A time scale of 0 during play has to survive the resume; the same 0 in the main menu is set
  // back to 1.
  t.timeScale = 0;
  game->Pause(false);
  EXPECT_FLOAT_EQ(t.timeScale, 0.0f);
  GameState::currentGameState = gameState::MainMenu;
  game->Pause(false);
  EXPECT_FLOAT_EQ(t.timeScale, 1.0f);
}

TEST(GameStatePause, HudPauseAndAdOverlayOnPause) {
  gametest::RecordingStartScreens screens;
  gametest::RecordingAds ads;
  auto game = MakeGame();
  RunFrames(*game, 2);
  GameState& gs = *game->gameState;
  gametest::Replace(gs, &GameStateSeams::screens, screens);
  gametest::Replace(gs, &GameStateSeams::ads, ads);
  screens.hudActive = true;
  game->Pause(true);
  EXPECT_EQ(screens.hudPauses, 1);
  EXPECT_EQ(ads.overlaysHidden, 0);
  // With the HUD off and the overlay up, the second pause takes the other path: the HUD count
  // stays at 1 and the overlay is hidden once.
  screens.hudActive = false;
  ads.overlayActive = true;
  game->Pause(true);
  EXPECT_EQ(screens.hudPauses, 1);
  EXPECT_EQ(ads.overlaysHidden, 1);
}

TEST(GameStatePickups, PoolOfTenPlacesInOrderAndTheEleventhDoesNothing) {
  auto game = MakeGame();
  RunFrames(*game, 1);
  GameState& gs = *game->gameState;
  for (auto* p : gs.play.pickups.items) ASSERT_NE(p, nullptr) << "the shipped coin template builds the pool";
  for (int i = 0; i < GameState::pickupCount; ++i) gs.play.pickups.Add({static_cast<float>(i), 1, 0});
  for (int i = 0; i < GameState::pickupCount; ++i) {
    EXPECT_TRUE(gs.play.pickups.items[i]->gameObject()->activeSelf());
    EXPECT_TRUE(gs.play.pickups.items[i]->active);
    EXPECT_FLOAT_EQ(gs.play.pickups.items[i]->gameObject()->position().x, static_cast<float>(i));
  }
  // All ten pickups are in use, so this one is dropped: no active pickup is moved to make room for
  // it.
  gs.play.pickups.Add({99, 0, 0});
  for (auto* p : gs.play.pickups.items) EXPECT_NE(p->gameObject()->position().x, 99.0f);
  gs.play.pickups.Clear();
  for (auto* p : gs.play.pickups.items) {
    EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_FALSE(p->active);
  }
  // After Clear the pool fills from its first item again.
  gs.play.pickups.Add({5, 0, 0});
  EXPECT_TRUE(gs.play.pickups.items[0]->gameObject()->activeSelf());
}

TEST(GameStateHelpers, ModAndRandomize) {
  // In C++ -1 % 5 is -1; mod brings it into the range from 0 to 4.
  EXPECT_EQ(GameState::mod(-1, 5), 4);
  EXPECT_EQ(GameState::mod(7, 5), 2);
  EXPECT_EQ(GameState::mod(-10, 5), 0);
  std::vector<int> src{1, 2, 3, 4, 5, 6};
  auto shuffled = GameState::Randomize(src);
  EXPECT_EQ(src, (std::vector<int>{1, 2, 3, 4, 5, 6})) << "the source is left unchanged";
  // Sorted before comparing, because a shuffle may return any order, even the original one. The
  // check is that no element is lost or repeated.
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, src);
}

TEST(GameStateMusic, FadesContinueFromWhereTheyAre) {
  auto game = MakeGame();
  RunFrames(*game, 2);
  GameState& gs = *game->gameState;
  // Stops the routines left from start-up, so that none of them moves the volume during the
  // measured fades.
  gs.StopAllRoutines();
  gs.musicVolume = 0;
  gs.FadeInMusic(0.5f);
  RunFrames(*game, 62);
  EXPECT_NEAR(gs.musicVolume, 0.25f, 1e-6f);
  EXPECT_TRUE(gs.bgMusic->isPlaying());
  // The first fade ended at half its argument, 0.25. This one heads for 0.5, and halfway through
  // its second it is near 0.375, inside the bounds below.
  gs.FadeInMusic(1);
  RunFrames(*game, 30);
  EXPECT_GT(gs.musicVolume, 0.3f);
  EXPECT_LT(gs.musicVolume, 0.45f);
  gs.FadeOutMusic(0);  // midway: from the volume reached down to 0
  RunFrames(*game, 1);
  EXPECT_GT(gs.musicVolume, 0.3f);
  RunFrames(*game, 62);
  EXPECT_FLOAT_EQ(gs.musicVolume, 0.0f);
  EXPECT_FALSE(gs.bgMusic->isPlaying()) << "a fade-out to 0 pauses the music";
}

}  // namespace
