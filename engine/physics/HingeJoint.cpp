/*
 * Supplies Joint's build step with a Bullet hinge about the joint axis. Limits and angles are in
 * degrees on this side and converted to radians for Bullet. Both setters store the value and call
 * Changed, which rebuilds the constraint once the joint is in a world.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/scene/FieldReader.h"

namespace engine {

void HingeJoint::SetUseLimits(bool on) {
  useLimits_ = on;
  Changed();
}

void HingeJoint::SetLimits(const JointLimits& l) {
  limits_ = l;
  Changed();
}

float HingeJoint::angle() const {
  auto* h = static_cast<btHingeConstraint*>(constraint());
  return h ? h->getHingeAngle() * kRad2Deg : 0.0f;
}

std::unique_ptr<btTypedConstraint> HingeJoint::Create(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                      const btTransform& frameB) {
  // Bullet hinges turn about the frame's z axis: rotate the joint frame (x = axis) so z = axis.
  btTransform toZ(btMatrix3x3(0, 0, 1, 1, 0, 0, 0, 1, 0));
  // toZ is a pure axis swap: the hinge's z is the joint's x, its x the joint's y and its y the
  // joint's z.
  auto hinge = std::make_unique<btHingeConstraint>(a, b, frameA * toZ, frameB * toZ, false);
  if (useLimits_) hinge->setLimit(limits_.min * kDeg2Rad, limits_.max * kDeg2Rad);
  return hinge;
}

void HingeJoint::ReadJointFields(const FieldReader& f) {
  useLimits_ = f.Bool("useLimits", useLimits_);
  if (const auto* l = f.Raw("limits"); l && l->is_object()) {
    FieldReader sub = f.Sub(*l);
    limits_.min = sub.Float("min", limits_.min);
    limits_.max = sub.Float("max", limits_.max);
  }
}

}  // namespace engine
