/*
 * Runs a small state machine whose states each yield a pose from the current parameters. An
 * evaluation picks at most one transition, advances the clocks, blends from the pose held when the
 * transition began, writes the bones and then runs the foot IK. Assets and bones must be bound
 * first; without assets the pose is empty and no bone is written. Parameters are plain name maps,
 * so setting one takes effect only at the next evaluation.
 */
#include "engine/puppet/PoseAnimator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/puppet/FootIK.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
// Used to match layout names to states; a new state must be added here as well as to StateName and
// StatePose.
constexpr PoseAnimator::State kStates[] = {PoseAnimator::State::Standing, PoseAnimator::State::Aim,
                                           PoseAnimator::State::Hang,     PoseAnimator::State::Flying,
                                           PoseAnimator::State::Tuck,     PoseAnimator::State::Landing};
}

const char* PoseAnimator::StateName(State s) {
  switch (s) {
    case State::Standing: return "Standing";
    case State::Aim: return "Aim";
    case State::Hang: return "Hang";
    case State::Flying: return "Flying";
    case State::Tuck: return "Tuck";
    case State::Landing: return "Landing";
  }
  return "?";
}

void PoseAnimator::SetBool(const std::string& n, bool v) { bools_[n] = v; }
void PoseAnimator::SetFloat(const std::string& n, float v) { floats_[n] = v; }
void PoseAnimator::SetInteger(const std::string& n, int v) { ints_[n] = v; }
void PoseAnimator::SetTrigger(const std::string& n) { triggers_.insert(n); }
void PoseAnimator::ResetTrigger(const std::string& n) { triggers_.erase(n); }
bool PoseAnimator::GetBool(const std::string& n) const {
  auto it = bools_.find(n);
  return it != bools_.end() && it->second;
}
// A name never set reads as 0 and is not added to the map.
float PoseAnimator::GetFloat(const std::string& n) const {
  auto it = floats_.find(n);
  return it == floats_.end() ? 0.0f : it->second;
}
int PoseAnimator::GetInteger(const std::string& n) const {
  auto it = ints_.find(n);
  return it == ints_.end() ? 0 : it->second;
}
bool PoseAnimator::IsTriggerSet(const std::string& n) const { return triggers_.count(n) > 0; }

void PoseAnimator::ReadFields(const FieldReader& f) {
  speed = f.Float("speed", speed);
  if (f.Has("ik")) ik_.Reset(f.ComponentRef<FootIK>("ik"));
  if (f.Has("state")) {
    std::string s = f.String("state", "Standing");
    bool found = false;
    for (State st : kStates)
      if (s == StateName(st)) state_ = st, found = true;
    if (!found) f.Fail("state", "unknown state '" + s + "'");
  }
}

void PoseAnimator::Awake() {
  if (!ik_) ik_.Reset(gameObject()->GetComponent<FootIK>());
  // Assets given before waking are kept; the shared set is only the default.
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
  bones_.clear();
  if (!assets_ || !gameObject()) return;
  for (const SkeletonBone& b : assets_->skeleton.Bones()) {
    GameObject* o = gameObject()->name() == b.name ? gameObject() : gameObject()->FindInDescendants(b.name);
    if (!o) log::Error("PoseAnimator '{}': bone '{}' not found", gameObject()->Path(), b.name);
    // A missing bone still takes an empty slot, because bones_ and the pose's rotations are
    // matched by index.
    bones_.emplace_back(o);
  }
}

const Pose* PoseAnimator::Key(const char* name) const { return assets_ ? assets_->poses.Find(name) : nullptr; }

