/*
 * Checks the audio device that makes no sound but keeps time and records what was played. Nothing
 * moves by itself: a voice advances only when Update is given a time step, so the tests reach an
 * exact moment without waiting. Play adds an entry to Played() with the voice's settings at that
 * moment, and the tests read this list together with the voice's state and position. The last test
 * drives a MusicStream through the same device.
 */
#include "engine/audio/NullAudioDevice.h"

#include "engine/audio/MusicStream.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// At 1000 Hz mono one frame is one millisecond, so 0.5 s is 500 frames. The samples are silent
// because only the length matters.
ClipPtr Clip(const std::string& name, float seconds) {
  return std::make_shared<AudioClip>(name, 1000, 1,
                                     std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 0));
}

class NullAudioDeviceTest : public ::testing::Test {
 protected:
  // Runs the device clock in 1/60 s frames.
  void Run(double seconds) {
    // Adding 0.5 rounds to the nearest whole frame, so 3.0 s is 180 updates even if the product
    // lands just below.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) dev_.Update(1.0f / 60);
  }
  NullAudioDevice dev_;
};

TEST_F(NullAudioDeviceTest, RecordsEachPlayWithClipPitchGainAndTime) {
  VoiceId v = dev_.CreateVoice();
  dev_.SetClip(v, Clip("sfx_land", 0.5f));
  dev_.SetPitch(v, 1.2f);
  dev_.SetGain(v, 0.25f);
  dev_.SetPosition(v, {1, 2, 3});
  // Moves the clock before Play, so the recorded time of 1.0 is the device's time at the start of
  // the sound, not a position in the clip.
  Run(1.0);
  dev_.Play(v);

  ASSERT_EQ(dev_.Played().size(), 1u);
  const PlayedSound& p = dev_.Played()[0];
  EXPECT_EQ(p.voice, v);
  EXPECT_EQ(p.clip, "sfx_land");
  EXPECT_FLOAT_EQ(p.pitch, 1.2f);
  EXPECT_FLOAT_EQ(p.gain, 0.25f);
  EXPECT_EQ(p.position, Vec3(1, 2, 3));
  EXPECT_NEAR(p.time, 1.0, 1e-6);
  EXPECT_FALSE(p.resumed);
}

TEST_F(NullAudioDeviceTest, AVoiceRunsForTheClipLengthDividedByPitch) {
  struct Case {
    float pitch;
    double stillPlayingAt, stoppedBy;
  };
  // A 1 s clip at pitch 2 lasts 0.5 s: at 0.45 s it still plays, at clip position 0.9, and by 0.55
  // s it has stopped and rewound to 0.
  for (Case c : {Case{1.0f, 0.95, 1.05}, Case{2.0f, 0.45, 0.55}, Case{0.5f, 1.95, 2.05}}) {
    NullAudioDevice dev;
    VoiceId v = dev.CreateVoice();
    dev.SetClip(v, Clip("c", 1.0f));
    dev.SetPitch(v, c.pitch);
    dev.Play(v);
    dev.Update(static_cast<float>(c.stillPlayingAt));
    EXPECT_TRUE(dev.IsPlaying(v)) << c.pitch;
    EXPECT_NEAR(dev.PlaybackPosition(v), c.stillPlayingAt * c.pitch, 1e-4) << c.pitch;
    // Update takes a step, not an absolute time, hence the difference.
    dev.Update(static_cast<float>(c.stoppedBy - c.stillPlayingAt));
    EXPECT_EQ(dev.State(v), VoiceState::Stopped) << c.pitch;
    EXPECT_EQ(dev.PlaybackPosition(v), 0.0f);
  }
}

TEST_F(NullAudioDeviceTest, LoopingWrapsAndPauseKeepsThePosition) {
  VoiceId v = dev_.CreateVoice();
  dev_.SetClip(v, Clip("loop", 1.0f));
  dev_.SetLooping(v, true);
  dev_.Play(v);
  // Two full laps of the 1 s clip and 0.25 s into the third.
  dev_.Update(2.25f);
  EXPECT_TRUE(dev_.IsPlaying(v));
  EXPECT_NEAR(dev_.PlaybackPosition(v), 0.25f, 1e-4);

  dev_.Pause(v);
  dev_.Update(5.0f);
  EXPECT_EQ(dev_.State(v), VoiceState::Paused);
  EXPECT_NEAR(dev_.PlaybackPosition(v), 0.25f, 1e-4);

  dev_.Play(v);
  EXPECT_NEAR(dev_.PlaybackPosition(v), 0.25f, 1e-4);
  ASSERT_EQ(dev_.Played().size(), 2u);
  EXPECT_TRUE(dev_.Played()[1].resumed);
}

