/*
 * Keeps a fixed pool of sound objects and plays clips on them, with a voice's active flag as the
 * only record of whether it is taken. Two tables tie clip names to the manager's fields; waking
 * binds the clips through them and fills the pool. The array and pitch-variance overloads reduce
 * their choices to one clip and one pitch, then end in the single-clip overload, which claims a
 * voice and starts the routine that later switches it off. The profile has to be handed over
 * before the first play.
 */
#include "services/SoundManager.h"

#include <cassert>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "content/PlayerProfile.h"

namespace {
// The name is the key looked up in the clip library; the member pointer says which field receives
// the result.
struct ClipField {
  const char* name;
  engine::ClipPtr SoundManager::*field;
};
struct ClipArrayField {
  const char* name;
  std::vector<engine::ClipPtr> SoundManager::*field;
};

// Binding, the name list and the missing-clip check all read this table, so a new single clip
// needs a row here: without one its field stays null and playing it does nothing.
const ClipField kClips[] = {
    {"sfx_tapButton", &SoundManager::sfx_tapButton},
    {"sfx_tapButtonSoft", &SoundManager::sfx_tapButtonSoft},
    {"sfx_startPlay", &SoundManager::sfx_startPlay},
    {"sfx_switch_on", &SoundManager::sfx_switch_on},
    {"sfx_switch_off", &SoundManager::sfx_switch_off},
    {"sfx_popupWin", &SoundManager::sfx_popupWin},
    {"sfx_winScreen1", &SoundManager::sfx_winScreen1},
    {"sfx_winScreen2", &SoundManager::sfx_winScreen2},
    {"sfx_winScreen3", &SoundManager::sfx_winScreen3},
    {"sfx_winScreen4", &SoundManager::sfx_winScreen4},
    {"sfx_winScreen5", &SoundManager::sfx_winScreen5},
    {"sfx_jumpWin", &SoundManager::sfx_jumpWin},
    {"sfx_loseJingle", &SoundManager::sfx_loseJingle},
    {"sfx_land", &SoundManager::sfx_land},
    {"sfx_pickupCoin", &SoundManager::sfx_pickupCoin},
    {"sfx_purchaseComplete", &SoundManager::sfx_purchaseComplete},
    {"sfx_prizeMachine_bt", &SoundManager::sfx_prizeMachine_bt},
    {"sfx_prizeMachine_in", &SoundManager::sfx_prizeMachine_in},
    {"sfx_prizeMachine_spin", &SoundManager::sfx_prizeMachine_spin},
    {"sfx_prizeMachine_win", &SoundManager::sfx_prizeMachine_win},
    {"sfx_prizeMachine_loop", &SoundManager::sfx_prizeMachine_loop},
    {"sfx_unlockWorld", &SoundManager::sfx_unlockWorld},
    {"sfx_jumpBoy", &SoundManager::sfx_jumpBoy},
    {"sfx_jumpGirl", &SoundManager::sfx_jumpGirl},
    {"sfx_fallBoy", &SoundManager::sfx_fallBoy},
    {"sfx_fallGirl", &SoundManager::sfx_fallGirl},
    {"sfx_winJingle", &SoundManager::sfx_winJingle},
    {"sfx_flip1", &SoundManager::sfx_flip1},
    {"sfx_flip2", &SoundManager::sfx_flip2},
    {"sfx_flip3", &SoundManager::sfx_flip3},
    {"sfx_flip4", &SoundManager::sfx_flip4},
    {"sfx_flip5", &SoundManager::sfx_flip5},
};
const ClipArrayField kClipArrays[] = {
    {"sfx_tapButton_back", &SoundManager::sfx_tapButton_back},
    {"sfx_bones", &SoundManager::sfx_bones},
};
}  // namespace

const std::vector<std::string>& SoundManager::ClipNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const auto& c : kClips) v.emplace_back(c.name);
    return v;
  }();
  return names;
}

const std::vector<std::string>& SoundManager::ClipArrayNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const auto& c : kClipArrays) v.emplace_back(c.name);
    return v;
  }();
  return names;
}

// A single clip counts as missing when the library gives null, an array when it comes back empty.
std::vector<std::string> SoundManager::MissingClips(const engine::ClipLibrary& library) {
  std::vector<std::string> missing;
  for (const auto& n : ClipNames())
    if (!library.Get(n)) missing.push_back(n);
  for (const auto& n : ClipArrayNames())
    if (library.GetArray(n).empty()) missing.push_back(n);
  return missing;
}

