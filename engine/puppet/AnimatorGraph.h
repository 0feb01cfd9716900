#pragma once
// An animation graph as data: named parameters (float, bool, trigger), states that each show a
// key pose or a blend of two, and transitions between them, each cross-faded over its blend time.
// A PoseAnimator plays one; the graphs themselves live in the assets (assets/animators/*.json).
//
// File (JSON):
//   {"about": "...",
//    "parameters": {"depth": "float", "held": "bool", "go": "trigger"},
//    "states": [                                    the first is where an animator starts
//      {"name": "Idle", "pose": "rest"},
//      {"name": "Bend", "blend": {"from": "rest", "to": "bent", "by": "depth",
//                                 "weights": [0.5, 1], "wrap": 2}},
//      {"name": "Hold", "choose": {"by": "depth", "threshold": 0.5, "below": "bent",
//                                  "atOrAbove": "turned"}}],
//    "transitions": [                               the first that applies fires
//      {"from": "any", "trigger": "go", "to": "Bend", "blend": 0.1},
//      {"from": ["Bend"], "when": "held", "to": "Hold", "blend": 0.15},
//      {"from": ["Hold"], "unless": "held", "to": "Bend", "blend": 0.3},
//      {"from": ["Bend"], "after": 0.8, "to": "Idle", "blend": 0.4}]}
// A blend's weight runs from weights[0] to weights[1] as its float parameter goes from 0 to 1
// (clamped); with "wrap" the parameter is first taken modulo wrap (negative values as 0). A
// choice shows "below" while its parameter is under the threshold, "atOrAbove" from it on.
// Poses are named as in the pose library the graph is read against; every name is checked.
#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine {

class PoseLibrary;

enum class AnimatorParamType { Float, Bool, Trigger };
const char* AnimatorParamTypeName(AnimatorParamType type);

// A parameter of a graph, resolved once by name (PoseAnimator::ResolveFloat ...). The type is part
// of the handle, so a float cannot be set as a trigger; a handle is only good for the graph it was
// resolved in.
template <AnimatorParamType T>
struct AnimatorParam {
  int index = -1;  ///< into AnimatorGraph::parameters(); -1 when the name did not resolve
  bool valid() const { return index >= 0; }
};
using FloatParam = AnimatorParam<AnimatorParamType::Float>;
using BoolParam = AnimatorParam<AnimatorParamType::Bool>;
using TriggerParam = AnimatorParam<AnimatorParamType::Trigger>;

class AnimatorGraph {
 public:
  struct Parameter {
    std::string name;
    AnimatorParamType type = AnimatorParamType::Float;
  };
  // What a state shows.
  struct Motion {
    enum class Kind { Pose, Blend, Choose };
    Kind kind = Kind::Pose;
    std::string pose;   ///< Pose: the pose; Blend: "from"; Choose: "below"
    std::string other;  ///< Blend: "to"; Choose: "atOrAbove"
    int param = -1;     ///< Blend, Choose: the float parameter read
    float weightAt0 = 0, weightAt1 = 1, wrap = 0;  ///< Blend
    float threshold = 0;                           ///< Choose
  };
  struct State {
    std::string name;
    Motion motion;
  };
  struct Transition {
    enum class When { Trigger, BoolIs, After };
    std::vector<int> from;  ///< states it leaves; empty for any state
    int to = 0;
    When when = When::Trigger;
    int param = -1;      ///< Trigger, BoolIs
    bool value = true;   ///< BoolIs: true for "when", false for "unless"
    float seconds = 0;   ///< After: time in the state it must have passed
    float blend = 0;     ///< cross-fade time, seconds
  };

  // Errors name the graph, the state or transition and the field.
  static std::optional<AnimatorGraph> FromJson(const nlohmann::json& json, const std::string& name,
                                               const PoseLibrary& poses, std::string* error);
  static std::optional<AnimatorGraph> LoadFile(const std::string& path, const std::string& name,
                                               const PoseLibrary& poses, std::string* error);

  const std::string& name() const { return name_; }
  const std::vector<Parameter>& parameters() const { return parameters_; }
  const std::vector<State>& states() const { return states_; }
  const std::vector<Transition>& transitions() const { return transitions_; }
  int FindParameter(const std::string& name, AnimatorParamType type) const;  // -1 when none
  int FindState(const std::string& name) const;                               // -1 when none

  // The weight a blend gives for its parameter's value.
  static float BlendWeight(const Motion& blend, float value);

 private:
  std::string name_;
  std::vector<Parameter> parameters_;
  std::vector<State> states_;
  std::vector<Transition> transitions_;
};

}  // namespace engine
