/*
 * Checks a two-bone inverse kinematics solver from the outside: a pose, a target, a bend direction
 * and a weight go in, and two rotation deltas come back with the joint positions they lead to. The
 * reach tests turn the original bones by those deltas through Apply and measure where they land,
 * so deltas and reported positions must agree. Other tests cover targets out of range, partial
 * weights and input that gives no usable direction, where the pose has to stay as it was.
 */
#include "engine/puppet/TwoBoneIK.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

// A leg of the shared skeleton: hip, knee, ankle (thigh 0.21 m, shin 0.215 m).
TwoBoneChain StraightLeg() { return {{-0.055f, 0.47f, 0}, {-0.055f, 0.26f, 0}, {-0.055f, 0.045f, 0}}; }
// The knee is already forward in z, so this pose has a bend side of its own. The thigh (0, -0.19,
// 0.09) is about 0.210 long and the shin (0, -0.2, -0.08) about 0.215, a full reach of about
// 0.426.
TwoBoneChain BentLeg() { return {{0, 0.47f, 0}, {0, 0.28f, 0.09f}, {0, 0.08f, 0.01f}}; }

// Applies the result to the chain's bone vectors, as a caller does with its bone rotations.
void Apply(const TwoBoneChain& c, const TwoBoneIKResult& r, Vec3* mid, Vec3* end) {
  *mid = c.root + r.upperDelta * (c.mid - c.root);
  *end = *mid + r.lowerDelta * (c.end - c.mid);
}

struct ReachCase {
  const char* name;
  TwoBoneChain chain;
  Vec3 target;
  Vec3 bend;
};

TEST(TwoBoneIK, ReachesReachableTargetsWithTheKneeTowardsTheBendDirection) {
  std::vector<ReachCase> cases = {
      {"straight leg, foot forward", StraightLeg(), {-0.055f, 0.15f, 0.12f}, {0, 0, 1}},
      {"straight leg, crouch", StraightLeg(), {-0.055f, 0.30f, 0.0f}, {0, 0, 1}},
      {"straight leg, foot out to the side", StraightLeg(), {-0.2f, 0.1f, 0.05f}, {0, 0, 1}},
      {"bent leg, to a step", BentLeg(), {0, 0.2f, 0.15f}, {0, 0.3f, 1}},
      {"bent leg, knee turned to the side", BentLeg(), {0.05f, 0.12f, 0.05f}, {1, 0, 0}},
      {"arm reaching up", {{0, 0.8f, 0}, {-0.17f, 0.8f, 0}, {-0.41f, 0.8f, 0}}, {-0.1f, 1.1f, 0.1f},
       {0, 0, -1}},
  };
  for (const ReachCase& c : cases) {
    SCOPED_TRACE(c.name);
    TwoBoneIKResult r = SolveTwoBoneIK(c.chain, c.target, c.bend, 1.0f);
    Vec3 mid, end;
    // Both deltas act on the original bone vectors: lowerDelta is the shin's whole turn, not an
    // extra turn on top of upperDelta.
    Apply(c.chain, r, &mid, &end);
    EXPECT_TRUE(r.reachable);
    // The target may be missed by up to a centimetre, but the reported end and the bone lengths
    // are held to a tenth of a millimetre.
    EXPECT_LT(glm::distance(end, c.target), 0.01f);
    EXPECT_LT(glm::distance(r.end, end), 1e-4f);
    EXPECT_NEAR(glm::distance(mid, c.chain.root), glm::distance(c.chain.mid, c.chain.root), 1e-4f);
    EXPECT_NEAR(glm::distance(end, mid), glm::distance(c.chain.end, c.chain.mid), 1e-4f);
    // The knee leaves the root-target line on the bend side.
    Vec3 dir = glm::normalize(c.target - c.chain.root);
    Vec3 kneeOut = (mid - c.chain.root) - glm::dot(mid - c.chain.root, dir) * dir;
    // The bend direction need be neither unit length nor square to the target line. Taking out its
    // part along the line leaves the side that the knee has to share.
    Vec3 bendOut = c.bend - glm::dot(c.bend, dir) * dir;
    EXPECT_GT(glm::dot(kneeOut, bendOut), 0.0f);
  }
}

TEST(TwoBoneIK, UnreachableTargetGivesFullExtensionAlongTheDirection) {
  TwoBoneChain leg = BentLeg();
  float length = glm::distance(leg.root, leg.mid) + glm::distance(leg.mid, leg.end);
  // The nearest of these targets is 0.5 from the hip, still beyond the leg's reach of about 0.426.
  for (Vec3 target : {Vec3(0, -2.0f, 0.5f), Vec3(3, 0.47f, 0), Vec3(0, 0.47f, -0.5f)}) {
    TwoBoneIKResult r = SolveTwoBoneIK(leg, target, {0, 0, 1}, 1.0f);
    Vec3 mid, end;
    Apply(leg, r, &mid, &end);
    EXPECT_FALSE(r.reachable);
    Vec3 expected = leg.root + glm::normalize(target - leg.root) * length;
    EXPECT_LT(glm::distance(end, expected), 1e-3f);
    // Straight: the knee lies on the line.
    EXPECT_LT(glm::distance(mid, leg.root + glm::normalize(target - leg.root) *
                                              glm::distance(leg.root, leg.mid)),
              1e-3f);
  }
}

