#pragma once
// A silent audio device. Voices run on the clock of Update() (advancing the playback position
// by delta × pitch and stopping at the clip's end unless looping), and every Play() is recorded,
// so tests and bots can see what would have been heard.
#include "engine/audio/AudioDevice.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct PlayedSound {
  VoiceId voice = kNoVoice;
  std::string clip;  ///< clip name
  float pitch = 1;
  float gain = 1;
  bool looping = false;
  bool spatial = false;
  Vec3 position{0, 0, 0};
  double time = 0;       ///< device time in seconds (sum of Update deltas) when played
  bool resumed = false;  ///< true when Play() resumed a paused voice
};

class NullAudioDevice : public AudioDevice {
 public:
  std::string_view BackendName() const override { return "Null"; }

  VoiceId CreateVoice() override;
  void DestroyVoice(VoiceId voice) override;
  void SetClip(VoiceId voice, ClipPtr clip) override;
  void SetPitch(VoiceId voice, float pitch) override;
  void SetGain(VoiceId voice, float gain) override;
  void SetLooping(VoiceId voice, bool looping) override;
  void SetPosition(VoiceId voice, const Vec3& position) override;
  void SetSpatial(VoiceId voice, bool spatial) override;
  void Play(VoiceId voice) override;
  void Pause(VoiceId voice) override;
  void Stop(VoiceId voice) override;
  VoiceState State(VoiceId voice) const override;
  float PlaybackPosition(VoiceId voice) const override;
  void SetListener(const Vec3& position, const Vec3& forward, const Vec3& up) override;
  void SetMasterGain(float gain) override { masterGain_ = gain; }
  void Update(float unscaledDeltaSeconds) override;

  const std::vector<PlayedSound>& Played() const { return played_; }
  void ClearPlayed() { played_.clear(); }
  double Now() const { return now_; }
  float MasterGain() const { return masterGain_; }
  float Gain(VoiceId voice) const;  ///< 0 for an unknown voice
  size_t VoiceCount() const { return voices_.size(); }
  Vec3 ListenerPosition() const { return listener_; }

 private:
  struct Voice {
    ClipPtr clip;
    float pitch = 1, gain = 1;
    bool looping = false, spatial = false;
    Vec3 position{0, 0, 0};
    VoiceState state = VoiceState::Stopped;
    double offset = 0;  ///< seconds into the clip
  };
  Voice* Find(VoiceId voice);
  const Voice* Find(VoiceId voice) const;

  std::unordered_map<VoiceId, Voice> voices_;
  VoiceId nextId_ = 1;
  std::vector<PlayedSound> played_;
  double now_ = 0;
  float masterGain_ = 1;
  Vec3 listener_{0, 0, 0};
};

}  // namespace engine
