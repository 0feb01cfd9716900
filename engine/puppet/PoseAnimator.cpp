/*
 * Turns an animator graph into bone rotations. Bind looks up the graph's poses and the skeleton's
 * bones once and caches plain pointers to them, so whatever replaces the graph or the assets has
 * to run it again before sampling a state. Each frame Evaluate picks a transition, clears the
 * triggers, advances the clocks, samples the current state, blends it with the pose saved by Go
 * and writes the result to the bones. Poses, bones and skeleton share one index order.
 */
#include "engine/puppet/PoseAnimator.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/puppet/FootIK.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
const std::string kNoState = "(no graph)";
}

void PoseAnimator::SetGraph(std::shared_ptr<const AnimatorGraph> graph) {
  graph_ = std::move(graph);
  values_.assign(graph_ ? graph_->parameters().size() : 0, 0.0f);
  // The state index has to return to 0 before StatePose runs, as the old index may lie past the
  // end of the new graph's states.
  state_ = 0;
  stateTime_ = 0;
  fadeTime_ = fadeElapsed_ = 0;
  Bind();
  output_ = StatePose();
}

template <AnimatorParamType T>
AnimatorParam<T> PoseAnimator::Resolve(const std::string& name) const {
  int index = graph_ ? graph_->FindParameter(name, T) : -1;
  if (index < 0) {
    log::Error("PoseAnimator '{}': graph '{}' has no {} parameter '{}'", gameObject() ? gameObject()->Path() : "",
               graph_ ? graph_->name() : "(none)", AnimatorParamTypeName(T), name);
    assert(!"unknown animator parameter");
  }
  // A failed lookup still returns a handle, holding -1, which the Value functions turn into a
  // harmless slot or 0 where asserts are compiled out.
  return AnimatorParam<T>{index};
}

FloatParam PoseAnimator::ResolveFloat(const std::string& n) const { return Resolve<AnimatorParamType::Float>(n); }
BoolParam PoseAnimator::ResolveBool(const std::string& n) const { return Resolve<AnimatorParamType::Bool>(n); }
TriggerParam PoseAnimator::ResolveTrigger(const std::string& n) const {
  return Resolve<AnimatorParamType::Trigger>(n);
}

template <AnimatorParamType T>
float& PoseAnimator::Value(AnimatorParam<T> p) {
  // The handle's type is checked only here, so without asserts a handle of another type would use
  // the slot at its index. The spare slot is zeroed on each use, so a value written through a bad
  // handle is not read back later.
  assert(p.valid() && size_t(p.index) < values_.size() && graph_->parameters()[size_t(p.index)].type == T);
  // An unresolved handle was reported when it was resolved.
  if (!p.valid() || size_t(p.index) >= values_.size()) return unresolved_ = 0;
  return values_[size_t(p.index)];
}

template <AnimatorParamType T>
float PoseAnimator::Value(AnimatorParam<T> p) const {
  assert(p.valid() && size_t(p.index) < values_.size() && graph_->parameters()[size_t(p.index)].type == T);
  return p.valid() && size_t(p.index) < values_.size() ? values_[size_t(p.index)] : 0.0f;
}

void PoseAnimator::SetFloat(FloatParam p, float v) { Value(p) = v; }
void PoseAnimator::SetBool(BoolParam p, bool v) { Value(p) = v ? 1.0f : 0.0f; }
void PoseAnimator::SetTrigger(TriggerParam p) { Value(p) = 1.0f; }
void PoseAnimator::ResetTrigger(TriggerParam p) { Value(p) = 0.0f; }
float PoseAnimator::GetFloat(FloatParam p) const { return Value(p); }
bool PoseAnimator::GetBool(BoolParam p) const { return Value(p) != 0.0f; }
bool PoseAnimator::IsTriggerSet(TriggerParam p) const { return Value(p) != 0.0f; }

const std::string& PoseAnimator::stateName() const {
  return graph_ ? graph_->states()[size_t(state_)].name : kNoState;
}

void PoseAnimator::ReadFields(const FieldReader& f) {
  speed = f.Float("speed", speed);
  if (f.Has("ik")) ik_.Reset(f.ComponentRef<FootIK>("ik"));
  // The graph comes before the state: SetGraph resets the state to the first one, and the state's
  // name is looked up in the graph just set.
  if (f.Has("graph")) {
    std::string name = f.String("graph", "");
    std::shared_ptr<const AnimatorGraph> graph = PoseAssets::Graph(name);
    if (!graph) f.Fail("graph", "no animator graph '" + name + "' in the pose assets");
    SetGraph(std::move(graph));
  }
  if (f.Has("state")) {
    std::string s = f.String("state", "");
    int index = graph_ ? graph_->FindState(s) : -1;
    if (index < 0) f.Fail("state", "unknown state '" + s + "'");
    // Only the index changes here; output_ is sampled again by Awake or the next Evaluate.
    state_ = index;
  }
}

void PoseAnimator::Awake() {
  // A foot IK named in the layout, or assets given through SetAssets earlier, are kept; the
  // defaults only fill gaps.
  if (!ik_) ik_.Reset(gameObject()->GetComponent<FootIK>());
  if (!assets_) assets_ = PoseAssets::Get();
  Bind();
  output_ = StatePose();
}

void PoseAnimator::SetAssets(std::shared_ptr<const PoseAssetSet> assets) {
  assets_ = std::move(assets);
  Bind();
  output_ = StatePose();
}

