#pragma once
// A ragdoll ready to build: per bone its collider, mass and joint to its parent, in bone space,
// and the builder that puts it onto a bone hierarchy. The game's ragdoll files are checked and
// turned into this form before anything is built.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class RagdollColliderShape { Box, Sphere, Capsule };

struct RagdollColliderPlan {
  RagdollColliderShape shape = RagdollColliderShape::Box;
  engine::Vec3 center{0.0f};  // bone space, m
  engine::Vec3 size{0.0f};    // box: full extents, m
  float radius = 0;           // sphere and capsule, m
  float height = 0;           // capsule: full height, caps included, m
  int direction = 1;          // capsule axis: 0 x, 1 y, 2 z
};

struct RagdollJointPlan {
  std::string connectedBody;  // the bone this one hangs from
  int connectedIndex = -1;    // its entry in RagdollBuildPlan::bodies
  engine::Vec3 anchor{0.0f};
  engine::Vec3 connectedAnchor{0.0f};
  engine::Vec3 axis{1, 0, 0};        // unit
  engine::Vec3 swingAxis{0, 1, 0};   // unit, made perpendicular to axis
  engine::Vec3 swing2Axis{0, 0, 1};  // axis x swingAxis
  float lowTwistLimit = 0;   // degrees, <= highTwistLimit
  float highTwistLimit = 0;  // degrees
  float swing1Limit = 0;     // degrees, 0..180
  float swing2Limit = 0;     // degrees, 0..180
  float limitSpring = 225;   // twist-limit and swing-limit springs
  float limitDamper = 10;
  float limitBounciness = 0;        // the file's bounciness values are not applied
  float limitContactDistance = 0;
};

struct RagdollBodyPlan {
  std::string boneName;
  int boneIndex = -1;                          // in the hierarchy
  std::optional<RagdollColliderPlan> collider; // none only for a bone described without one
  float mass = 0;                              // kg, > 0
  bool interpolate = true;                     // between physics steps
  bool continuousDynamic = true;               // continuous dynamic collision detection
  std::optional<RagdollJointPlan> joint;       // none for the root
};

struct RagdollBuildPlan {
  std::string rootName;
  // Every bone from the root down, in hierarchy order: their physics is removed first.
  std::vector<std::string> clearBones;
  // Root first, then the other described bones in hierarchy order; a joint's connected body
  // always comes before it.
  std::vector<RagdollBodyPlan> bodies;

  const RagdollBodyPlan* Find(const std::string& _boneName) const;
  float TotalMass() const;
};

// What the physics side offers to build a ragdoll onto a bone hierarchy. Bones are named; the
// implementation finds each bone's scene object under the target.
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

}  // namespace engine
