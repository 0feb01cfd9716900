#pragma once
// Plays an animation graph (AnimatorGraph) on a skeleton's bones: the current state's pose,
// cross-faded from the last pose over each transition's blend time, driven by the graph's
// parameters. After writing the pose onto the bones it runs the foot IK, so the puppet reads the
// solved pose.
//
// Parameters are set through handles resolved once by name (ResolveFloat, ResolveBool,
// ResolveTrigger); a name the graph lacks is logged as an error with the name and asserted.
// A trigger is used by the next evaluation: it fires the first transition of the current state
// that it drives, and is dropped either way. Transitions are tried in the graph's order; the
// first that applies fires.
#include <memory>
#include <string>
#include <vector>

#include "engine/puppet/AnimatorGraph.h"
#include "engine/puppet/PoseAssets.h"
#include "engine/puppet/PoseLibrary.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

class FootIK;
class GameObject;

class PoseAnimator : public Component {
 public:
  // The graph to play, from its first state, every parameter 0. Handles resolved before are
  // only good for the same graph.
  void SetGraph(std::shared_ptr<const AnimatorGraph> graph);
  const AnimatorGraph* graph() const { return graph_.get(); }

  FloatParam ResolveFloat(const std::string& name) const;
  BoolParam ResolveBool(const std::string& name) const;
  TriggerParam ResolveTrigger(const std::string& name) const;

  void SetFloat(FloatParam p, float value);
  void SetBool(BoolParam p, bool value);
  void SetTrigger(TriggerParam p);
  void ResetTrigger(TriggerParam p);
  float GetFloat(FloatParam p) const;
  bool GetBool(BoolParam p) const;
  bool IsTriggerSet(TriggerParam p) const;

  int state() const { return state_; }  ///< index into graph()->states()
  const std::string& stateName() const;
  float stateTime() const { return stateTime_; }
  bool inTransition() const { return fadeTime_ > 0 && fadeElapsed_ < fadeTime_; }
  const Pose& pose() const { return output_; }  ///< the pose last written
  float speed = 1.0f;  ///< playback rate

  // Uses other assets (tests); the bones are bound again.
  void SetAssets(std::shared_ptr<const PoseAssetSet> assets);
  // Advances by dt, writes the pose onto the bones and runs the foot IK. Update calls it with
  // the frame's (scaled) time.
  void Evaluate(float dt);
  // Jumps to a state, by name, with no cross-fade; an unknown name is an error.
  void Play(const std::string& state);

  // Layout fields: "graph" (a graph of the pose assets, by name), "state" (initial, by name;
  // default the graph's first), "speed", "ik" (path to the FootIK; default the one on this object).
  void ReadFields(const FieldReader& fields) override;
  void Awake() override;
  void Update() override;

 private:
  template <AnimatorParamType T>
  AnimatorParam<T> Resolve(const std::string& name) const;
  template <AnimatorParamType T>
  float& Value(AnimatorParam<T> p);
  template <AnimatorParamType T>
  float Value(AnimatorParam<T> p) const;
  void Bind();
  bool Applies(const AnimatorGraph::Transition& t) const;
  void Go(int to, float blend);
  Pose StatePose() const;
  void StatePoseInto(Pose& out) const;  // the same into `out`, which keeps its room

  std::shared_ptr<const AnimatorGraph> graph_;
  std::shared_ptr<const PoseAssetSet> assets_;
  std::vector<Ref<GameObject>> bones_;  // by skeleton index
  Ref<FootIK> ik_;
  std::vector<float> values_;  // by parameter index; bools and set triggers as 1
  float unresolved_ = 0;       // what an unresolved handle reads and writes
  struct StatePoses {
    const Pose* a = nullptr;
    const Pose* b = nullptr;
  };
  std::vector<StatePoses> statePoses_;  // by state index, bound to the assets
  Pose rest_;
  bool reportedNoGraph_ = false;
  int state_ = 0;
  float stateTime_ = 0;
  Pose from_, output_;
  Pose target_;  // Evaluate's state pose, kept for its room
  float fadeTime_ = 0, fadeElapsed_ = 0;
};

}  // namespace engine
