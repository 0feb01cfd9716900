#pragma once
// Analytic two-bone IK (hip, knee, ankle or shoulder, elbow, wrist). Pure math: the caller
// applies the returned rotations to its bones.
#include "engine/core/Math.h"

namespace engine {

// Joint positions of the chain, in any one space (world or character).
struct TwoBoneChain {
  Vec3 root;  // hip
  Vec3 mid;   // knee
  Vec3 end;   // ankle
};

struct TwoBoneIKResult {
  // Rotations to put in front of the bones' current rotations in the chain's space:
  // newUpper = upperDelta * upper, newLower = lowerDelta * lower (lowerDelta already contains
  // upperDelta). Identity at weight 0.
  Quat upperDelta{1, 0, 0, 0};
  Quat lowerDelta{1, 0, 0, 0};
  Vec3 mid{0.0f};  // where the knee and the ankle end up
  Vec3 end{0.0f};
  bool reachable = true;  // false when the target was out of reach (too far or too near)
};

// Bends the chain so that its end reaches `target`, the knee bending towards `bendDirection`
// (a direction, not a point; only its part across the root-to-target line counts; when it has
// none, the knee keeps its current side). A target beyond reach gives the chain at full
// extension pointing at it; one nearer than the bones allow gives the chain folded as far as it
// goes. `positionWeight` (clamped to 0..1) blends from the current pose (0) to the solved one
// (1). Degenerate input (zero-length bones, a target on the root) leaves the pose.
TwoBoneIKResult SolveTwoBoneIK(const TwoBoneChain& chain, const Vec3& target,
                               const Vec3& bendDirection, float positionWeight);

// The rotation turning direction `from` into `to` by the shortest arc (identity for a zero
// vector; a half turn about some perpendicular for opposite ones).
Quat FromToRotation(const Vec3& from, const Vec3& to);

}  // namespace engine
