#pragma once
// Short sound effects from a fixed pool of voices. Each play takes a free voice, places it,
// plays one clip and frees the voice when the clip has run; with every voice busy the sound is
// dropped. The player's sound setting (the profile it is handed) silences every effect at the
// source.
#include <array>
#include <cassert>
#include <string>
#include <vector>

#include "content/Enums.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/scene/Component.h"

namespace engine {
class AudioSource;
class ClipLibrary;
class GameObject;
}  // namespace engine
class PlayerProfile;

class SoundManager : public engine::Component {
 public:
  static SoundManager* Instance() { return instance; }
  // The scene's sound manager; the scene always has one while the game runs.
  static SoundManager& Current() {
    assert(instance && "no sound manager in the scene");
    return *instance;
  }
  static inline SoundManager* instance = nullptr;
  static constexpr int sfxCount = 10;

  // The profile whose sound setting is read at each play; set before the first play.
  void UseProfile(const PlayerProfile& _profile) { profile_ = &_profile; }

  std::array<engine::GameObject*, sfxCount> sfxs{};

  // Clips, found by name in the clip library when the manager wakes.
  engine::ClipPtr sfx_tapButton, sfx_tapButtonSoft, sfx_startPlay;
  std::vector<engine::ClipPtr> sfx_tapButton_back;
  engine::ClipPtr sfx_switch_on, sfx_switch_off;
  engine::ClipPtr sfx_popupWin;
  engine::ClipPtr sfx_winScreen1, sfx_winScreen2, sfx_winScreen3, sfx_winScreen4, sfx_winScreen5;
  std::vector<engine::ClipPtr> sfx_bones;
  engine::ClipPtr sfx_jumpWin, sfx_loseJingle, sfx_land, sfx_pickupCoin, sfx_purchaseComplete;
  engine::ClipPtr sfx_prizeMachine_bt, sfx_prizeMachine_in, sfx_prizeMachine_spin, sfx_prizeMachine_win;
  engine::ClipPtr sfx_prizeMachine_loop;
  engine::ClipPtr sfx_unlockWorld, sfx_jumpBoy, sfx_jumpGirl, sfx_fallBoy, sfx_fallGirl, sfx_winJingle;
  engine::ClipPtr sfx_flip1, sfx_flip2, sfx_flip3, sfx_flip4, sfx_flip5;

  // Every clip name the game plays (single clips and arrays, arrays by their base name).
  static const std::vector<std::string>& ClipNames();
  static const std::vector<std::string>& ClipArrayNames();
  // The names in ClipNames/ClipArrayNames that the library cannot give.
  static std::vector<std::string> MissingClips(const engine::ClipLibrary& library);

  engine::AudioSource* PlayClipAtPoint(const engine::ClipPtr& clip, const engine::Vec3& _position, float _pitch,
                                       float _volume = 1.0f);
  engine::AudioSource* PlayClipAtPoint(const engine::ClipPtr& clip, const engine::Vec3& _position,
                                       pitchVariance _pitchVariance, float _volume = 1.0f);
  engine::AudioSource* PlayClipAtPoint(const std::vector<engine::ClipPtr>& clips, const engine::Vec3& _position,
                                       float _pitch, float _volume = 1.0f);
  engine::AudioSource* PlayClipAtPoint(const std::vector<engine::ClipPtr>& clips, const engine::Vec3& _position,
                                       pitchVariance _pitchVariance, float _volume = 1.0f);
  engine::Routine DisableInSeconds(engine::GameObject* _go, float _seconds);

  static float DrawPitch(pitchVariance v, engine::Random& random);

  void Awake() override;
  void OnDestroy() override;

 private:
  void BindClips(const engine::ClipLibrary& library);
  const PlayerProfile* profile_ = nullptr;
};
