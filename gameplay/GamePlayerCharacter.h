#pragma once
// The parts of a spawned character that the racer drives, found by kind and name in the
// character's tree: the puppet (active ragdoll), the animation controller, the foot IK, the root
// body, the hips, the animated and the physical feet, the standing collider and the bar-swing
// arrow. Any part may be missing (a plain body in tests has no puppet); the racer checks.
//
// Names looked up: "Hips", "LeftFoot", "RightFoot" (animated: under the puppet's target root;
// physical: the foot muscles), "arrowRail"; the standing collider is the capsule collider on the
// root body's object (or one named "jumpCollider").
#include <optional>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/FootIK.h"
#include "engine/puppet/PoseAnimator.h"
#include "engine/puppet/Puppet.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "gameplay/CharacterAnimator.h"

struct GamePlayerCharacter {
  engine::Ref<engine::GameObject> root;     ///< the template's root object
  engine::Ref<engine::GameObject> body;     ///< the object of the root body: the character's pose
  engine::Ref<engine::Rigidbody> rbody;
  engine::Ref<engine::Puppet> pmaster;
  engine::Ref<engine::PoseAnimator> anim;
  engine::Ref<engine::FootIK> ik;
  engine::Ref<engine::GameObject> hips;
  engine::Ref<engine::GameObject> leftFoot, rightFoot;              ///< animated
  engine::Ref<engine::GameObject> leftFootPmaster, rightFootPmaster;  ///< physical
  engine::Ref<engine::Collider> jumpCollider;
  engine::Ref<engine::GameObject> arrowRail;

  static GamePlayerCharacter Bind(engine::GameObject& root);
  bool valid() const { return root && body && rbody; }

  // Animation parameters (nothing without an animation controller).
  std::optional<CharacterAnimator> animator;  ///< anim's parameters, resolved when bound
  void SetTrigger(CharacterTrigger p) const;
  void SetFloat(CharacterFloat p, float v) const;
  void SetBool(CharacterBool p, bool v) const;
  float GetFloat(CharacterFloat p) const;
};
