#pragma once
// The sound output of the game: voices (sources) that each play one clip, with pitch, gain,
// looping and an optional 3D position, heard by one listener.
//
// Back ends: OpenAL Soft (OpenALAudioDevice) and a silent one that records what was played
// (NullAudioDevice) for tests, bots and machines without a sound card. Open() picks one.
// Main thread only. A call with an unknown voice id does nothing (queries answer "stopped").
#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace engine {

using VoiceId = uint32_t;
inline constexpr VoiceId kNoVoice = 0;

enum class VoiceState { Stopped, Playing, Paused };

enum class AudioBackend {
  Auto,    ///< OpenAL, or the null device when no output device opens
  OpenAL,  ///< OpenAL only; still the null device (logged) when it fails
  Null,    ///< silent, records plays; the choice for headless runs
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // Opens the wanted back end; never returns null. When OpenAL cannot open an output device
  // this logs "Audio: no output device (...), sound is off" and returns a NullAudioDevice.
  static std::unique_ptr<AudioDevice> Open(AudioBackend backend = AudioBackend::Auto);

  virtual std::string_view BackendName() const = 0;  ///< "OpenAL" or "Null"

  // A new voice: stopped, no clip, pitch 1, gain 1, not looping, not spatial, at the origin.
  virtual VoiceId CreateVoice() = 0;
  virtual void DestroyVoice(VoiceId voice) = 0;

  // Stops the voice and gives it a clip (none clears it); playback restarts at 0.
  virtual void SetClip(VoiceId voice, ClipPtr clip) = 0;
  virtual void SetPitch(VoiceId voice, float pitch) = 0;  ///< speed factor, clamped to >= 0.01
  virtual void SetGain(VoiceId voice, float gain) = 0;    ///< linear, clamped to >= 0
  virtual void SetLooping(VoiceId voice, bool looping) = 0;
  virtual void SetPosition(VoiceId voice, const Vec3& position) = 0;
  // A spatial voice is placed at its position relative to the listener and fades with
  // distance; a voice that is not spatial (the default) plays at full level, centred.
  virtual void SetSpatial(VoiceId voice, bool spatial) = 0;

  // Starts from the beginning, or resumes a paused voice where it paused. Nothing without a clip.
  virtual void Play(VoiceId voice) = 0;
  virtual void Pause(VoiceId voice) = 0;  ///< keeps the playback position
  virtual void Stop(VoiceId voice) = 0;   ///< rewinds to the beginning

  virtual VoiceState State(VoiceId voice) const = 0;
  bool IsPlaying(VoiceId voice) const { return State(voice) == VoiceState::Playing; }
  // Seconds into the clip (at the clip's own rate); 0 when stopped.
  virtual float PlaybackPosition(VoiceId voice) const = 0;

  virtual void SetListener(const Vec3& position, const Vec3& forward, const Vec3& up) = 0;
  virtual void SetMasterGain(float gain) = 0;

  // Called once a frame with the unscaled frame time. The null device runs its voices on this
  // clock; OpenAL plays in real time and ignores it.
  virtual void Update(float unscaledDeltaSeconds) = 0;
};

}  // namespace engine
