/*
 * Carries out the audio device calls with OpenAL. Create opens the default output and its context;
 * each voice then owns one OpenAL source in voices_, and each clip is uploaded on first use to a
 * buffer in buffers_ that its voices share. Playback state is not mirrored here: State and
 * PlaybackPosition ask OpenAL. The al* calls act on the current context, so the one made current
 * in Create must stay so while the device is in use.
 */
#include "engine/audio/OpenALAudioDevice.h"

#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>

#include <algorithm>
#include <set>

namespace engine {

struct OpenALAudioDevice::Handles {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
};

// Returns null on failure, with the reason in error if the caller passed one, after releasing what
// was already opened.
std::unique_ptr<OpenALAudioDevice> OpenALAudioDevice::Create(std::string* error) {
  auto handles = std::make_unique<Handles>();
  handles->device = alcOpenDevice(nullptr);
  if (!handles->device) {
    if (error) *error = "alcOpenDevice failed";
    return nullptr;
  }
  // The game plays at most a few dozen sounds at once and no effects; the library's default of
  // 256 sources with effect sends holds about 8 MB of mixing state for nothing.
  const ALCint attributes[] = {ALC_MONO_SOURCES, kMonoSources, ALC_STEREO_SOURCES, kStereoSources,
                                 ALC_MAX_AUXILIARY_SENDS, 0, 0};
  // In the attribute list the first of the two closing zeros is the number of effect sends and the
  // second ends the list.
  handles->context = alcCreateContext(handles->device, attributes);
  if (!handles->context || !alcMakeContextCurrent(handles->context)) {
    if (error) *error = "cannot create an OpenAL context";
    // The context goes before its device, because a device that still has contexts cannot be
    // closed.
    if (handles->context) alcDestroyContext(handles->context);
    alcCloseDevice(handles->device);
    return nullptr;
  }
  // Read before the handles are moved into the new object, which leaves this pointer null.
  const ALCchar* name = alcGetString(handles->device, ALC_DEVICE_SPECIFIER);
  std::unique_ptr<OpenALAudioDevice> dev(new OpenALAudioDevice(std::move(handles)));
  dev->deviceName_ = name ? name : "";
  // Distances in metres: full level within 2 m, then fading gently.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  dev->CheckError("setting up the listener");
  return dev;
}

OpenALAudioDevice::OpenALAudioDevice(std::unique_ptr<Handles> handles) : al_(std::move(handles)) {}

OpenALAudioDevice::~OpenALAudioDevice() {
  // The deletions below act on the current context, so this device's own must be current.
  alcMakeContextCurrent(al_->context);
  for (auto& [id, v] : voices_) {
    alSourceStop(v.source);
    alDeleteSources(1, &v.source);
  }
  // Buffers go after the sources, as OpenAL refuses to delete a buffer still attached to one.
  for (auto& [clip, entry] : buffers_) alDeleteBuffers(1, &entry.second);
  // A context must not be current when it is destroyed.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(al_->context);
  alcCloseDevice(al_->device);
}

// Reading the error also clears it. OpenAL keeps the first error since the last read, so the one
// reported may stem from an earlier unchecked call, such as a pitch change, and not from the step
// named in what.
void OpenALAudioDevice::CheckError(const char* what) const {
  ALenum err = alGetError();
  if (err == AL_NO_ERROR) return;
  // One line per kind of failure is enough; a broken device would otherwise flood the log.
  static std::set<std::string> reported;
  // The same code is logged once for each step: an error while "setting a clip" does not hide the
  // same error while "starting a voice".
  std::string key = std::string(what) + "/" + std::to_string(err);
  if (reported.insert(key).second) log::Error("Audio: OpenAL error 0x{:x} while {}", err, what);
}

OpenALAudioDevice::Voice* OpenALAudioDevice::Find(VoiceId voice) {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}
const OpenALAudioDevice::Voice* OpenALAudioDevice::Find(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

// The map is keyed by the clip's address, and the entry also holds the ClipPtr. That keeps the
// clip alive, so its address cannot be reused by another clip and match the wrong buffer.
unsigned OpenALAudioDevice::BufferFor(const ClipPtr& clip) {
  auto it = buffers_.find(clip.get());
  if (it != buffers_.end()) return it->second.second;
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  // This may decode the clip, so the first SetClip with it bears that cost.
  const auto& samples = clip->Samples();
  // The size is in bytes: 44100 stereo frames are 88200 samples, or 176400 bytes. OpenAL copies
  // the data.
  alBufferData(buffer, clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
               samples.data(), static_cast<ALsizei>(samples.size() * sizeof(int16_t)),
               clip->SampleRate());
  CheckError("uploading a clip");
  buffers_.emplace(clip.get(), std::make_pair(clip, buffer));
  return buffer;
}

VoiceId OpenALAudioDevice::CreateVoice() {
  Voice v;
  alGetError();  // clear an earlier failure so the check below is about this call
  alGenSources(1, &v.source);
  if (alGetError() != AL_NO_ERROR) {
    log::Error("Audio: cannot create another OpenAL source ({} in use)", voices_.size());
    return kNoVoice;
  }
  // With OpenAL's default rolloff of 1, the gain beyond 2 m is 2 / (2 + (d - 2)), so a voice 8 m
  // away plays at 0.25.
  alSourcef(v.source, AL_REFERENCE_DISTANCE, 2.0f);
  VoiceId id = nextId_++;
  auto& stored = voices_.emplace(id, v).first->second;
  // A fresh OpenAL source sits at a fixed point in the world, so the voice's own placement is
  // applied at once.
  ApplyPlacement(stored);
  return id;
}

void OpenALAudioDevice::DestroyVoice(VoiceId voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  alSourceStop(it->second.source);
  alDeleteSources(1, &it->second.source);
  voices_.erase(it);
}

void OpenALAudioDevice::SetClip(VoiceId voice, ClipPtr clip) {
  Voice* v = Find(voice);
  if (!v) return;
  // OpenAL rejects a buffer change on a playing or paused source, so it is stopped first. Buffer 0
  // detaches the old clip.
  alSourceStop(v->source);
  alSourcei(v->source, AL_BUFFER, clip ? static_cast<ALint>(BufferFor(clip)) : 0);
  v->clip = std::move(clip);
  CheckError("setting a clip");
}

void OpenALAudioDevice::SetPitch(VoiceId voice, float pitch) {
  // OpenAL accepts only positive pitches, so zero and negative values become 0.01.
  if (Voice* v = Find(voice)) alSourcef(v->source, AL_PITCH, std::max(pitch, 0.01f));
}
void OpenALAudioDevice::SetGain(VoiceId voice, float gain) {
  if (Voice* v = Find(voice)) alSourcef(v->source, AL_GAIN, std::max(gain, 0.0f));
}
void OpenALAudioDevice::SetLooping(VoiceId voice, bool looping) {
  if (Voice* v = Find(voice)) alSourcei(v->source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
}
void OpenALAudioDevice::SetPosition(VoiceId voice, const Vec3& position) {
  if (Voice* v = Find(voice)) {
    // Kept even while the voice is not spatial, so that a later SetSpatial(true) puts it in the
    // right place.
    v->position = position;
    ApplyPlacement(*v);
  }
}
void OpenALAudioDevice::SetSpatial(VoiceId voice, bool spatial) {
  if (Voice* v = Find(voice)) {
    v->spatial = spatial;
    ApplyPlacement(*v);
  }
}

void OpenALAudioDevice::ApplyPlacement(const Voice& v) {
  // OpenAL positions mono buffers only; a stereo clip is played without panning or distance fade
  // even when spatial is set.
  if (v.spatial) {
    alSourcei(v.source, AL_SOURCE_RELATIVE, AL_FALSE);
    alSource3f(v.source, AL_POSITION, v.position.x, v.position.y, v.position.z);
  } else {
    // At the listener: no panning, no distance fade.
    alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(v.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  }
}

void OpenALAudioDevice::Play(VoiceId voice) {
  Voice* v = Find(voice);
  if (!v || !v->clip) return;
  // Resumes a paused source and restarts one that is already playing.
  alSourcePlay(v->source);
  CheckError("starting a voice");
}
void OpenALAudioDevice::Pause(VoiceId voice) {
  if (Voice* v = Find(voice); v && State(voice) == VoiceState::Playing) alSourcePause(v->source);
}
void OpenALAudioDevice::Stop(VoiceId voice) {
  if (Voice* v = Find(voice)) {
    alSourceStop(v->source);
    // Stopping alone leaves the source in the stopped state; rewinding returns it to the initial
    // one, which State also reports as Stopped.
    alSourceRewind(v->source);
  }
}

VoiceState OpenALAudioDevice::State(VoiceId voice) const {
  const Voice* v = Find(voice);
  if (!v) return VoiceState::Stopped;
  // Stays at stopped if the query fails and writes nothing.
  ALint state = AL_STOPPED;
  alGetSourcei(v->source, AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING) return VoiceState::Playing;
  if (state == AL_PAUSED) return VoiceState::Paused;
  return VoiceState::Stopped;
}

float OpenALAudioDevice::PlaybackPosition(VoiceId voice) const {
  const Voice* v = Find(voice);
  if (!v) return 0.0f;
  ALfloat seconds = 0;
  alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void OpenALAudioDevice::SetListener(const Vec3& position, const Vec3& forward, const Vec3& up) {
  alListener3f(AL_POSITION, position.x, position.y, position.z);
  // OpenAL expects the forward vector first and the up vector after it, in one array.
  ALfloat orientation[6] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
  alListenerfv(AL_ORIENTATION, orientation);
}

// The listener's gain scales the output of all sources, on top of each voice's own gain.
void OpenALAudioDevice::SetMasterGain(float gain) { alListenerf(AL_GAIN, std::max(gain, 0.0f)); }

}  // namespace engine
