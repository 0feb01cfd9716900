#pragma once
// The character's animation parameters, typed, over the engine's animator playing the character's
// graph (assets/animators/character.json, "graph": "character" in the character templates).
// Every parameter is resolved once, when the view is made; one the graph lacks is reported then
// with its name (and asserted).
//
//   floats:   Trick        "trick"         0 front flip, 1 back flip (the tuck's pose)
//             TrickAiming  "trickAiming"   aim depth 0..1, plus 2 for a back flip
//             AimRailBlend "aimRailBlend"  bar swing 0..1
//             FlyingStyle  "flyingStyle"   drives no pose
//   bools:    Spinning     "spinning"      tucked while flying
//   triggers: Aim "aim", AimRail "aimRail", Jump "jump", Landed "landed",
//             LandedHard "landedHard", Reset "reset"
#include <array>
#include <cstddef>

#include "engine/puppet/AnimatorGraph.h"
#include "engine/scene/Object.h"

namespace engine {
class PoseAnimator;
}

enum class CharacterFloat { Trick, TrickAiming, AimRailBlend, FlyingStyle, kCount };
enum class CharacterBool { Spinning, kCount };
enum class CharacterTrigger { Aim, AimRail, Jump, Landed, LandedHard, Reset, kCount };
template <typename E>
inline constexpr size_t kCountOf = static_cast<size_t>(E::kCount);

class CharacterAnimator {
 public:
  static constexpr const char* kGraph = "character";  ///< the graph's name in the pose assets

  static const char* Name(CharacterFloat p);
  static const char* Name(CharacterBool p);
  static const char* Name(CharacterTrigger p);

  explicit CharacterAnimator(engine::PoseAnimator& anim);

  void SetFloat(CharacterFloat p, float v) const;
  float GetFloat(CharacterFloat p) const;
  void SetBool(CharacterBool p, bool v) const;
  bool GetBool(CharacterBool p) const;
  void SetTrigger(CharacterTrigger p) const;
  void ResetTrigger(CharacterTrigger p) const;
  bool IsTriggerSet(CharacterTrigger p) const;

 private:
  engine::PoseAnimator& animator() const;

  engine::Ref<engine::PoseAnimator> anim_;
  std::array<engine::FloatParam, kCountOf<CharacterFloat>> floats_{};
  std::array<engine::BoolParam, kCountOf<CharacterBool>> bools_{};
  std::array<engine::TriggerParam, kCountOf<CharacterTrigger>> triggers_{};
};
