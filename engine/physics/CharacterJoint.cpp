#include "engine/physics/CharacterJoint.h"

#include <algorithm>

#include "engine/scene/FieldReader.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// The middle axis of the XYZ order must stay inside +-90 degrees.
constexpr float kMaxSwing1 = 85.0f;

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

SoftJointLimitSpring ReadSpring(const FieldReader& f, const std::string& name, SoftJointLimitSpring s) {
  if (const auto* raw = f.Raw(name); raw && raw->is_object()) {
    FieldReader sub = f.Sub(*raw);
    s.spring = sub.Float("spring", s.spring);
    s.damper = sub.Float("damper", s.damper);
  }
  return s;
}

// A limit spring of stiffness k and damping c as the limit's error reduction and softness for
// one step dt (the usual spring-to-ERP/CFM conversion).
void SoftenLimit(btGeneric6DofSpring2Constraint& j, int axis, const SoftJointLimitSpring& s) {
  if (s.spring <= 0) return;
  float dt = Time::kFixedStep;
  float denom = dt * s.spring + std::max(0.0f, s.damper);
  j.setParam(BT_CONSTRAINT_STOP_ERP, dt * s.spring / denom, axis);
  j.setParam(BT_CONSTRAINT_STOP_CFM, 1.0f / denom, axis);
}

}  // namespace

CharacterJoint::CharacterJoint() = default;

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
  auto* j = static_cast<btGeneric6DofSpring2Constraint*>(constraint());
  if (!j) return Vec3(0);
  j->calculateTransforms();
  // The constraint reports each angle with the opposite sign of the body's rotation.
  return Vec3(-j->getAngle(0), -j->getAngle(1), -j->getAngle(2)) * kRad2Deg;
}

std::unique_ptr<btTypedConstraint> CharacterJoint::Create(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                          const btTransform& frameB) {
  auto j = std::make_unique<btGeneric6DofSpring2Constraint>(a, b, frameA, frameB, RO_XYZ);
  j->setLinearLowerLimit(btVector3(0, 0, 0));
  j->setLinearUpperLimit(btVector3(0, 0, 0));
  for (int i = 0; i < 3; ++i) j->setParam(BT_CONSTRAINT_STOP_ERP, linearErp, i);

  float low = std::min(lowTwist_.limit, highTwist_.limit), high = std::max(lowTwist_.limit, highTwist_.limit);
  float s1 = std::clamp(std::fabs(swing1_.limit), 0.0f, kMaxSwing1);
  float s2 = std::clamp(std::fabs(swing2_.limit), 0.0f, 180.0f);
  // Limits are set through the reversed setters so they read in the body's own sense of turn.
  j->setAngularLowerLimitReversed(btVector3(low, -s1, -s2) * kDeg2Rad);
  j->setAngularUpperLimitReversed(btVector3(high, s1, s2) * kDeg2Rad);

  j->setBounce(3, std::max(lowTwist_.bounciness, highTwist_.bounciness));
  j->setBounce(4, swing1_.bounciness);
  j->setBounce(5, swing2_.bounciness);
  SoftenLimit(*j, 3, twistSpring_);
  SoftenLimit(*j, 4, swingSpring_);
  SoftenLimit(*j, 5, swingSpring_);
  return j;
}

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
