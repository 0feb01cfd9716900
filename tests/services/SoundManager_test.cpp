/*
 * Plays sounds through SoundManager on a silent device and checks how voices are limited, freed
 * and pitched. PlayClipAtPoint returns the voice it used or null, and the tests read the outcome
 * from that pointer, from the device's list of played sounds or from whether the voice's object is
 * still active. Scene time advances only through RunFrames, so a voice stays taken until a test
 * runs frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/PlayerProfile.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "services/SoundManager.h"

namespace {

// A scene of its own: the silent audio device with the shipped clips, and the manager handed a
// profile whose sound setting the tests switch.
class SoundManagerTest : public ::testing::Test {
 protected:
  SoundManagerTest() {
    auto* audio = scene.AddSystem<engine::AudioSystem>(scene, engine::AudioDevice::Open(engine::AudioBackend::Null));
    audio->clips().LoadFolder(std::string(ZD_SOURCE_DIR) + "/assets/sounds");
    engine::GameObject* holder = scene.CreateObject("SoundManager");
    // The holder sleeps while the manager is added, so the manager has its profile before it is
    // first activated.
    holder->SetActive(false);
    sm = holder->AddComponent<SoundManager>();
    sm->UseProfile(profile);
    holder->SetActive(true);
    RunFrames(2);
  }
  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) scene.Tick(engine::Time::kFixedStep);
  }
  engine::NullAudioDevice& device() {
    // The cast is valid only because the constructor opened the Null backend.
    return static_cast<engine::NullAudioDevice&>(scene.GetSystem<engine::AudioSystem>()->device());
  }
  engine::ClipLibrary& library() { return scene.GetSystem<engine::AudioSystem>()->clips(); }

  // Declared before the scene and so destroyed after it: the manager never outlives the profile it
  // was handed.
  PlayerProfile profile;
  engine::Scene scene;
  SoundManager* sm = nullptr;
};

TEST_F(SoundManagerTest, EveryClipTheGamePlaysIsShipped) {
  EXPECT_TRUE(SoundManager::MissingClips(library()).empty());
  EXPECT_NE(sm->sfx_pickupCoin, nullptr);
  EXPECT_FALSE(sm->sfx_bones.empty());
}

TEST_F(SoundManagerTest, TenVoicesAtOnceTheEleventhIsDropped) {
  int played = 0;
  for (int i = 0; i < 10; ++i) played += sm->PlayClipAtPoint(sm->sfx_land, {0, 0, 0}, 1.0f) != nullptr;
  EXPECT_EQ(played, 10);
  // Leaves the list empty, so anything found in it afterwards comes from the eleventh call.
  device().ClearPlayed();
  EXPECT_EQ(sm->PlayClipAtPoint(sm->sfx_land, {0, 0, 0}, 1.0f), nullptr);
  EXPECT_TRUE(device().Played().empty()) << "the eleventh is not heard";
}

TEST_F(SoundManagerTest, VoiceIsFreedClipLengthPlusATenthAfterItsPlay) {
  auto* src = sm->PlayClipAtPoint(sm->sfx_pickupCoin, {1, 2, 3}, 1.0f);
  ASSERT_NE(src, nullptr);
  EXPECT_NEAR(src->gameObject()->position().y, 2.0f, 1e-6f);
  const float busy = sm->sfx_pickupCoin->Length() + 0.1f;
  // Frames run on unscaled time: a stopped game frees voices all the same.
  scene.time().timeScale = 0;
  // Stops just short of the end. With a busy time of 0.625 s, 37.5 frames are cut to 37, less 2 is
  // 35: still active at 0.583 s, and freed four frames later at 0.65 s.
  int frames = static_cast<int>(busy * 60.0f) - 2;
  RunFrames(frames);
  EXPECT_TRUE(src->gameObject()->activeSelf());
  RunFrames(4);
  EXPECT_FALSE(src->gameObject()->activeSelf());
}

TEST_F(SoundManagerTest, SoundOffOrMissingClipPlaysNothing) {
  profile.soundOn = false;
  EXPECT_EQ(sm->PlayClipAtPoint(sm->sfx_land, {0, 0, 0}, 1.0f), nullptr);
  // Switched back on, so the nulls below come from the missing clips and not from the setting.
  profile.soundOn = true;
  EXPECT_EQ(sm->PlayClipAtPoint(engine::ClipPtr(), {0, 0, 0}, 1.0f), nullptr);
  EXPECT_EQ(sm->PlayClipAtPoint(std::vector<engine::ClipPtr>{}, {0, 0, 0}, 1.0f), nullptr);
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
    // Start outside every range, so the first draw replaces both.
    float lo = 10, hi = -10;
    for (int i = 0; i < 2000; ++i) {
      float p = SoundManager::DrawPitch(c.v, r);
      lo = std::min(lo, p);
      hi = std::max(hi, p);
    }
    EXPECT_GE(lo, c.lo);
    EXPECT_LE(hi, c.hi);
    // The bounds above show that no draw leaves the range; these show that 2000 draws come within
    // 0.01 of both ends, so a narrower range fails too.
    EXPECT_NEAR(lo, c.lo, 0.01f);
    EXPECT_NEAR(hi, c.hi, 0.01f);
  }
}

}  // namespace