TEST(TwoBoneIK, TooNearTargetFoldsAsFarAsTheBonesAllow) {
  TwoBoneChain leg = StraightLeg();  // thigh 0.21, shin 0.215: nearest reach 0.005
  // The target is 0.001 from the hip, inside the 0.005 that the unequal bones cannot fold below,
  // so the end stops at 0.005 instead of reaching it.
  Vec3 target = leg.root + Vec3(0, -0.001f, 0);
  TwoBoneIKResult r = SolveTwoBoneIK(leg, target, {0, 0, 1}, 1.0f);
  EXPECT_FALSE(r.reachable);
  EXPECT_NEAR(glm::distance(r.end, leg.root), 0.005f, 1e-3f);
  EXPECT_NEAR(glm::distance(r.mid, leg.root), 0.21f, 1e-4f);
}

TEST(TwoBoneIK, WeightZeroLeavesThePoseAndWeightsBlendInBetween) {
  TwoBoneChain leg = BentLeg();
  Vec3 target(0, 0.25f, 0.2f);
  TwoBoneIKResult none = SolveTwoBoneIK(leg, target, {0, 0, 1}, 0.0f);
  // Exact equality: weight zero must give the identity itself, not a rotation that is merely close
  // to it.
  EXPECT_EQ(none.upperDelta, Quat(1, 0, 0, 0));
  EXPECT_EQ(none.lowerDelta, Quat(1, 0, 0, 0));
  EXPECT_EQ(none.end, leg.end);
  EXPECT_EQ(none.mid, leg.mid);
  // Weights outside 0..1 act as the nearest limit: -3 leaves the pose, and 7 below reaches the
  // target as 1 does.
  EXPECT_EQ(SolveTwoBoneIK(leg, target, {0, 0, 1}, -3.0f).end, leg.end);

  float full = glm::distance(SolveTwoBoneIK(leg, target, {0, 0, 1}, 1.0f).end, target);
  // Half weight has no fixed position to meet; it must just end nearer the target than the start
  // pose and farther than full weight.
  float half = glm::distance(SolveTwoBoneIK(leg, target, {0, 0, 1}, 0.5f).end, target);
  float start = glm::distance(leg.end, target);
  EXPECT_LT(full, half);
  EXPECT_LT(half, start);
  EXPECT_LT(glm::distance(SolveTwoBoneIK(leg, target, {0, 0, 1}, 7.0f).end, target), 0.01f);
}

TEST(TwoBoneIK, DegenerateInputLeavesThePoseAndStaysFinite) {
  TwoBoneChain leg = StraightLeg();
  TwoBoneChain zeroBone{{0, 1, 0}, {0, 1, 0}, {0, 0.5f, 0}};
  struct Case {
    const char* name;
    TwoBoneChain chain;
    Vec3 target;
    Vec3 bend;
  };
  float nan = std::nanf("");
  std::vector<Case> cases = {
      {"zero-length bone", zeroBone, {0, 0.7f, 0.2f}, {0, 0, 1}},
      {"target on the root", leg, leg.root, {0, 0, 1}},
      {"not a number target", leg, {nan, 0, 0}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TwoBoneIKResult r = SolveTwoBoneIK(c.chain, c.target, c.bend, 1.0f);
    // A NaN compares unequal to everything, so this also fails if the bad target leaks into the
    // result.
    EXPECT_EQ(r.end, c.chain.end);
    EXPECT_EQ(r.upperDelta, Quat(1, 0, 0, 0));
  }
  // A bend direction along the target line, or none: the knee keeps its current side, or any
  // side for a straight leg, and the solution is finite.
  TwoBoneChain bent = BentLeg();
  Vec3 target(0, 0.2f, 0.05f);
  for (Vec3 bend : {glm::normalize(target - bent.root), Vec3(0)}) {
    TwoBoneIKResult r = SolveTwoBoneIK(bent, target, bend, 1.0f);
    EXPECT_LT(glm::distance(r.end, target), 0.01f);
    EXPECT_GT(r.mid.z, 0.0f);
  }
  // A straight leg and a zero bend direction leave no side to prefer. The target is 0.3 away with
  // a reach of 0.425, so the knee must still pick one and bend.
  TwoBoneIKResult straight = SolveTwoBoneIK(leg, leg.root + Vec3(0, -0.3f, 0), Vec3(0), 1.0f);
  EXPECT_TRUE(std::isfinite(straight.mid.x) && std::isfinite(straight.mid.y) &&
              std::isfinite(straight.mid.z));
  EXPECT_LT(glm::distance(straight.end, leg.root + Vec3(0, -0.3f, 0)), 0.01f);
}

TEST(TwoBoneIK, FromToRotationTurnsOneDirectionIntoTheOther) {
  // The inputs are not unit length. The second pair is opposite, where the cross product is zero
  // and gives no axis, and the third needs no turn at all.
  for (auto [from, to] : std::vector<std::pair<Vec3, Vec3>>{{{1, 0, 0}, {0, 1, 0}},
                                                            {{0, 2, 0}, {0, -3, 0}},
                                                            {{1, 1, 0}, {1, 1, 0}}}) {
    Vec3 turned = FromToRotation(from, to) * glm::normalize(from);
    EXPECT_LT(glm::distance(turned, glm::normalize(to)), 1e-5f);
  }
  EXPECT_EQ(FromToRotation(Vec3(0), Vec3(1, 0, 0)), Quat(1, 0, 0, 0));
}

}  // namespace
}  // namespace engine
