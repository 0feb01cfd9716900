#pragma once
// The background music: one voice, not spatial, that can be paused and later resumed where it
// paused. Play() starts it from the beginning when stopped and resumes it when paused.
// The device must outlive the stream.
#include "engine/audio/AudioDevice.h"

namespace engine {

class MusicStream {
 public:
  explicit MusicStream(AudioDevice& device, ClipPtr clip = nullptr, bool looping = true);
  ~MusicStream();
  MusicStream(const MusicStream&) = delete;
  MusicStream& operator=(const MusicStream&) = delete;

  void SetClip(ClipPtr clip);  ///< stops the music
  const ClipPtr& Clip() const { return clip_; }
  void SetLooping(bool looping);

  void Play();
  void Pause();
  void Stop();
  bool IsPlaying() const { return device_.IsPlaying(voice_); }
  bool IsPaused() const { return device_.State(voice_) == VoiceState::Paused; }

  void SetVolume(float volume);  ///< linear gain
  float Volume() const { return volume_; }
  float Position() const { return device_.PlaybackPosition(voice_); }  ///< seconds
  VoiceId Voice() const { return voice_; }

 private:
  AudioDevice& device_;
  VoiceId voice_;
  ClipPtr clip_;
  float volume_ = 1;
};

}  // namespace engine
