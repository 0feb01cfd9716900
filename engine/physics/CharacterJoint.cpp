/*
 * Ties two bodies together at a point with a Bullet 6-DoF constraint whose linear axes are locked
 * and whose three angular axes carry the twist and swing ranges. Create turns the stored degrees
 * into hard stops, but leaves an axis free when its limit spring is above zero. For those axes
 * BeforeStep measures the excess through angles() and applies a spring and damper torque instead.
 * Both paths read the same limit fields, so a change to their order or sign must be made in both.
 */
#include "engine/physics/CharacterJoint.h"

#include <algorithm>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/FieldReader.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// The middle axis of the XYZ order must stay inside +-90 degrees.
constexpr float kMaxSwing1 = 85.0f;

// The value passed in serves as the default. A plain number replaces only the limit and keeps the
// bounciness, and an object may give either field alone.
SoftJointLimit ReadLimit(const FieldReader& f, const std::string& name, SoftJointLimit l) {
  const auto* raw = f.Raw(name);
  if (!raw) return l;
  if (raw->is_number()) {
    l.limit = f.Float(name, l.limit);
  } else if (raw->is_object()) {
    FieldReader sub = f.Sub(*raw);
    l.limit = sub.Float("limit", l.limit);
    l.bounciness = sub.Float("bounciness", l.bounciness);
  } else {
    f.Fail(name, "expected a number or {limit, bounciness}");
  }
  return l;
}

// Anything but an object leaves both the spring and the damper as they were passed in.
SoftJointLimitSpring ReadSpring(const FieldReader& f, const std::string& name, SoftJointLimitSpring s) {
  if (const auto* raw = f.Raw(name); raw && raw->is_object()) {
    FieldReader sub = f.Sub(*raw);
    s.spring = sub.Float("spring", s.spring);
    s.damper = sub.Float("damper", s.damper);
  }
  return s;
}

}  // namespace

CharacterJoint::CharacterJoint() = default;

// Like the setters below, it stores the value before calling Changed(), so that call already sees
// the new one.
void CharacterJoint::SetSwingAxis(const Vec3& a) {
  swingAxis_ = a;
  Changed();
}
void CharacterJoint::SetLowTwistLimit(const SoftJointLimit& l) {
  lowTwist_ = l;
  Changed();
}
void CharacterJoint::SetHighTwistLimit(const SoftJointLimit& l) {
  highTwist_ = l;
  Changed();
}
void CharacterJoint::SetSwing1Limit(const SoftJointLimit& l) {
  swing1_ = l;
  Changed();
}
void CharacterJoint::SetSwing2Limit(const SoftJointLimit& l) {
  swing2_ = l;
  Changed();
}
void CharacterJoint::SetTwistLimitSpring(const SoftJointLimitSpring& s) {
  twistSpring_ = s;
  Changed();
}
void CharacterJoint::SetSwingLimitSpring(const SoftJointLimitSpring& s) {
  swingSpring_ = s;
  Changed();
}

Vec3 CharacterJoint::angles() const {
  // The cast relies on Create building exactly this constraint type.
  auto* j = static_cast<btGeneric6DofSpring2Constraint*>(constraint());
  if (!j) return Vec3(0);
  // Recomputes the angles from the bodies' present transforms; without it getAngle would return
  // those of the last calculation.
  j->calculateTransforms();
  // The constraint reports each angle with the opposite sign of the body's rotation.
  return Vec3(-j->getAngle(0), -j->getAngle(1), -j->getAngle(2)) * kRad2Deg;
}

