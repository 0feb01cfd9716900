#pragma once
// Small value types of the active ragdoll: puppet modes, muscle groups, the character's physics
// layers and the muscle-collision record handed to puppet behaviours.
#include <string>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

// Kinematic: the muscles follow the animated pose exactly. Active: the muscles are simulated,
// pulled towards the pose by pins and joint drives. Disabled: the muscles are out of the
// physics world and only show the animated pose.
enum class PuppetMode { Active, Kinematic, Disabled };

// Body regions of the muscles; the game tells the feet from everything else.
enum class MuscleGroup { Hips, Spine, Head, Arm, Leg, Foot };

// The group a bone belongs to, from its name ("LeftFoot" -> Foot, "Head" -> Head, ...).
MuscleGroup MuscleGroupForBone(const std::string& boneName);
// The collider tag of a group: "Foot", "Head", or "Body" for every other group.
const char* MuscleGroupTag(MuscleGroup group);
const char* PuppetModeName(PuppetMode mode);

// Physics layers of a character, matching the level's layers (8 ground, 9 the character's own
// colliders, 10 props). The root body (and its standing collider) sits on a layer of its own that
// the puppet keeps from colliding with the muscles; the feet are told apart by their tag.
inline constexpr int kRagdollLayer = 9;        ///< every muscle ("Body", "Head", "Foot")
inline constexpr int kRagdollFootLayer = 9;    ///< the foot muscles ("Foot")
inline constexpr int kCharacterRootLayer = 11; ///< root body, jumpCollider

// One contact of a muscle with something outside its own puppet.
struct MuscleCollision {
  int muscleIndex = -1;   ///< index into Puppet::muscles()
  Collision collision;    ///< seen from the muscle: the other collider, contacts, velocities
  bool isContinuing = false;  ///< the pair was already touching in the previous step

  Collider* collider() const { return collision.collider; }
  int contactsLength() const { return collision.contactCount; }
  float magnitude() const { return glm::length(collision.relativeVelocity); }  ///< m/s
};

}  // namespace engine
