/*
 * Turns typed parameters into calls on the engine's animator. The constructor asks for each
 * parameter by name once and stores the handle at the index of its enum value; later calls only
 * index those arrays, with no search by name. This needs the enums to count up from 0 with kCount
 * last, since kCount sizes the arrays and so bounds the loop that fills them.
 */
#include "gameplay/CharacterAnimator.h"

#include <cassert>

#include "engine/puppet/PoseAnimator.h"

const char* CharacterAnimator::Name(CharacterFloat p) {
  switch (p) {
    case CharacterFloat::Trick: return "trick";
    case CharacterFloat::TrickAiming: return "trickAiming";
    case CharacterFloat::AimRailBlend: return "aimRailBlend";
    case CharacterFloat::FlyingStyle: return "flyingStyle";
    // Listed in place of a default, so that a compiler checking switches can point out a new
    // enumerator that has no name yet.
    case CharacterFloat::kCount: break;
  }
  return "?";
}

const char* CharacterAnimator::Name(CharacterBool p) {
  switch (p) {
    case CharacterBool::Spinning: return "spinning";
    case CharacterBool::kCount: break;
  }
  return "?";
}

const char* CharacterAnimator::Name(CharacterTrigger p) {
  switch (p) {
    case CharacterTrigger::Aim: return "aim";
    case CharacterTrigger::AimRail: return "aimRail";
    case CharacterTrigger::Jump: return "jump";
    case CharacterTrigger::Landed: return "landed";
    case CharacterTrigger::LandedHard: return "landedHard";
    case CharacterTrigger::Reset: return "reset";
    case CharacterTrigger::kCount: break;
  }
  return "?";
}

namespace {
// E cannot be deduced from the handles, so callers name it. For CharacterTrigger, index 2 becomes
// Jump, is named "jump", and its handle lands in slot 2.
template <typename E, typename Handles, typename ResolveFn>
void ResolveAll(Handles& handles, ResolveFn resolve) {
  for (size_t i = 0; i < handles.size(); ++i) handles[i] = resolve(CharacterAnimator::Name(static_cast<E>(i)));
}
}  // namespace

CharacterAnimator::CharacterAnimator(engine::PoseAnimator& anim) : anim_(&anim) {
  ResolveAll<CharacterFloat>(floats_, [&](const char* n) { return anim.ResolveFloat(n); });
  ResolveAll<CharacterBool>(bools_, [&](const char* n) { return anim.ResolveBool(n); });
  ResolveAll<CharacterTrigger>(triggers_, [&](const char* n) { return anim.ResolveTrigger(n); });
}

// The animator must still be there; the assert checks this only in builds that keep asserts.
engine::PoseAnimator& CharacterAnimator::animator() const {
  assert(anim_);
  return *anim_.get();
}

// Const because the write goes to the animator, while the stored handles stay as they are.
void CharacterAnimator::SetFloat(CharacterFloat p, float v) const {
  animator().SetFloat(floats_[static_cast<size_t>(p)], v);
}
float CharacterAnimator::GetFloat(CharacterFloat p) const { return animator().GetFloat(floats_[static_cast<size_t>(p)]); }
void CharacterAnimator::SetBool(CharacterBool p, bool v) const { animator().SetBool(bools_[static_cast<size_t>(p)], v); }
bool CharacterAnimator::GetBool(CharacterBool p) const { return animator().GetBool(bools_[static_cast<size_t>(p)]); }
void CharacterAnimator::SetTrigger(CharacterTrigger p) const {
  animator().SetTrigger(triggers_[static_cast<size_t>(p)]);
}
void CharacterAnimator::ResetTrigger(CharacterTrigger p) const {
  animator().ResetTrigger(triggers_[static_cast<size_t>(p)]);
}
bool CharacterAnimator::IsTriggerSet(CharacterTrigger p) const {
  return animator().IsTriggerSet(triggers_[static_cast<size_t>(p)]);
}