void PoseAnimator::Bind() {
  // Both lists are emptied before the early return, so without assets or an object the sampled
  // pose is empty and no bone is written.
  bones_.clear();
  statePoses_.clear();
  if (!assets_ || !gameObject()) return;
  for (const SkeletonBone& b : assets_->skeleton.Bones()) {
    GameObject* o = gameObject()->name() == b.name ? gameObject() : gameObject()->FindInDescendants(b.name);
    if (!o) log::Error("PoseAnimator '{}': bone '{}' not found", gameObject()->Path(), b.name);
    // A bone that was not found still takes its slot, as null, so that later bones keep their
    // skeleton index; Evaluate skips it.
    bones_.emplace_back(o);
  }
  // Filled before the lookups below, which may hand out the address of rest_ in place of a missing
  // pose.
  rest_ = RestPose(assets_->skeleton);
  if (!graph_) return;
  auto key = [&](const std::string& name) -> const Pose* {
    if (name.empty()) return nullptr;
    // The pointer leads into the pose library that assets_ keeps alive.
    const Pose* p = assets_->poses.Find(name);
    if (p) return p;
    log::Error("PoseAnimator '{}': pose '{}' of graph '{}' not found; the rest pose stands in",
               gameObject()->Path(), name, graph_->name());
    return &rest_;
  };
  for (const AnimatorGraph::State& s : graph_->states())
    statePoses_.push_back({key(s.motion.pose), key(s.motion.other)});
}

Pose PoseAnimator::StatePose() const {
  Pose out;
  StatePoseInto(out);
  return out;
}

void PoseAnimator::StatePoseInto(Pose& out) const {
  if (!assets_ || !graph_ || statePoses_.empty()) {
    out = Pose{};
    return;
  }
  const AnimatorGraph::Motion& m = graph_->states()[size_t(state_)].motion;
  const StatePoses& p = statePoses_[size_t(state_)];
  switch (m.kind) {
    case AnimatorGraph::Motion::Kind::Pose: out = *p.a; return;
    // Blend and Choose read both pointers, so their motions need two named poses; an empty name is
    // bound as null.
    case AnimatorGraph::Motion::Kind::Blend:
      BlendPoses(*p.a, *p.b, AnimatorGraph::BlendWeight(m, values_[size_t(m.param)]), out);
      return;
    // The threshold itself counts as reached: with 0.5, a value of 0.5 gives the second pose and
    // 0.49 the first.
    case AnimatorGraph::Motion::Kind::Choose: out = values_[size_t(m.param)] >= m.threshold ? *p.b : *p.a; return;
  }
  out = rest_;
}

void PoseAnimator::Go(int to, float blend) {
  // The fade starts from the pose last output, even one halfway through another fade, so an
  // interrupted transition does not jump.
  from_ = output_;
  state_ = to;
  stateTime_ = 0;
  fadeTime_ = blend;
  fadeElapsed_ = 0;
}

void PoseAnimator::Play(const std::string& name) {
  int index = graph_ ? graph_->FindState(name) : -1;
  if (index < 0) {
    log::Error("PoseAnimator '{}': graph '{}' has no state '{}'", gameObject() ? gameObject()->Path() : "",
               graph_ ? graph_->name() : "(none)", name);
    assert(!"unknown animator state");
    return;
  }
  state_ = index;
  stateTime_ = 0;
  fadeTime_ = fadeElapsed_ = 0;
  // The pose is sampled at once for pose(), but the bones follow only at the next Evaluate.
  output_ = StatePose();
}

bool PoseAnimator::Applies(const AnimatorGraph::Transition& t) const {
  // An empty list matches whichever state is current, the transition's own target included.
  if (!t.from.empty() && std::find(t.from.begin(), t.from.end(), state_) == t.from.end()) return false;
  switch (t.when) {
    case AnimatorGraph::Transition::When::Trigger: return values_[size_t(t.param)] != 0.0f;
    case AnimatorGraph::Transition::When::BoolIs: return (values_[size_t(t.param)] != 0.0f) == t.value;
    // Evaluate tests this before adding the frame's time, and the comparison is strict. With 0.5
    // seconds and steps of 0.25, the tests see 0, 0.25, 0.5 and 0.75, so the fourth evaluation
    // fires.
    case AnimatorGraph::Transition::When::After: return stateTime_ > t.seconds;
  }
  return false;
}

void PoseAnimator::Evaluate(float dt) {
  if (!graph_) {
    if (!reportedNoGraph_) log::Error("PoseAnimator '{}' has no graph to play", gameObject()->Path());
    reportedNoGraph_ = true;
    return;
  }
  // The rate scales state time and fades alike; at 0 both stand still, yet triggers and bools can
  // still change the state.
  dt *= speed;
  for (const AnimatorGraph::Transition& t : graph_->transitions()) {
    if (!Applies(t)) continue;
    Go(t.to, t.blend);
    // Stops after one transition, since Go has changed the state that the remaining ones would be
    // tested against.
    break;
  }
  for (size_t i = 0; i < values_.size(); ++i)
    if (graph_->parameters()[i].type == AnimatorParamType::Trigger) values_[i] = 0.0f;
  stateTime_ += dt;
  // Advanced after Go, so a new fade moves in its first frame: a 0.2 second blend with a 0.05
  // second step starts at weight 0.25.
  fadeElapsed_ += dt;

  StatePoseInto(target_);
  // A zero blend time skips the division. An empty from_ is skipped because BlendPoses returns as
  // many bones as its first pose has, here none.
  if (fadeTime_ > 0 && fadeElapsed_ < fadeTime_ && !from_.localRotations.empty())
    BlendPoses(from_, target_, fadeElapsed_ / fadeTime_, output_);
  else
    output_ = target_;

  for (size_t i = 0; i < bones_.size() && i < output_.localRotations.size(); ++i)
    if (GameObject* b = bones_[i].get()) b->SetLocalRotation(output_.localRotations[i]);
  if (FootIK* ik = ik_.get()) ik->Solve();
}

void PoseAnimator::Update() { Evaluate(time().deltaTime); }

}  // namespace engine
