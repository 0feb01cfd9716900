#pragma once
// Sound output through OpenAL Soft. Clips are uploaded to one buffer each on first use and
// kept until the device closes; voices are OpenAL sources.
#include "engine/audio/AudioDevice.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class OpenALAudioDevice : public AudioDevice {
 public:
  // Opens the default output device; null with `error` set when none opens.
  static std::unique_ptr<OpenALAudioDevice> Create(std::string* error);
  ~OpenALAudioDevice() override;
  OpenALAudioDevice(const OpenALAudioDevice&) = delete;
  OpenALAudioDevice& operator=(const OpenALAudioDevice&) = delete;

  // Sources the context is made for: a level plays about 15 voices at its busiest.
  static constexpr int kMonoSources = 48;
  static constexpr int kStereoSources = 8;

  std::string_view BackendName() const override { return "OpenAL"; }
  const std::string& DeviceName() const { return deviceName_; }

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
  void SetMasterGain(float gain) override;
  void Update(float) override {}

 private:
  struct Handles;
  struct Voice {
    // The OpenAL source name, held as a plain unsigned to keep OpenAL types out of this header.
    unsigned source = 0;
    ClipPtr clip;
    // Kept apart from the source, whose own position is zero while the voice is not spatial.
    Vec3 position{0, 0, 0};
    bool spatial = false;
  };
  explicit OpenALAudioDevice(std::unique_ptr<Handles> handles);
  unsigned BufferFor(const ClipPtr& clip);
  Voice* Find(VoiceId voice);
  const Voice* Find(VoiceId voice) const;
  void ApplyPlacement(const Voice& v);
  void CheckError(const char* what) const;

  std::unique_ptr<Handles> al_;
  std::string deviceName_;
  std::unordered_map<VoiceId, Voice> voices_;
  // Keyed by clip address. The stored ClipPtr keeps the clip alive, so its address cannot be
  // reused by a different clip that would then find the wrong buffer.
  std::unordered_map<const AudioClip*, std::pair<ClipPtr, unsigned>> buffers_;
  VoiceId nextId_ = 1;
};

}  // namespace engine