std::unique_ptr<btTypedConstraint> CharacterJoint::Create(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                          const btTransform& frameB) {
  // The connected body is the constraint's first body, as a parent is; the constraint then
  // reads the angles of this body's turn with the opposite sign, hence the reversed setters.
  auto j = std::make_unique<btGeneric6DofSpring2Constraint>(b, a, frameB, frameA, RO_XYZ);
  j->setLinearLowerLimit(btVector3(0, 0, 0));
  j->setLinearUpperLimit(btVector3(0, 0, 0));
  // The value is copied into the constraint here, so a later write to linearErp does not alter a
  // constraint already built.
  for (int i = 0; i < 3; ++i) j->setParam(BT_CONSTRAINT_STOP_ERP, linearErp, i);

  // Twist limits given in the wrong order are swapped rather than rejected, since Bullet takes a
  // lower limit above the upper one as a free axis.
  float low = std::min(lowTwist_.limit, highTwist_.limit), high = std::max(lowTwist_.limit, highTwist_.limit);
  float s1 = std::clamp(std::fabs(swing1_.limit), 0.0f, kMaxSwing1);
  float s2 = std::clamp(std::fabs(swing2_.limit), 0.0f, 180.0f);
  // The reversed setters negate and swap the ends: a twist range of -20 to 70 is held by Bullet as
  // -70 to 20.
  j->setAngularLowerLimitReversed(btVector3(low, -s1, -s2) * kDeg2Rad);
  j->setAngularUpperLimitReversed(btVector3(high, s1, s2) * kDeg2Rad);

  // Axes 3, 4 and 5 are twist, swing 1 and swing 2. An axis has one bounce value for both ends, so
  // the larger twist bounciness wins.
  j->setBounce(3, std::max(lowTwist_.bounciness, highTwist_.bounciness));
  j->setBounce(4, swing1_.bounciness);
  j->setBounce(5, swing2_.bounciness);
  // A soft limit is no stop in the constraint: BeforeStep pulls the body back with its spring.
  if (twistSpring_.spring > 0) j->setLimit(3, 1, -1);
  // One spring serves both swings, so both axes are freed together.
  if (swingSpring_.spring > 0) {
    j->setLimit(4, 1, -1);
    j->setLimit(5, 1, -1);
  }
  return j;
}

// Handles only the soft axes. Twist can be soft while the swings stay hard, or the reverse, so
// each axis is tested again in the loop.
void CharacterJoint::BeforeStep(float dt) {
  if (!constraint() || (twistSpring_.spring <= 0 && swingSpring_.spring <= 0)) return;
  Rigidbody* own = body();
  Rigidbody* other = connectedBody();
  if (!own) return;
  Vec3 theta = angles() * kDeg2Rad;
  const float lows[3] = {std::min(lowTwist_.limit, highTwist_.limit), -std::fabs(swing1_.limit), -std::fabs(swing2_.limit)};
  const float highs[3] = {std::max(lowTwist_.limit, highTwist_.limit), std::fabs(swing1_.limit), std::fabs(swing2_.limit)};
  const SoftJointLimitSpring* springs[3] = {&twistSpring_, &swingSpring_, &swingSpring_};
  Quat basis = own->rotation() * JointBasis();
  // With no connected body, the other side counts as standing still.
  Vec3 relative = own->angularVelocity() - (other ? other->angularVelocity() : Vec3(0));
  for (int i = 0; i < 3; ++i) {
    const SoftJointLimitSpring& s = *springs[i];
    if (s.spring <= 0) continue;
    float lo = lows[i] * kDeg2Rad, hi = highs[i] * kDeg2Rad;
    // Signed excess in radians, zero inside the range. With limits of -20 and 70 degrees, a twist
    // of 80 gives +10 degrees and one of -30 gives -10 degrees.
    float beyond = theta[i] > hi ? theta[i] - hi : theta[i] < lo ? theta[i] - lo : 0.0f;
    if (beyond == 0.0f) continue;
    Vec3 axis = basis * Vec3(i == 0, i == 1, i == 2);
    // Both terms act only past the limit. At 10 degrees beyond (0.1745 rad), a spring of 100 and
    // no relative spin give a torque of about -17.5, back towards the range.
    float torque = -s.spring * beyond - s.damper * glm::dot(relative, axis);
    own->AddTorque(axis * torque);
    // The opposite torque on the connected body keeps the pair from gaining net angular momentum.
    if (other) other->AddTorque(-axis * torque);
  }
}

// Current values are the defaults for absent fields. The fields are assigned directly, without the
// Changed() call that the setters make.
void CharacterJoint::ReadJointFields(const FieldReader& f) {
  swingAxis_ = f.Vector3("swingAxis", swingAxis_);
  lowTwist_ = ReadLimit(f, "lowTwistLimit", lowTwist_);
  highTwist_ = ReadLimit(f, "highTwistLimit", highTwist_);
  swing1_ = ReadLimit(f, "swing1Limit", swing1_);
  swing2_ = ReadLimit(f, "swing2Limit", swing2_);
  twistSpring_ = ReadSpring(f, "twistLimitSpring", twistSpring_);
  swingSpring_ = ReadSpring(f, "swingLimitSpring", swingSpring_);
  linearErp = f.Float("linearErp", linearErp);
}

}  // namespace engine
