#include "engine/physics/ConfigurableJoint.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/FieldReader.h"

namespace engine {

using namespace physics_detail;

namespace {

// Inverse of a body's inertia tensor about `pivot` (its own inertia plus the m r^2 of its centre
// of mass), world axes; zero for a body the drive cannot turn (none, or kinematic).
glm::mat3 InverseInertiaAbout(const Rigidbody* rb, const Vec3& pivot) {
  if (!rb || rb->isKinematic()) return glm::mat3(0.0f);
  glm::mat3 r = glm::mat3_cast(rb->rotation());
  Vec3 d = rb->inertiaTensor();
  Vec3 arm = rb->worldCenterOfMass() - pivot;
  glm::mat3 inertia = r * glm::mat3(d.x, 0, 0, 0, d.y, 0, 0, 0, d.z) * glm::transpose(r) +
                      rb->mass() * (glm::dot(arm, arm) * glm::mat3(1.0f) - glm::outerProduct(arm, arm));
  if (!(std::fabs(glm::determinant(inertia)) > 1e-18f)) return glm::mat3(0.0f);
  return glm::inverse(inertia);
}

// A gain in series with what one step can hold: (1/gain + step x invInertia)^-1. In each
// principal direction it stays below both the gain and inertia / step, whichever is smaller.
glm::mat3 HeldGain(float gain, float step, const glm::mat3& invInertia) {
  return glm::inverse(glm::mat3(1.0f / gain) + step * invInertia);
}

// Axis times angle (radians) of a rotation, the short way round.
Vec3 RotationVector(Quat q) {
  if (q.w < 0) q = -q;
  Vec3 v(q.x, q.y, q.z);
  float s = glm::length(v);
  if (s < 1e-9f) return Vec3(0);
  return v * (2.0f * std::atan2(s, q.w) / s);
}

}  // namespace

void ConfigurableJoint::SetSecondaryAxis(const Vec3& a) {
  secondaryAxis_ = a;
  Changed();
}

void ConfigurableJoint::SetTargetRotation(const Quat& q) {
  if (!Finite(q) || glm::length(q) < 1e-6f) return;
  targetRotation_ = glm::normalize(q);
  if (Rigidbody* own = body(); own && own->IsInWorld()) own->WakeUp();
}

void ConfigurableJoint::SetSlerpDrive(const JointDrive& d) {
  slerpDrive_ = d;
  if (Rigidbody* own = body(); own && own->IsInWorld()) own->WakeUp();
}

Quat ConfigurableJoint::currentTurn() const {
  Rigidbody* own = body();
  if (!own || !constraint()) return Quat(1, 0, 0, 0);
  Rigidbody* other = connectedBody();
  Quat connected = other ? other->rotation() : Quat(1, 0, 0, 0);
  return glm::normalize(glm::inverse(connected * restConnected_) * own->rotation() * JointBasis());
}

std::unique_ptr<btTypedConstraint> ConfigurableJoint::Create(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                             const btTransform& frameB) {
  restConnected_ = glm::normalize(ToQuat(frameB.getRotation()));
  // The connected body first, as a parent is (the same order as the character joint).
  auto j = std::make_unique<btGeneric6DofSpring2Constraint>(b, a, frameB, frameA, RO_XYZ);
  j->setLinearLowerLimit(btVector3(0, 0, 0));
  j->setLinearUpperLimit(btVector3(0, 0, 0));
  for (int i = 0; i < 3; ++i) j->setParam(BT_CONSTRAINT_STOP_ERP, linearErp, i);
  // A lower limit above the upper one frees the axis: every turn is left to the drive.
  for (int i = 3; i < 6; ++i) j->setLimit(i, 1, -1);
  return j;
}

void ConfigurableJoint::BeforeStep(float dt) {
  const JointDrive& d = slerpDrive_;
  float k = std::max(0.0f, d.positionSpring), c = std::max(0.0f, d.positionDamper);
  if (dt <= 0 || d.maximumForce <= 0 || (k <= 0 && c <= 0)) return;
  Rigidbody* own = body();
  Rigidbody* other = connectedBody();
  if (!own || (own->isKinematic() && (!other || other->isKinematic()))) return;

  Quat connected = other ? other->rotation() : Quat(1, 0, 0, 0);
  Quat goal = connected * restConnected_ * glm::inverse(targetRotation_) * glm::inverse(JointBasis());
  Vec3 error = RotationVector(glm::normalize(goal * glm::inverse(own->rotation())));
  Vec3 spin = own->angularVelocity() - (other ? other->angularVelocity() : Vec3(0));
  Vec3 pivot = gameObject()->TransformPoint(anchor());

  // Gains above what one step can hold are lowered towards that limit (stiffness I / dt^2,
  // damping I / dt, I being the inertia the drive turns about the joint), so no setting blows up.
  glm::mat3 invInertia = InverseInertiaAbout(own, pivot) + InverseInertiaAbout(other, pivot);
  if (invInertia == glm::mat3(0.0f)) return;
  Vec3 torque(0.0f);
  if (k > 0) torque += HeldGain(k, dt * dt, invInertia) * error;
  if (c > 0) torque -= HeldGain(c, dt, invInertia) * spin;
  float size = glm::length(torque);
  if (!std::isfinite(size) || size <= 0) return;
  if (size > d.maximumForce) torque *= d.maximumForce / size;
  if (!own->isKinematic()) own->AddTorque(torque);
  if (other && !other->isKinematic()) other->AddTorque(-torque);
}

void ConfigurableJoint::ReadJointFields(const FieldReader& f) {
  secondaryAxis_ = f.Vector3("secondaryAxis", secondaryAxis_);
  targetRotation_ = f.Rotation("targetRotation", targetRotation_);
  if (const auto* raw = f.Raw("slerpDrive"); raw && raw->is_object()) {
    FieldReader sub = f.Sub(*raw);
    slerpDrive_.positionSpring = sub.Float("positionSpring", slerpDrive_.positionSpring);
    slerpDrive_.positionDamper = sub.Float("positionDamper", slerpDrive_.positionDamper);
    slerpDrive_.maximumForce = sub.Float("maximumForce", slerpDrive_.maximumForce);
  } else if (raw) {
    f.Fail("slerpDrive", "expected {positionSpring, positionDamper, maximumForce}");
  }
  linearErp = f.Float("linearErp", linearErp);
}

}  // namespace engine
