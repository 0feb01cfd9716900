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

#include "engine/puppet/RagdollPlan.h"

using engine::RagdollBodyPlan;
using engine::RagdollBuildPlan;
using engine::RagdollColliderPlan;
using engine::RagdollColliderShape;
using engine::RagdollJointPlan;

struct RagdollPlanResult {
  std::optional<RagdollBuildPlan> plan;  // none when there are errors
  std::vector<std::string> errors;       // each names the bone and the element or value
  std::vector<std::string> warnings;     // the plan is still made
  // Errors the load logs and goes past, leaving the part out: a bone without a collider (it
  // gets none), a joint whose connected bone is not found or has no body (left unconnected).
  std::vector<std::string> passed;
  bool Ok() const { return plan.has_value(); }
  std::string ErrorText() const;  // errors joined by "; "
};

// Checks a description against a bone hierarchy and makes its plan. `_rootName` is the bone the
// ragdoll is built from (empty: the hierarchy's root); it must be described. Errors: a bone
// without a body description or with a collider that cannot be built, a missing joint, a joint
// to a bone with a body that is not above it, a vector that is not three numbers, a number that
// is not finite or out of its range (mass and sizes > 0, capsule direction 0..2, twist low <=
// high within -180..180, swing limits 0..180, axes not zero and not parallel). Passed (see
// RagdollPlanResult::passed): a bone with no collider described, a connected bone that is not in
// the hierarchy below the root or has no body. Warnings: a described bone that is not in the
// hierarchy below the root (ignored), a bone described twice (the later entry wins), anchors
// that do not meet in the hierarchy's rest pose (by more than 1 cm).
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
