/*
 * Simulates playback with numbers alone: each voice is an entry in voices_ with a state and an
 * offset in seconds. Play logs a snapshot to played_ and marks the voice as playing, while Update
 * moves now_ and the offsets forward, so without it no voice reaches its end.
 */
#include "engine/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

namespace engine {

VoiceId NullAudioDevice::CreateVoice() {
  // Ids count up from 1, leaving 0 to kNoVoice.
  VoiceId id = nextId_++;
  voices_.emplace(id, Voice{});
  return id;
}

void NullAudioDevice::DestroyVoice(VoiceId voice) { voices_.erase(voice); }

NullAudioDevice::Voice* NullAudioDevice::Find(VoiceId voice) {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}
const NullAudioDevice::Voice* NullAudioDevice::Find(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

void NullAudioDevice::SetClip(VoiceId voice, ClipPtr clip) {
  if (Voice* v = Find(voice)) {
    v->state = VoiceState::Stopped;
    v->offset = 0;
    v->clip = std::move(clip);
  }
}
void NullAudioDevice::SetPitch(VoiceId voice, float pitch) {
  if (Voice* v = Find(voice)) v->pitch = std::max(pitch, 0.01f);
}
void NullAudioDevice::SetGain(VoiceId voice, float gain) {
  if (Voice* v = Find(voice)) v->gain = std::max(gain, 0.0f);
}
void NullAudioDevice::SetLooping(VoiceId voice, bool looping) {
  if (Voice* v = Find(voice)) v->looping = looping;
}
void NullAudioDevice::SetPosition(VoiceId voice, const Vec3& position) {
  if (Voice* v = Find(voice)) v->position = position;
}
void NullAudioDevice::SetSpatial(VoiceId voice, bool spatial) {
  if (Voice* v = Find(voice)) v->spatial = spatial;
}

void NullAudioDevice::Play(VoiceId voice) {
  Voice* v = Find(voice);
  if (!v || !v->clip) return;
  // Has to be read before the state is overwritten below.
  bool resumed = v->state == VoiceState::Paused;
  if (v->state != VoiceState::Paused) v->offset = 0;  // playing again restarts, as OpenAL does
  v->state = VoiceState::Playing;
  // Copies the settings as they are now, so later setter calls do not change the record. The list
  // grows until ClearPlayed.
  played_.push_back(PlayedSound{voice, v->clip->Name(), v->pitch, v->gain, v->looping,
                                v->spatial, v->position, now_, resumed});
}

void NullAudioDevice::Pause(VoiceId voice) {
  Voice* v = Find(voice);
  if (v && v->state == VoiceState::Playing) v->state = VoiceState::Paused;
}

void NullAudioDevice::Stop(VoiceId voice) {
  if (Voice* v = Find(voice)) {
    v->state = VoiceState::Stopped;
    v->offset = 0;
  }
}

VoiceState NullAudioDevice::State(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->state : VoiceState::Stopped;
}

float NullAudioDevice::PlaybackPosition(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? static_cast<float>(v->offset) : 0.0f;
}

float NullAudioDevice::Gain(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->gain : 0.0f;
}

void NullAudioDevice::SetListener(const Vec3& position, const Vec3&, const Vec3&) {
  listener_ = position;
}

void NullAudioDevice::Update(float unscaledDeltaSeconds) {
  // A negative delta counts as 0, which keeps the clock from running backwards.
  double dt = std::max(0.0f, unscaledDeltaSeconds);
  now_ += dt;
  for (auto& [id, v] : voices_) {
    if (v.state != VoiceState::Playing) continue;
    // A playing voice has a clip: Play refuses without one, and SetClip stops the voice before
    // replacing it.
    double length = v.clip->Length();
    v.offset += dt * v.pitch;
    if (v.offset < length) continue;
    if (v.looping && length > 0) {
      // Keeps the overshoot: in a 2 s loop at offset 1.5, a 0.5 s frame at pitch 2 gives 2.5,
      // which wraps to 0.5. A clip of length 0 takes the other branch, even when looping.
      v.offset = std::fmod(v.offset, length);
    } else {
      v.state = VoiceState::Stopped;
      v.offset = 0;
    }
  }
}

}  // namespace engine
