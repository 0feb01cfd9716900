#pragma once
// The character's animation controller: a state per key pose, cross-faded over each
// transition's blend time, driven by parameters. After writing the pose onto the bones it runs
// the foot IK, so the puppet reads the solved pose.
//
// Parameters: triggers "aim", "aimRail", "jump", "landed", "landedHard", "reset"; floats
// "trick" (0 front, 1 back), "trickAiming" (aim depth 0..1, plus 2 for a back flip),
// "aimRailBlend" (swing 0..1), "flyingStyle"; bool "spinning". Other names are kept and read
// back but drive nothing. A trigger is used by the next evaluation: it fires its transition when
// the current state has one, and is dropped either way.
//
// States and transitions (blend time in seconds):
//   any --reset--> Standing (0.1)
//   Standing, Aim, Landing --aimRail--> Hang (0.2)     Standing, Landing --aim--> Aim (0.2)
//   Standing, Aim, Hang --jump--> Flying (0.15)
//   Flying --spinning--> Tuck (0.15)                   Tuck --not spinning--> Flying (0.3)
//   Flying, Tuck --landed--> Landing (0.1)             Flying, Tuck --landedHard--> Landing (0.05)
//   Landing after 0.8 s --> Standing (0.4)
// Poses: Standing "standing"; Aim "standing" to "aim_crouch" by 0.5 + 0.5 x aim depth; Hang
// "hang" to "flying" by aimRailBlend / 2; Flying "flying"; Tuck "tuck_front" or, with "trick"
// >= 0.5, "tuck_back"; Landing "landing".
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/puppet/PoseAssets.h"
#include "engine/puppet/PoseLibrary.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

class FootIK;
class GameObject;

class PoseAnimator : public Component {
 public:
  enum class State { Standing, Aim, Hang, Flying, Tuck, Landing };
  static const char* StateName(State s);

  void SetBool(const std::string& name, bool value);
  void SetFloat(const std::string& name, float value);
  void SetInteger(const std::string& name, int value);
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool GetBool(const std::string& name) const;
  float GetFloat(const std::string& name) const;
  int GetInteger(const std::string& name) const;
  bool IsTriggerSet(const std::string& name) const;

  State state() const { return state_; }
  float stateTime() const { return stateTime_; }
  bool inTransition() const { return fadeTime_ > 0 && fadeElapsed_ < fadeTime_; }
  const Pose& pose() const { return output_; }  ///< the pose last written
  float speed = 1.0f;  ///< playback rate

  // Uses other assets (tests); the bones are bound again.
  void SetAssets(std::shared_ptr<const PoseAssetSet> assets);
  // Advances by dt, writes the pose onto the bones and runs the foot IK. Update calls it with
  // the frame's (scaled) time.
  void Evaluate(float dt);
  // Jumps to a state with no cross-fade.
  void Play(State s);

  // Layout fields: "state" (initial, by name), "speed", "ik" (path to the FootIK; default the one
  // on this object).
  void ReadFields(const FieldReader& fields) override;
  void Awake() override;
  void Update() override;

 private:
  void Bind();
  bool Fire(const char* trigger, std::initializer_list<State> from, State to, float blend);
  void Go(State to, float blend);
  Pose StatePose() const;
  const Pose* Key(const char* name) const;

  std::shared_ptr<const PoseAssetSet> assets_;
  std::vector<Ref<GameObject>> bones_;  // by skeleton index
  Ref<FootIK> ik_;
  std::map<std::string, float> floats_;
  std::map<std::string, int> ints_;
  std::map<std::string, bool> bools_;
  std::set<std::string> triggers_;
  State state_ = State::Standing;
  float stateTime_ = 0;
  Pose from_, output_;
  float fadeTime_ = 0, fadeElapsed_ = 0;
};

}  // namespace engine
