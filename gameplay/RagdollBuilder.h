#pragma once
// What RagdollLoader needs from the physics side to build a ragdoll onto a bone hierarchy.
// Bones are named; the implementation finds each bone's scene object under the target.
#include "gameplay/RagdollBuildPlan.h"

#include <string>

class IRagdollBuilder {
 public:
  virtual ~IRagdollBuilder() = default;
  // Removes, at once, any character joint, collider and rigid body from the bone.
  virtual void RemovePhysics(const std::string& _boneName) = 0;
  // Adds the bone's collider, with the ragdoll's physics material.
  virtual void AddCollider(const std::string& _boneName, const RagdollColliderPlan& _collider) = 0;
  // Adds the bone's rigid body: mass, interpolation, continuous dynamic collision detection.
  virtual void AddBody(const std::string& _boneName, const RagdollBodyPlan& _body) = 0;
  // Adds the character joint from the bone to the body of _joint.connectedBody, which was
  // added before.
  virtual void AddCharacterJoint(const std::string& _boneName, const RagdollJointPlan& _joint) = 0;
};
