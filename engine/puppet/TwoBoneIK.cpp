#include "engine/puppet/TwoBoneIK.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kTiny = 1e-6f;

// Any unit vector perpendicular to v (v not zero).
Vec3 AnyPerpendicular(const Vec3& v) {
  Vec3 other = std::fabs(v.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
  return glm::normalize(glm::cross(v, other));
}

// Unit part of v across the unit direction dir, or zero when v has (almost) none.
Vec3 Across(const Vec3& v, const Vec3& dir) {
  Vec3 p = v - glm::dot(v, dir) * dir;
  float len = glm::length(p);
  return len > 1e-4f * std::max(1.0f, glm::length(v)) ? p / len : Vec3(0.0f);
}

}  // namespace

Quat FromToRotation(const Vec3& from, const Vec3& to) {
  float lf = glm::length(from), lt = glm::length(to);
  if (lf < kTiny || lt < kTiny) return Quat(1, 0, 0, 0);
  Vec3 a = from / lf, b = to / lt;
  float c = glm::dot(a, b);
  if (c < -0.999999f) return glm::angleAxis(kPi, AnyPerpendicular(a));
  Vec3 axis = glm::cross(a, b);
  Quat q(1.0f + c, axis.x, axis.y, axis.z);
  return glm::normalize(q);
}

TwoBoneIKResult SolveTwoBoneIK(const TwoBoneChain& chain, const Vec3& target,
                               const Vec3& bendDirection, float positionWeight) {
  TwoBoneIKResult result;
  result.mid = chain.mid;
  result.end = chain.end;
  float w = Clamp01(positionWeight);
  Vec3 upper = chain.mid - chain.root;
  Vec3 lower = chain.end - chain.mid;
  float a = glm::length(upper), b = glm::length(lower);
  Vec3 toTarget = target - chain.root;
  float distance = glm::length(toTarget);
  bool finite = std::isfinite(distance) && std::isfinite(a) && std::isfinite(b) &&
                std::isfinite(glm::length(bendDirection));
  if (w <= 0.0f || !finite || a < kTiny || b < kTiny || distance < kTiny) return result;

  Vec3 dir = toTarget / distance;
  float reachMax = a + b;
  float reachMin = std::fabs(a - b);
  float d = std::clamp(distance, reachMin, reachMax);
  result.reachable = distance <= reachMax + 1e-5f && distance >= reachMin - 1e-5f;

  // The knee's side: the bend direction across the root-target line, else the knee's current
  // side, else any.
  Vec3 side = Across(bendDirection, dir);
  if (glm::length(side) < 0.5f) side = Across(upper, dir);
  if (glm::length(side) < 0.5f) side = AnyPerpendicular(dir);

  // Law of cosines: the angle at the root between the upper bone and the target line.
  float cosRoot = d > kTiny ? (a * a + d * d - b * b) / (2.0f * a * d) : 1.0f;
  cosRoot = std::clamp(cosRoot, -1.0f, 1.0f);
  float sinRoot = std::sqrt(std::max(0.0f, 1.0f - cosRoot * cosRoot));
  Vec3 newMid = chain.root + dir * (a * cosRoot) + side * (a * sinRoot);
  Vec3 newEnd = chain.root + dir * d;

  Quat upperDelta = FromToRotation(upper, newMid - chain.root);
  Quat lowerDelta = FromToRotation(upperDelta * lower, newEnd - newMid) * upperDelta;

  Quat identity(1, 0, 0, 0);
  result.upperDelta = glm::normalize(glm::slerp(identity, upperDelta, w));
  result.lowerDelta = glm::normalize(glm::slerp(identity, lowerDelta, w));
  result.mid = chain.root + result.upperDelta * upper;
  result.end = result.mid + result.lowerDelta * lower;
  return result;
}

}  // namespace engine
