#pragma once
// A hinge about `axis` through `anchor`, with optional angle limits (degrees, measured as the
// rotation of this body about the axis relative to the connected body).
#include "engine/physics/Joint.h"

namespace engine {

struct JointLimits {
  float min = 0.0f;  ///< degrees
  float max = 0.0f;  ///< degrees
};

class HingeJoint : public Joint {
 public:
  bool useLimits() const { return useLimits_; }
  void SetUseLimits(bool on);
  const JointLimits& limits() const { return limits_; }
  void SetLimits(const JointLimits& l);
  // Angle of the hinge in degrees (0 at the rest pose).
  float angle() const;

 protected:
  std::unique_ptr<btTypedConstraint> Create(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                            const btTransform& frameB) override;
  void ReadJointFields(const FieldReader& fields) override;  // "useLimits", "limits": {min, max}

 private:
  bool useLimits_ = false;
  JointLimits limits_;
};

}  // namespace engine
