/*
 * Puts the physics of a ragdoll onto named bones as plans describe it, one bone per call. Bone
 * finds the object for the Add methods and counts a failed lookup; when their own bone is missing
 * they add nothing. A joint connects to the rigid body its parent bone has at that moment, so
 * AddBody has to run for the parent before AddCharacterJoint. CreateFlatBones does not touch the
 * target and makes absent bone objects under a given parent.
 */
#include "engine/puppet/PhysicsRagdollBuilder.h"

#include "engine/core/Log.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/PuppetTypes.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

PhysicsRagdollBuilder::PhysicsRagdollBuilder(GameObject& target) : PhysicsRagdollBuilder(target, Options{}) {}
PhysicsRagdollBuilder::PhysicsRagdollBuilder(GameObject& target, const Options& options)
    : target_(target), options_(options) {}

GameObject* PhysicsRagdollBuilder::Bone(const std::string& name) {
  GameObject* b = target_.name() == name ? &target_ : target_.FindInDescendants(name);
  if (!b) {
    // Counts failed lookups, not distinct bones: a name missing in AddCollider and again in
    // AddBody adds 2.
    ++missing_;
    log::Error("Ragdoll builder: no bone '{}' under '{}'", name, target_.Path());
  }
  return b;
}

void PhysicsRagdollBuilder::RemovePhysics(const std::string& name) {
  GameObject* b = target_.name() == name ? &target_ : target_.FindInDescendants(name);
  if (!b) return;  // a bone of the hierarchy the target does not have: nothing to remove
  // Joints go first and the body last, so this bone does not hold a joint after its own body is
  // gone.
  for (auto* j : b->GetComponents<Joint>()) b->DestroyComponent(j);
  for (auto* c : b->GetComponents<Collider>()) b->DestroyComponent(c);
  for (auto* r : b->GetComponents<Rigidbody>()) b->DestroyComponent(r);
}

void PhysicsRagdollBuilder::AddCollider(const std::string& name, const RagdollColliderPlan& plan) {
  GameObject* b = Bone(name);
  if (!b) return;
  if (options_.tagAndLayer) {
    MuscleGroup g = MuscleGroupForBone(name);
    b->tag = MuscleGroupTag(g);
    b->layer = g == MuscleGroup::Foot ? kRagdollFootLayer : kRagdollLayer;
  }
  Collider* c = nullptr;
  switch (plan.shape) {
    case RagdollColliderShape::Box: {
      auto* box = b->AddComponent<BoxCollider>();
      box->SetSize(plan.size);
      c = box;
      break;
    }
    case RagdollColliderShape::Sphere: {
      auto* s = b->AddComponent<SphereCollider>();
      s->SetRadius(plan.radius);
      c = s;
      break;
    }
    case RagdollColliderShape::Capsule: {
      auto* cap = b->AddComponent<CapsuleCollider>();
      cap->SetDirection(plan.direction);
      cap->SetRadius(plan.radius);
      cap->SetHeight(plan.height);
      c = cap;
      break;
    }
  }
  // Centre and material apply to every shape, so they are set once through the base pointer.
  c->SetCenter(plan.center);
  c->SetMaterial(options_.material);
}

void PhysicsRagdollBuilder::AddBody(const std::string& name, const RagdollBodyPlan& plan) {
  GameObject* b = Bone(name);
  if (!b) return;
  auto* rb = b->GetComponent<Rigidbody>();
  // An existing body is reused and takes the plan's values, whereas AddCollider and
  // AddCharacterJoint add a new component at each call.
  if (!rb) rb = b->AddComponent<Rigidbody>();
  rb->SetMass(plan.mass);
  rb->interpolation = plan.interpolate ? RigidbodyInterpolation::Interpolate : RigidbodyInterpolation::None;
  rb->SetCollisionDetectionMode(plan.continuousDynamic ? CollisionDetectionMode::ContinuousDynamic
                                                       : CollisionDetectionMode::Discrete);
}

void PhysicsRagdollBuilder::AddCharacterJoint(const std::string& name, const RagdollJointPlan& plan) {
  GameObject* b = Bone(name);
  if (!b) return;
  GameObject* parent = Bone(plan.connectedBody);
  // A missing parent, or one without a rigid body, gives null here; the joint is still created,
  // with no connected body.
  Rigidbody* connected = parent ? parent->GetComponent<Rigidbody>() : nullptr;
  auto* j = b->AddComponent<CharacterJoint>();
  j->SetAutoConfigureConnectedAnchor(false);
  j->SetAnchor(plan.anchor);
  j->SetConnectedAnchor(plan.connectedAnchor);
  j->SetAxis(plan.axis);
  j->SetSwingAxis(plan.swingAxis);
  // One bounciness serves all four limits, and one spring and damper pair serves both twist and
  // swing.
  j->SetLowTwistLimit(SoftJointLimit{plan.lowTwistLimit, plan.limitBounciness});
  j->SetHighTwistLimit(SoftJointLimit{plan.highTwistLimit, plan.limitBounciness});
  j->SetSwing1Limit(SoftJointLimit{plan.swing1Limit, plan.limitBounciness});
  j->SetSwing2Limit(SoftJointLimit{plan.swing2Limit, plan.limitBounciness});
  j->SetTwistLimitSpring(SoftJointLimitSpring{plan.limitSpring, plan.limitDamper});
  j->SetSwingLimitSpring(SoftJointLimitSpring{plan.limitSpring, plan.limitDamper});
  j->SetConnectedBody(connected);
}

void PhysicsRagdollBuilder::CreateFlatBones(GameObject& parent, const Skeleton& skeleton, const RagdollBuildPlan& plan) {
  std::vector<Vec3> positions;
  std::vector<Quat> rotations;
  skeleton.ModelSpace({}, &positions, &rotations);
  for (const RagdollBodyPlan& body : plan.bodies) {
    int i = skeleton.Find(body.boneName);
    // Bodies the skeleton does not know are skipped, and so are names already found under the
    // parent, which get no duplicate.
    if (i < 0 || parent.Find(body.boneName)) continue;
    GameObject* o = parent.scene().CreateObject(body.boneName, &parent);
    // Each bone hangs directly under the parent, so its model-space pose can serve as its local
    // pose. Nested bones would need poses relative to the bone above them instead.
    o->SetLocalPosition(positions[size_t(i)]);
    o->SetLocalRotation(rotations[size_t(i)]);
  }
}

}  // namespace engine
