#pragma once
// The checked, numeric form of a ragdoll description for one bone hierarchy: which bones get a
// body, with which collider and mass, and which joint to which parent. Making the plan changes
// nothing; RagdollLoader applies it through an IRagdollBuilder.
//
// Conventions. Anchors, axes and collider centres are in the bone's local space (connectedAnchor
// in the connected bone's). A joint's angles are those of the bone's rotation relative to its
// rest orientation towards the connected body, split as swing * twist: twist about `axis`,
// positive by the right-hand rule (as engine::AngleAxis); the swing splits into swing 1 about
// `swingAxis` and swing 2 about `swing2Axis` = axis x swingAxis, limited together to the ellipse
// (swing1 / swing1Limit)^2 + (swing2 / swing2Limit)^2 <= 1.
#include "engine/core/Math.h"
#include "engine/puppet/PoseLibrary.h"
#include "gameplay/Ragdoll.h"

#include <optional>
#include <string>
#include <vector>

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

struct RagdollPlanResult {
  std::optional<RagdollBuildPlan> plan;  // none when there are errors
  std::vector<std::string> errors;       // each names the bone and the element or value
  std::vector<std::string> warnings;     // the plan is still made
  bool Ok() const { return plan.has_value(); }
  std::string ErrorText() const;  // errors joined by "; "
};

// Checks a description against a bone hierarchy and makes its plan. `_rootName` is the bone the
// ragdoll is built from (empty: the hierarchy's root); it must be described. Errors: a described
// bone outside the hierarchy below the root, a bone without a body description or with a
// collider (or none) that cannot be built, a missing joint, a joint to a bone that is not a
// described ancestor, a vector that is not three numbers, a number that is not finite or out of
// its range (mass and sizes > 0, capsule direction 0..2, twist low <= high within -180..180,
// swing limits 0..180, axes not zero and not parallel). Warnings: a bone described twice (the
// later entry wins), anchors that do not meet in the hierarchy's rest pose (by more than 1 cm).
RagdollPlanResult MakeRagdollBuildPlan(const Ragdoll& _ragdoll, const engine::Skeleton& _hierarchy,
                                       const std::string& _rootName = "");

struct RagdollJointAngles {
  float twist = 0;   // degrees, (-180, 180]
  float swing1 = 0;  // degrees
  float swing2 = 0;
};

// The joint's angles for a bone rotation relative to its rest orientation (see above).
RagdollJointAngles MeasureJointAngles(const RagdollJointPlan& _joint,
                                      const engine::Quat& _relative);
// True when those angles lie inside the joint's limits, with a tolerance in degrees.
bool WithinJointLimits(const RagdollJointPlan& _joint, const engine::Quat& _relative,
                       float _toleranceDegrees = 0.5f);
