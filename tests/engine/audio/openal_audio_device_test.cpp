/*
 * Runs the OpenAL device against a real mixer with silent output, and checks which device
 * AudioDevice::Open picks. The mixer advances in real time, so the tests poll with a time limit
 * instead of stepping a clock. The driver is chosen through an environment variable that belongs
 * to the whole process, so a test that depends on it sets it before opening a device.
 */
#include "engine/audio/OpenALAudioDevice.h"

#include "engine/audio/MusicStream.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace engine {
namespace {

// A sawtooth repeating every 50 samples, 441 Hz at this rate, running from -10000 to 9600. The
// subtraction wraps in size_t, and the cast to int16_t brings back the negative value.
ClipPtr Tone(float seconds) {
  std::vector<int16_t> s(static_cast<size_t>(seconds * 22050));
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>((i % 50) * 400 - 10000);
  return std::make_shared<AudioClip>("tone", 22050, 1, std::move(s));
}

template <typename Pred>
bool WaitFor(Pred pred, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // One last check after the deadline, so a condition that came true during the final sleep still
  // counts.
  return pred();
}

// OpenAL Soft's own silent output runs the mixer in real time without a sound card.
std::unique_ptr<OpenALAudioDevice> OpenSilentOpenAL() {
  setenv("ALSOFT_DRIVERS", "null", 1);
  std::string error;
  return OpenALAudioDevice::Create(&error);
}

TEST(OpenALAudioDevice, PlaysPausesAndResumesOnARealMixer) {
  auto dev = OpenSilentOpenAL();
  if (!dev) GTEST_SKIP() << "no OpenAL device opens here";
  EXPECT_EQ(dev->BackendName(), "OpenAL");

  VoiceId v = dev->CreateVoice();
  ASSERT_NE(v, kNoVoice);
  dev->SetClip(v, Tone(0.3f));
  dev->SetPitch(v, 1.5f);
  dev->SetGain(v, 0.5f);
  dev->SetSpatial(v, true);
  dev->SetPosition(v, {1, 0, 0});
  dev->Play(v);
  EXPECT_TRUE(dev->IsPlaying(v));
  // 0.3 s at pitch 1.5 takes about 0.2 s; the 3 s limit leaves room for a slow machine.
  EXPECT_TRUE(WaitFor([&] { return dev->State(v) == VoiceState::Stopped; }, 3.0));

  MusicStream music(*dev, Tone(2.0f));
  music.Play();
  // The pause has to land well past 0, otherwise a restart could not be told from a resume below.
  ASSERT_TRUE(WaitFor([&] { return music.Position() > 0.05f; }, 3.0));
  music.Pause();
  float pausedAt = music.Position();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(music.IsPaused());
  EXPECT_FLOAT_EQ(music.Position(), pausedAt);
  music.Play();
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_GE(music.Position(), pausedAt);
  music.Stop();
  EXPECT_EQ(music.Position(), 0.0f);
}

TEST(AudioDevice, FallsBackToTheNullDeviceWhenNoOutputOpens) {
  // Replaces any value set by an earlier test, so OpenAL finds no driver to open.
  setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
  LogCapture log;
  auto dev = AudioDevice::Open();
  ASSERT_NE(dev, nullptr);
  EXPECT_EQ(dev->BackendName(), "Null");
  EXPECT_TRUE(log.Contains("Audio: no output device"));
}

TEST(AudioDevice, NullIsChosenWithoutTryingOpenAL) {
  LogCapture log;
  auto dev = AudioDevice::Open(AudioBackend::Null);
  EXPECT_EQ(dev->BackendName(), "Null");
  // The fallback logs a line starting with "Audio:"; asking for Null directly leaves no such line.
  EXPECT_FALSE(log.Contains("Audio:"));
}

}  // namespace
}  // namespace engine
