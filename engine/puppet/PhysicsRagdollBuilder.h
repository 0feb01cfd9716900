#pragma once
// Applies a checked ragdoll build plan (RagdollLoader::Apply) with the engine's physics
// components: each planned bone's scene object, found by name under the target, gets its
// collider, its rigid body and its character joint. Bones are built where they stand, so the
// joints take the pose at build time (the skeleton's rest pose) as their rest pose.
#include <string>

#include "engine/physics/PhysicsTypes.h"
#include "engine/puppet/PoseLibrary.h"
#include "engine/puppet/RagdollPlan.h"

namespace engine {

class GameObject;

class PhysicsRagdollBuilder : public IRagdollBuilder {
 public:
  struct Options {
    PhysicMaterial material;  ///< every collider's surface
    // Tag each bone "Foot", "Head" or "Body" by its muscle group and put it on the ragdoll
    // layers (kRagdollLayer, kRagdollFootLayer).
    bool tagAndLayer = true;
  };

  explicit PhysicsRagdollBuilder(GameObject& target);
  PhysicsRagdollBuilder(GameObject& target, const Options& options);

  void RemovePhysics(const std::string& _boneName) override;
  void AddCollider(const std::string& _boneName, const RagdollColliderPlan& _collider) override;
  void AddBody(const std::string& _boneName, const RagdollBodyPlan& _body) override;
  void AddCharacterJoint(const std::string& _boneName, const RagdollJointPlan& _joint) override;

  // Bones asked for that were not found under the target (each logged once as an error).
  int missingBones() const { return missing_; }

  // Makes one child of `parent` per skeleton bone of the plan, side by side (not nested), at the
  // bone's rest pose in `parent`'s space: the muscle objects of a puppet on that object.
  static void CreateFlatBones(GameObject& parent, const Skeleton& skeleton, const RagdollBuildPlan& plan);

 private:
  GameObject* Bone(const std::string& name);
  GameObject& target_;
  Options options_;
  int missing_ = 0;
};

}  // namespace engine
