#pragma once
// Sits on the root of a character template and ties its parts together: the puppet, the
// animated model with its animator and foot IK, the bones the game reads, the root body and the
// standing collider. Names follow the fields the game's character has.
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/FootIK.h"
#include "engine/puppet/PoseAnimator.h"
#include "engine/puppet/Puppet.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

class CharacterRig : public Component {
 public:
  Ref<Puppet> pmaster;            ///< the active ragdoll
  Ref<GameObject> character;      ///< the animated model (with "HeadSkin", "BodySkin", "LegsSkin")
  Ref<PoseAnimator> anim;         ///< on the model
  Ref<FootIK> ik;                 ///< on the model
  Ref<GameObject> hips;           ///< the physical hips (what the camera follows)
  Ref<GameObject> leftFoot, rightFoot;                ///< animated feet
  Ref<GameObject> leftFootPmaster, rightFootPmaster;  ///< physical feet
  Ref<CapsuleCollider> jumpCollider;  ///< standing collider of the root
  Ref<Rigidbody> rbody;           ///< the root body
  Ref<GameObject> arrowRail;      ///< aim arrow of the bar swing
  Ref<GameObject> behaviours;     ///< where puppet behaviours go
  float movementSpeed = 1.0f;

  // Layout fields of the same names (paths below the template's root; "rbody" and
  // "jumpCollider" default to the root's own).
  void ReadFields(const FieldReader& fields) override;
  void Awake() override;
};

// Marks a drawn part of a character: the game's dresser builds the look of `characterId`'s part
// `partIndex` (0 head, 1 body, 2 legs; assets/characters/looks.json) as mesh renderers on the
// bones found by name under `bones`, and sets `characterId`.
class CharacterSkin : public Component {
 public:
  int partIndex = 0;
  int characterId = 0;
  Ref<GameObject> bones;  ///< root of the bones to draw on (the puppet's muscles or the model)

  // The bone of that name under `bones` (or `bones` itself); none when absent.
  GameObject* FindBone(const std::string& name) const;

  // Layout fields "partIndex", "characterId", "bones" (path).
  void ReadFields(const FieldReader& fields) override;
};

}  // namespace engine
