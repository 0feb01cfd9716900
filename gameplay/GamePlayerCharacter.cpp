/*
 * Gathers the parts of a character from its object tree and forwards animation parameters to its
 * animator. Bind takes the references from a CharacterRig on the root when there is one, and
 * otherwise searches the tree by component type and by name. Both ways initiate the puppet and
 * fill some missing parts from others, such as the body for the hips. Without an animation
 * controller the setters do nothing and the getter returns 0.
 */
#include "gameplay/GamePlayerCharacter.h"

#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/CharacterRig.h"
#include "engine/puppet/FootIK.h"
#include "engine/puppet/PoseAnimator.h"
#include "engine/puppet/Puppet.h"
#include "engine/scene/GameObject.h"

GamePlayerCharacter GamePlayerCharacter::Bind(engine::GameObject& root) {
  GamePlayerCharacter c;
  c.root = &root;
  // A character template ties its parts together itself.
  if (auto* rig = root.GetComponent<engine::CharacterRig>()) {
    c.pmaster = rig->pmaster.get();
    c.anim = rig->anim.get();
    if (c.anim) c.animator.emplace(*c.anim);
    c.ik = rig->ik.get();
    c.rbody = rig->rbody.get();
    if (!c.rbody) c.rbody = root.GetComponent<engine::Rigidbody>();
    c.body = c.rbody ? c.rbody->gameObject() : &root;
    c.hips = rig->hips.get() ? rig->hips.get() : c.body.get();
    c.leftFoot = rig->leftFoot.get();
    c.rightFoot = rig->rightFoot.get();
    // A physical foot that the rig does not name falls back to the animated one.
    c.leftFootPmaster = rig->leftFootPmaster.get() ? rig->leftFootPmaster.get() : c.leftFoot.get();
    c.rightFootPmaster = rig->rightFootPmaster.get() ? rig->rightFootPmaster.get() : c.rightFoot.get();
    c.jumpCollider = rig->jumpCollider.get();
    c.arrowRail = rig->arrowRail.get();
    if (engine::Puppet* p = c.pmaster.get()) p->Initiate();
    return c;
  }
  c.pmaster = root.GetComponentInChildren<engine::Puppet>(true);
  c.anim = root.GetComponentInChildren<engine::PoseAnimator>(true);
  if (c.anim) c.animator.emplace(*c.anim);
  c.ik = root.GetComponentInChildren<engine::FootIK>(true);
  engine::Rigidbody* rb = nullptr;
  if (engine::Puppet* p = c.pmaster.get()) {
    // The puppet is initiated before it is asked for its root body here and for its foot muscles
    // below.
    p->Initiate();
    rb = p->rootBody();
  }
  // The puppet's root body wins, then a body on the root itself, then one found below it. If there
  // is none, rbody stays null and valid() is false.
  if (!rb) rb = root.GetComponent<engine::Rigidbody>();
  if (!rb) rb = root.GetComponentInChildren<engine::Rigidbody>(true);
  c.rbody = rb;
  c.body = rb ? rb->gameObject() : &root;

  // The animated feet and hips live under the puppet's target (the model); without a puppet the
  // whole tree is searched.
  engine::GameObject* model = c.pmaster && c.pmaster->targetRoot() ? c.pmaster->targetRoot() : &root;
  c.hips = model->FindInDescendants("Hips");
  c.leftFoot = model->FindInDescendants("LeftFoot");
  c.rightFoot = model->FindInDescendants("RightFoot");
  if (engine::Puppet* p = c.pmaster.get()) {
    int l = p->FindMuscle("LeftFoot"), r = p->FindMuscle("RightFoot");
    // A negative index means the puppet has no such muscle; the animated foot then stands in
    // below.
    if (l >= 0) c.leftFootPmaster = p->muscle(l).gameObject();
    if (r >= 0) c.rightFootPmaster = p->muscle(r).gameObject();
  }
  if (!c.leftFootPmaster) c.leftFootPmaster = c.leftFoot;
  if (!c.rightFootPmaster) c.rightFootPmaster = c.rightFoot;
  if (!c.hips) c.hips = c.body;

  // A collider on the object named "jumpCollider" takes precedence over the capsule on the body.
  if (engine::GameObject* jc = root.FindInDescendants("jumpCollider")) c.jumpCollider = jc->GetComponent<engine::Collider>();
  if (!c.jumpCollider && c.body) c.jumpCollider = c.body->GetComponent<engine::CapsuleCollider>();
  c.arrowRail = root.FindInDescendants("arrowRail");
  return c;
}

// The optional animator is filled only when Bind found anim, so testing anim first guards the
// dereference here and in the methods below.
void GamePlayerCharacter::SetTrigger(CharacterTrigger p) const {
  if (anim) animator->SetTrigger(p);
}
void GamePlayerCharacter::SetFloat(CharacterFloat p, float v) const {
  if (anim) animator->SetFloat(p, v);
}
void GamePlayerCharacter::SetBool(CharacterBool p, bool v) const {
  if (anim) animator->SetBool(p, v);
}
float GamePlayerCharacter::GetFloat(CharacterFloat p) const {
  return anim ? animator->GetFloat(p) : 0.0f;
}
