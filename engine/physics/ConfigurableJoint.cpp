#include "engine/physics/ConfigurableJoint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/FieldReader.h"

namespace engine {

using namespace physics_detail;

namespace {

// Axis times angle (radians) of a rotation, the short way round.
Vec3 RotationVector(Quat q) {
  if (q.w < 0) q = -q;
  Vec3 v(q.x, q.y, q.z);
  float s = glm::length(v);
  if (s < 1e-9f) return Vec3(0);
  return v * (2.0f * std::atan2(s, q.w) / s);
}

// Fixed and kinematic bodies do not turn (whatever inertia Bullet still holds for them).
btMatrix3x3 InverseInertia(const btRigidBody& b) {
  return b.getInvMass() > 0 ? b.getInvInertiaTensorWorld() : btMatrix3x3(0, 0, 0, 0, 0, 0, 0, 0, 0);
}

}  // namespace

// The joint's constraint: the locked linear rows of a 6DoF2 constraint (its angular axes free),
// then three rows of the slerp drive about the world axes. The drive rows are an implicit spring
// and damper solved with every other row: with step h, the relative spin w about an axis is
// driven to (erp / h) x error - gamma x impulse, erp = h k / (h k + c), gamma = 1 / (h (h k + c)),
// the impulse bounded by the maximum force x h. So any gains are stable, a chain of joints holds
// as stiff as asked, and the maximum force caps what the drive can give.
class ConfigurableDriveConstraint : public btTypedConstraint {
 public:
  ConfigurableDriveConstraint(std::unique_ptr<btGeneric6DofSpring2Constraint> lock, const ConfigurableJoint& joint)
      // A type of its own kind (no world code casts it to a 6DoF2 constraint by its type).
      : btTypedConstraint(MAX_CONSTRAINT_TYPE, lock->getRigidBodyA(), lock->getRigidBodyB()),
        lock_(std::move(lock)),
        joint_(joint) {}

  void getInfo1(btConstraintInfo1* info) override {
    lock_->getInfo1(info);
    lockRows_ = info->m_numConstraintRows;
    driveRows_ = joint_.DriveActive() ? 3 : 0;
    info->m_numConstraintRows += driveRows_;
  }

  void getInfo2(btConstraintInfo2* info) override {
    lock_->getInfo2(info);
    if (driveRows_ == 0) return;
    // Body A is the connected body (or the fixed body), B this joint's own body.
    const btRigidBody& a = getRigidBodyA();
    const btRigidBody& b = getRigidBodyB();
    const JointDrive& d = joint_.slerpDrive();
    float h = 1.0f / info->fps;
    float k = std::max(0.0f, d.positionSpring), c = std::max(0.0f, d.positionDamper);
    float denominator = h * k + c;
    float erp = h * k / denominator, gamma = 1.0f / (h * denominator);
    Quat goal = joint_.DriveGoal(ToQuat(a.getWorldTransform().getRotation()));
    Vec3 error = RotationVector(glm::normalize(goal * glm::inverse(ToQuat(b.getWorldTransform().getRotation()))));
    btMatrix3x3 invInertia = InverseInertia(a) + InverseInertia(b);
    float impulse = d.maximumForce * h;
    for (int r = 0; r < 3; ++r) {
      int row = (lockRows_ + r) * info->rowskip;
      btVector3 axis(r == 0, r == 1, r == 2);
      for (int i = 0; i < 3; ++i) {
        info->m_J1angularAxis[row + i] = -axis[i];
        if (info->m_J2angularAxis) info->m_J2angularAxis[row + i] = axis[i];
      }
      float inverseMass = axis.dot(invInertia * axis);
      int at = lockRows_ + r;
      info->m_constraintError[at * info->rowskip] = erp * info->fps * error[r];
      info->cfm[at * info->rowskip] = inverseMass > 0 ? gamma / inverseMass : 0.0f;
      info->m_lowerLimit[at * info->rowskip] = -impulse;
      info->m_upperLimit[at * info->rowskip] = impulse;
    }
  }

  void setParam(int num, btScalar value, int axis) override { lock_->setParam(num, value, axis); }
  btScalar getParam(int num, int axis) const override { return lock_->getParam(num, axis); }

 private:
  std::unique_ptr<btGeneric6DofSpring2Constraint> lock_;
  const ConfigurableJoint& joint_;
  int lockRows_ = 0;
  int driveRows_ = 0;
};

void ConfigurableJoint::SetSecondaryAxis(const Vec3& a) {
  secondaryAxis_ = a;
  Changed();
}

void ConfigurableJoint::SetTargetRotation(const Quat& q) {
  if (!Finite(q) || glm::length(q) < 1e-6f) {
    log::Error("ConfigurableJoint on '{}': ignoring a target rotation that is not a rotation",
               gameObject() ? gameObject()->name() : std::string());
    return;
  }
  Quat next = glm::normalize(q);
  if (next == targetRotation_) return;  // a target set again every frame lets the body sleep
  targetRotation_ = next;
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
  return std::make_unique<ConfigurableDriveConstraint>(std::move(j), *this);
}

bool ConfigurableJoint::DriveActive() const {
  return slerpDrive_.maximumForce > 0 && (slerpDrive_.positionSpring > 0 || slerpDrive_.positionDamper > 0);
}

Quat ConfigurableJoint::DriveGoal(const Quat& connectedRotation) const {
  return connectedRotation * restConnected_ * glm::inverse(targetRotation_) * glm::inverse(JointBasis());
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