// A name the library lacks is logged and leaves its field null or empty, which the play methods
// answer with nullptr.
void SoundManager::BindClips(const engine::ClipLibrary& library) {
  for (const auto& c : kClips) this->*(c.field) = library.Get(c.name);
  for (const auto& c : kClipArrays) this->*(c.field) = library.GetArray(c.name);
  for (const auto& n : MissingClips(library)) engine::log::Error("SoundManager: no clip named {}", n);
}

void SoundManager::Awake() {
  instance = this;
  if (auto* audio = scene().GetSystem<engine::AudioSystem>()) BindClips(audio->clips());
  auto* container = scene().CreateObject("SfxContainer");
  for (int i = 0; i < sfxCount; ++i) {
    auto* go = scene().CreateObject("TempAudio", container);
    // Inactive means free, so the whole pool starts out available.
    go->SetActive(false);
    auto* src = go->AddComponent<engine::AudioSource>();
    src->loop = false;
    src->pitch = 1;
    src->volume = 1;
    sfxs[static_cast<size_t>(i)] = go;
  }
}

void SoundManager::OnDestroy() {
  // Another manager may have woken since and taken the slot; its pointer must survive this one's
  // end.
  if (instance == this) instance = nullptr;
}

// Returns the source now playing, or nullptr when sound is off, the clip is null or no voice is
// free. The caller's hold on the source ends when the voice is switched off, since a later play
// reuses it.
engine::AudioSource* SoundManager::PlayClipAtPoint(const engine::ClipPtr& clip, const engine::Vec3& _position,
                                                   float _pitch, float _volume) {
  assert(profile_ && "SoundManager plays before it is handed the profile");
  if (!profile_->soundOn || !clip) return nullptr;
  engine::GameObject* voice = nullptr;
  for (auto* go : sfxs)
    if (go && !go->activeSelf()) {
      voice = go;
      break;
    }
  if (!voice) return nullptr;
  // Claims the voice at once, so a second play in the same frame picks another.
  voice->SetActive(true);
  voice->SetPosition(_position);
  auto* src = voice->GetComponent<engine::AudioSource>();
  // Every setting is written again because the voice may carry values from its previous play.
  src->loop = false;
  src->clip = clip;
  src->pitch = _pitch;
  src->volume = _volume;
  src->Play();
  StartRoutine(DisableInSeconds(voice, clip->Length()));
  return src;
}

// None draws nothing, so it leaves the generator's sequence untouched; Mild gives a pitch between
// 0.9 and 1.1.
float SoundManager::DrawPitch(pitchVariance v, engine::Random& random) {
  switch (v) {
    case pitchVariance::None: return 1.0f;
    case pitchVariance::Mild: return random.Range(0.9f, 1.1f);
    case pitchVariance::Medium: return random.Range(0.8f, 1.2f);
    case pitchVariance::Strong: return random.Range(0.7f, 1.3f);
  }
  return 1.0f;
}

engine::AudioSource* SoundManager::PlayClipAtPoint(const engine::ClipPtr& clip, const engine::Vec3& _position,
                                                   pitchVariance _pitchVariance, float _volume) {
  return PlayClipAtPoint(clip, _position, DrawPitch(_pitchVariance, engine::Random::Global()), _volume);
}

engine::AudioSource* SoundManager::PlayClipAtPoint(const std::vector<engine::ClipPtr>& clips,
                                                   const engine::Vec3& _position, float _pitch, float _volume) {
  // With no clips there is no index to draw.
  if (clips.empty()) return nullptr;
  // The draw comes before the sound setting is checked, so the global generator advances even when
  // muted.
  const auto& clip = clips[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(clips.size())))];
  return PlayClipAtPoint(clip, _position, _pitch, _volume);
}

engine::AudioSource* SoundManager::PlayClipAtPoint(const std::vector<engine::ClipPtr>& clips,
                                                   const engine::Vec3& _position, pitchVariance _pitchVariance,
                                                   float _volume) {
  if (clips.empty()) return nullptr;
  // Two clips make the call Range(0, 2), for index 0 or 1; a varied pitch then takes a second
  // draw.
  const auto& clip = clips[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(clips.size())))];
  return PlayClipAtPoint(clip, _position, _pitchVariance, _volume);
}

// Counts unscaled time, so changes to the game's time scale don't alter the wait. A clip of 2
// seconds holds its voice until the first frame at least 2.1 seconds after the start.
engine::Routine SoundManager::DisableInSeconds(engine::GameObject* _go, float _seconds) {
  // The object can be destroyed during the wait, hence the reference that is tested before use.
  engine::Ref<engine::GameObject> go(_go);
  const double began = time().unscaledTime;
  while (time().unscaledTime - began < _seconds + 0.1) co_await engine::WaitForFrame();
  if (go) go->SetActive(false);
}