TEST_F(NullAudioDeviceTest, PlayRestartsAPlayingVoiceAndSetClipStopsIt) {
  VoiceId v = dev_.CreateVoice();
  dev_.SetClip(v, Clip("a", 1.0f));
  dev_.Play(v);
  dev_.Update(0.5f);
  // Play on a playing voice starts over from 0; only a paused voice continues where it was.
  dev_.Play(v);
  EXPECT_EQ(dev_.PlaybackPosition(v), 0.0f);

  dev_.Update(0.5f);
  dev_.SetClip(v, Clip("b", 1.0f));
  EXPECT_EQ(dev_.State(v), VoiceState::Stopped);
  EXPECT_EQ(dev_.PlaybackPosition(v), 0.0f);
}

TEST_F(NullAudioDeviceTest, NothingHappensWithoutAClipOrForAnUnknownVoice) {
  VoiceId v = dev_.CreateVoice();
  dev_.Play(v);
  EXPECT_EQ(dev_.State(v), VoiceState::Stopped);

  // From here on v is a stale handle: calls with it are ignored, and its state reads as Stopped.
  dev_.DestroyVoice(v);
  dev_.SetClip(v, Clip("a", 1.0f));
  dev_.Play(v);
  dev_.Play(kNoVoice);
  EXPECT_TRUE(dev_.Played().empty());
  EXPECT_EQ(dev_.State(v), VoiceState::Stopped);
  EXPECT_EQ(dev_.VoiceCount(), 0u);
}

TEST_F(NullAudioDeviceTest, PitchAndGainAreClampedToPlayableValues) {
  VoiceId v = dev_.CreateVoice();
  dev_.SetClip(v, Clip("a", 1.0f));
  dev_.SetPitch(v, 0.0f);
  dev_.SetGain(v, -1.0f);
  dev_.Play(v);
  // A pitch of 0 would make the running time, length divided by pitch, infinite. It is raised to
  // 0.01, and the record holds the clamped value.
  EXPECT_FLOAT_EQ(dev_.Played()[0].pitch, 0.01f);
  EXPECT_FLOAT_EQ(dev_.Played()[0].gain, 0.0f);
}

TEST_F(NullAudioDeviceTest, MusicResumesWherePausedAndRestartsAfterStop) {
  MusicStream music(dev_, Clip("music_main", 20.0f));
  music.SetVolume(0.25f);
  music.Play();
  Run(3.0);
  music.Pause();
  Run(10.0);
  EXPECT_TRUE(music.IsPaused());
  EXPECT_NEAR(music.Position(), 3.0f, 1e-3);

  music.Play();
  EXPECT_TRUE(music.IsPlaying());
  Run(1.0);
  EXPECT_NEAR(music.Position(), 4.0f, 1e-3);
  music.Play();  // already playing: no restart
  EXPECT_NEAR(music.Position(), 4.0f, 1e-3);
  EXPECT_FLOAT_EQ(dev_.Gain(music.Voice()), 0.25f);

  // 4 s + 17 s = 21 s in a 20 s clip, so the position wraps to 1 s. The tolerance is wider because
  // more than a thousand float steps add up.
  Run(17.0);  // past the end: it loops
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_NEAR(music.Position(), 1.0f, 1e-2);

  music.Stop();
  music.Play();
  EXPECT_EQ(music.Position(), 0.0f);
  // Start, resume, and start after Stop. The Play on already playing music left no entry.
  ASSERT_EQ(dev_.Played().size(), 3u);
  EXPECT_FALSE(dev_.Played()[0].resumed);
  EXPECT_TRUE(dev_.Played()[1].resumed);
  EXPECT_FALSE(dev_.Played()[2].resumed);
  EXPECT_FALSE(dev_.Played()[0].spatial);
}

}  // namespace
}  // namespace engine