Pose PoseAnimator::StatePose() const {
  if (!assets_) return Pose{};
  // Stands in for any key pose the assets lack. The lambda returns a reference to it, so it must
  // outlive the calls below.
  Pose rest = RestPose(assets_->skeleton);
  auto key = [&](const char* n) -> const Pose& {
    const Pose* p = Key(n);
    return p ? *p : rest;
  };
  switch (state_) {
    case State::Standing: return key(kPoseStanding);
    case State::Aim: {
      // The remainder by 2 strips the back flip's offset: 2.6 gives depth about 0.6 and a crouch
      // weight of 0.5 + 0.5 x 0.6 = 0.8. Values from 1 up to 2 clamp to full depth.
      float depth = std::fmod(std::max(0.0f, GetFloat("trickAiming")), 2.0f);
      return BlendPoses(key(kPoseStanding), key(kPoseAimCrouch), 0.5f + 0.5f * std::clamp(depth, 0.0f, 1.0f));
    }
    case State::Hang:
      return BlendPoses(key(kPoseHang), key(kPoseFlying), 0.5f * std::clamp(GetFloat("aimRailBlend"), 0.0f, 1.0f));
    case State::Flying: return key(kPoseFlying);
    case State::Tuck: return key(GetFloat("trick") >= 0.5f ? kPoseTuckBack : kPoseTuckFront);
    case State::Landing: return key(kPoseLanding);
  }
  return rest;
}

void PoseAnimator::Go(State to, float blend) {
  // The fade starts from the pose last output, even one halfway through another fade, so an
  // interrupted transition does not jump.
  from_ = output_;
  state_ = to;
  stateTime_ = 0;
  fadeTime_ = blend;
  fadeElapsed_ = 0;
}

void PoseAnimator::Play(State s) {
  state_ = s;
  stateTime_ = 0;
  // A zero fade time makes the next evaluation skip blending. The bones keep their old pose until
  // then, and pending triggers stay set.
  fadeTime_ = fadeElapsed_ = 0;
  output_ = StatePose();
}

bool PoseAnimator::Fire(const char* trigger, std::initializer_list<State> from, State to, float blend) {
  if (!triggers_.count(trigger)) return false;
  // A trigger that does not suit the current state is left in the set, letting the next rule in
  // the chain be tried.
  if (std::find(from.begin(), from.end(), state_) == from.end()) return false;
  Go(to, blend);
  return true;
}

void PoseAnimator::Evaluate(float dt) {
  // Scaling here makes speed affect both the time in a state and the fades.
  dt *= speed;
  if (triggers_.count("reset")) {
    Go(State::Standing, 0.1f);
  } else {
    // The order is the priority, since || stops at the first rule that fires: with both landing
    // triggers set in Flying, landedHard wins and fades over 0.05 s.
    bool fired = Fire("aimRail", {State::Standing, State::Aim, State::Landing}, State::Hang, 0.2f) ||
                 Fire("aim", {State::Standing, State::Landing}, State::Aim, 0.2f) ||
                 Fire("jump", {State::Standing, State::Aim, State::Hang}, State::Flying, 0.15f) ||
                 Fire("landedHard", {State::Flying, State::Tuck}, State::Landing, 0.05f) ||
                 Fire("landed", {State::Flying, State::Tuck}, State::Landing, 0.1f);
    if (!fired) {
      // Reached only when no trigger fired, so a landing beats the end of a spin. stateTime_ does
      // not yet include this step's dt.
      if (state_ == State::Flying && GetBool("spinning")) Go(State::Tuck, 0.15f);
      else if (state_ == State::Tuck && !GetBool("spinning")) Go(State::Flying, 0.3f);
      else if (state_ == State::Landing && stateTime_ > 0.8f) Go(State::Standing, 0.4f);
    }
  }
  triggers_.clear();
  stateTime_ += dt;
  fadeElapsed_ += dt;

  Pose target = StatePose();
  // The clock has already advanced, so a 0.2 s fade with dt 0.05 shows a quarter of the new pose
  // at once. An empty from_ has nothing to blend and goes straight to the target.
  if (fadeTime_ > 0 && fadeElapsed_ < fadeTime_ && !from_.localRotations.empty())
    output_ = BlendPoses(from_, target, fadeElapsed_ / fadeTime_);
  else
    output_ = std::move(target);

  for (size_t i = 0; i < bones_.size() && i < output_.localRotations.size(); ++i)
    if (GameObject* b = bones_[i].get()) b->localRotation = output_.localRotations[i];
  // Must follow the bone writes, as the solver starts from the current pose. Its result stays out
  // of output_, so later fades begin from the unsolved pose.
  if (FootIK* ik = ik_.get()) ik->Solve();
}

void PoseAnimator::Update() { Evaluate(time().deltaTime); }

}  // namespace engine
