/*
 * Exercises sound playback and music fades in a whole game scene over a null audio device that
 * records what was played. Two frames run before each test, and later frames drive the release of
 * voices and the fades, so the tests move time by counting frames at 60 to the second. At most ten
 * voices sound at once, and the sound switch and music volume live in the game state.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Random.h"
#include "services/SoundManager.h"
#include "support/GameFixture.h"

namespace {

using zdtest::MakeGame;
using zdtest::RunFrames;

class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { RunFrames(*game, 2); }
  engine::NullAudioDevice& device() {
    return static_cast<engine::NullAudioDevice&>(game->scene().GetSystem<engine::AudioSystem>()->device());
  }
  std::unique_ptr<MainScene> game = MakeGame();
  // Bound through game, so it must be declared after it: members are initialised in the order they
  // are declared.
  SoundManager& sm = *game->sound;
};

TEST_F(SoundManagerTest, EveryClipTheGamePlaysIsShipped) {
  auto& lib = game->scene().GetSystem<engine::AudioSystem>()->clips();
  EXPECT_TRUE(SoundManager::MissingClips(lib).empty());
  EXPECT_NE(sm.sfx_pickupCoin, nullptr);
  EXPECT_FALSE(sm.sfx_bones.empty());
}

TEST_F(SoundManagerTest, TenVoicesAtOnceTheEleventhIsDropped) {
  int played = 0;
  for (int i = 0; i < 10; ++i) played += sm.PlayClipAtPoint(sm.sfx_land, {0, 0, 0}, 1.0f) != nullptr;
  EXPECT_EQ(played, 10);
  device().ClearPlayed();
  EXPECT_EQ(sm.PlayClipAtPoint(sm.sfx_land, {0, 0, 0}, 1.0f), nullptr);
  EXPECT_TRUE(device().Played().empty()) << "the eleventh is not heard";
}

TEST_F(SoundManagerTest, VoiceIsFreedClipLengthPlusATenthAfterItsPlay) {
  auto* src = sm.PlayClipAtPoint(sm.sfx_pickupCoin, {1, 2, 3}, 1.0f);
  ASSERT_NE(src, nullptr);
  EXPECT_NEAR(src->gameObject()->position().y, 2.0f, 1e-6f);
  const float busy = sm.sfx_pickupCoin->Length() + 0.1f;
  // Frames run on unscaled time: a stopped game frees voices all the same.
  game->scene().time().timeScale = 0;
  // Stops two frames short of the end, then the next four step over it: a busy time of 0.5 s is 30
  // frames, checked at 28 and 32.
  int frames = static_cast<int>(busy * 60.0f) - 2;
  RunFrames(*game, frames);
  EXPECT_TRUE(src->gameObject()->activeSelf());
  RunFrames(*game, 4);
  EXPECT_FALSE(src->gameObject()->activeSelf());
}

TEST_F(SoundManagerTest, SoundOffOrMissingClipPlaysNothing) {
  game->gameState->soundOn = false;
  EXPECT_EQ(sm.PlayClipAtPoint(sm.sfx_land, {0, 0, 0}, 1.0f), nullptr);
  // Switched back on so that the missing clip is the sole reason for the null results below.
  game->gameState->soundOn = true;
  EXPECT_EQ(sm.PlayClipAtPoint(engine::ClipPtr(), {0, 0, 0}, 1.0f), nullptr);
  EXPECT_EQ(sm.PlayClipAtPoint(std::vector<engine::ClipPtr>{}, {0, 0, 0}, 1.0f), nullptr);
}

TEST_F(SoundManagerTest, PitchVarianceRanges) {
  struct Case {
    pitchVariance v;
    float lo, hi;
  };
  const Case cases[] = {{pitchVariance::None, 1, 1},
                        {pitchVariance::Mild, 0.9f, 1.1f},
                        {pitchVariance::Medium, 0.8f, 1.2f},
                        {pitchVariance::Strong, 0.7f, 1.3f}};
  engine::Random r(3);
  for (const auto& c : cases) {
    float lo = 10, hi = -10;
    for (int i = 0; i < 2000; ++i) {
      float p = SoundManager::DrawPitch(c.v, r);
      lo = std::min(lo, p);
      hi = std::max(hi, p);
    }
    EXPECT_GE(lo, c.lo);
    EXPECT_LE(hi, c.hi);
    // The 2000 draws must also come close to both ends; staying inside alone would pass for a
    // constant pitch of 1.
    EXPECT_NEAR(lo, c.lo, 0.01f);
    EXPECT_NEAR(hi, c.hi, 0.01f);
  }
}

TEST_F(SoundManagerTest, MusicFadesContinueFromWhereTheyAre) {
  GameState& gs = *game->gameState;
  // Any fade still running would write musicVolume as well.
  gs.StopAllRoutines();
  gs.musicVolume = 0;
  gs.FadeInMusic(0.5f);
  RunFrames(*game, 62);
  EXPECT_NEAR(gs.musicVolume, 0.25f, 1e-6f);
  EXPECT_TRUE(gs.bgMusic->isPlaying());
  gs.FadeInMusic(1);
  RunFrames(*game, 30);
  EXPECT_GT(gs.musicVolume, 0.3f);
  // Half a second in, the window sits around 0.375, midway from 0.25 to 0.5: the fade aims at half
  // its argument, just as 0.5 settled at 0.25.
  EXPECT_LT(gs.musicVolume, 0.45f);
  gs.FadeOutMusic(0);  // midway: from the volume reached down to 0
  RunFrames(*game, 1);
  EXPECT_GT(gs.musicVolume, 0.3f);
  RunFrames(*game, 62);
  EXPECT_FLOAT_EQ(gs.musicVolume, 0.0f);
  EXPECT_FALSE(gs.bgMusic->isPlaying()) << "a fade-out to 0 pauses the music";
}

}  // namespace
