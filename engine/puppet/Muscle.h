#pragma once
// One muscle of a puppet: a simulated body part (rigid body, collider, character joint to its
// parent muscle) and the animated bone it follows.
#include <string>

#include "engine/core/Math.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/PuppetTypes.h"
#include "engine/scene/GameObject.h"

namespace engine {

struct Muscle {
  std::string name;  ///< the bone's name
  MuscleGroup group = MuscleGroup::Spine;
  // 0..1: how strongly the muscle is pulled to the animated world pose (pin) and towards the
  // animated local rotation by its joint (muscle). Both are scaled by the puppet's own weights.
  float pinWeight = 1.0f;
  float muscleWeight = 1.0f;

  Ref<GameObject> object;        ///< the muscle's scene object
  Ref<Rigidbody> rigidbody;
  Ref<CharacterJoint> joint;     ///< none for the root muscle
  Ref<GameObject> target;        ///< the animated bone
  int parentIndex = -1;          ///< muscle the joint connects to; -1 for the root muscle

  // Pose of the muscle object in its target bone's frame (identity when they coincide).
  Vec3 targetOffsetPosition{0.0f};
  Quat targetOffsetRotation{1, 0, 0, 0};

  Rigidbody* body() const { return rigidbody.get(); }
  GameObject* gameObject() const { return object.get(); }
};

}  // namespace engine
