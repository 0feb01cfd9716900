/*
 * Forwards the component's fields to one device voice, which Awake creates and OnDestroy frees.
 * Changes to pitch, volume, loop or spatial reach the voice through Apply, which Play and UnPause
 * call before starting it. While device_ is null, playback calls do nothing and queries answer
 * false or 0.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"

namespace engine {

void AudioSource::Awake() {
  if (auto* sys = scene().GetSystem<AudioSystem>()) {
    device_ = &sys->device();
    voice_ = device_->CreateVoice();
  }
}

void AudioSource::Apply() {
  if (!device_) return;
  device_->SetPitch(voice_, pitch);
  device_->SetGain(voice_, volume);
  device_->SetLooping(voice_, loop);
  device_->SetSpatial(voice_, spatial);
  device_->SetPosition(voice_, gameObject()->position());
}

void AudioSource::Play() {
  if (!device_ || !clip) return;
  // loaded_ is the clip the voice already holds. For the same clip, Stop rewinds the voice, so a
  // paused one restarts instead of resuming.
  if (loaded_ != clip) {
    device_->SetClip(voice_, clip);
    loaded_ = clip;
  } else {
    device_->Stop(voice_);
  }
  Apply();
  device_->Play(voice_);
}

void AudioSource::Pause() {
  if (device_) device_->Pause(voice_);
}

void AudioSource::UnPause() {
  if (device_ && device_->State(voice_) == VoiceState::Paused) {
    Apply();
    device_->Play(voice_);
  }
}

void AudioSource::Stop() {
  if (device_) device_->Stop(voice_);
}

bool AudioSource::isPlaying() const { return device_ && device_->IsPlaying(voice_); }

float AudioSource::time() const { return device_ ? device_->PlaybackPosition(voice_) : 0.0f; }

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  if (device_) device_->DestroyVoice(voice_);
  device_ = nullptr;
  voice_ = kNoVoice;
}

}  // namespace engine
