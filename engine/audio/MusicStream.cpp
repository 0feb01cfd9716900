/*
 * Drives one device voice, created in the constructor and destroyed with the stream; whether it is
 * playing or paused is asked of the device, not stored here.
 */
#include "engine/audio/MusicStream.h"

namespace engine {

MusicStream::MusicStream(AudioDevice& device, ClipPtr clip, bool looping)
    : device_(device), voice_(device.CreateVoice()) {
  device_.SetSpatial(voice_, false);
  device_.SetLooping(voice_, looping);
  SetClip(std::move(clip));
}

MusicStream::~MusicStream() { device_.DestroyVoice(voice_); }

void MusicStream::SetClip(ClipPtr clip) {
  clip_ = clip;
  device_.SetClip(voice_, std::move(clip));
}

void MusicStream::SetLooping(bool looping) { device_.SetLooping(voice_, looping); }

void MusicStream::Play() {
  // Playing a voice that already plays would restart it from 0, so such calls are ignored.
  if (!IsPlaying()) device_.Play(voice_);
}
void MusicStream::Pause() { device_.Pause(voice_); }
void MusicStream::Stop() { device_.Stop(voice_); }

void MusicStream::SetVolume(float volume) {
  volume_ = volume < 0 ? 0 : volume;
  device_.SetGain(voice_, volume_);
}

}  // namespace engine
