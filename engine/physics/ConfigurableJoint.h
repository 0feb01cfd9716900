#pragma once
// A ball joint (the anchors are held together, every turn is free) with a slerp drive that turns
// this body towards `targetRotation` relative to the connected body.
//
// Joint axes: x = `axis`, y = `secondaryAxis` made square to it, z = x cross y, all in this
// object's local axes at the rest pose. `targetRotation` is read in those axes and, as the
// animation tools that feed it expect, inverted: the drive holds this body turned from its rest
// pose by targetRotation^-1 (written in the joint axes). Identity holds the rest pose.
//
// The slerp drive is a spring and damper on the whole rotation error (the short way round),
// capped at `maximumForce` (N m). It is solved implicitly with the joint's other rows, so it is
// stable for any gains. A spring and damper of 0, or a maximum force of 0, leave it limp.
#include <limits>

#include "engine/physics/Joint.h"

namespace engine {

struct JointDrive {
  float positionSpring = 0.0f;  ///< N m per rad
  float positionDamper = 0.0f;  ///< N m per rad/s
  float maximumForce = std::numeric_limits<float>::max();  ///< N m
};

class ConfigurableJoint : public Joint {
 public:
  const Vec3& secondaryAxis() const { return secondaryAxis_; }
  void SetSecondaryAxis(const Vec3& a);
  const Quat& targetRotation() const { return targetRotation_; }
  void SetTargetRotation(const Quat& q);
  const JointDrive& slerpDrive() const { return slerpDrive_; }
  void SetSlerpDrive(const JointDrive& d);
  // Error reduction of the locked linear axes (0.5 holds the joint gap under 5 mm in a spin).
  float linearErp = 0.5f;

  // This body's turn from its rest pose relative to the connected body, in the joint axes
  // (identity at rest; the drive takes it to targetRotation^-1).
  Quat currentTurn() const;

 protected:
  Vec3 SecondaryAxis() const override { return secondaryAxis_; }
  std::unique_ptr<btTypedConstraint> Create(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                            const btTransform& frameB) override;
  // "secondaryAxis" ([0,1,0]), "targetRotation" (Euler degrees), "slerpDrive"
  // ({positionSpring, positionDamper, maximumForce}), "linearErp".
  void ReadJointFields(const FieldReader& fields) override;

 private:
  friend class ConfigurableDriveConstraint;
  bool DriveActive() const;
  // Where the drive turns this body, given the connected body's rotation (world).
  Quat DriveGoal(const Quat& connectedRotation) const;

  Vec3 secondaryAxis_{0, 1, 0};
  Quat targetRotation_{1, 0, 0, 0};
  JointDrive slerpDrive_;
  Quat restConnected_{1, 0, 0, 0};  // joint axes at rest, in the connected body's (or world) frame
};

}  // namespace engine
