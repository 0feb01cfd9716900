#pragma once
// A voice on a scene object: plays one clip at the object's position. Deactivating the object
// stops it; destroying it frees the voice. Without an AudioSystem in the scene it stays silent.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
 public:
  ClipPtr clip;
  float pitch = 1.0f;
  float volume = 1.0f;
  bool loop = false;
  bool spatial = false;

  void Play();
  void Pause();
  void UnPause();
  void Stop();
  bool isPlaying() const;
  float time() const;  ///< seconds into the clip
  // Applies volume or pitch changes to a playing voice.
  void Apply();

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  AudioDevice* device_ = nullptr;
  VoiceId voice_ = kNoVoice;
  ClipPtr loaded_;
};

}  // namespace engine
