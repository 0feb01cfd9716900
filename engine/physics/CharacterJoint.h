#pragma once
// A ball joint with a twist range about `axis` and two swing ranges: swing 1 about `swingAxis`,
// swing 2 about axis x swingAxis. Limits are in degrees; a limit spring above zero makes the
// limits it serves soft: past the limit the body is pulled back by a torque of spring x excess
// (N m per rad) and damper x relative angular speed, instead of meeting a hard stop.
#include "engine/physics/Joint.h"

namespace engine {

struct SoftJointLimit {
  float limit = 0.0f;       ///< degrees
  float bounciness = 0.0f;  ///< 0..1
};

struct SoftJointLimitSpring {
  float spring = 0.0f;
  float damper = 0.0f;
};

class CharacterJoint : public Joint {
 public:
  CharacterJoint();

  const Vec3& swingAxis() const { return swingAxis_; }
  void SetSwingAxis(const Vec3& a);
  const SoftJointLimit& lowTwistLimit() const { return lowTwist_; }
  const SoftJointLimit& highTwistLimit() const { return highTwist_; }
  const SoftJointLimit& swing1Limit() const { return swing1_; }
  const SoftJointLimit& swing2Limit() const { return swing2_; }
  void SetLowTwistLimit(const SoftJointLimit& l);
  void SetHighTwistLimit(const SoftJointLimit& l);
  void SetSwing1Limit(const SoftJointLimit& l);
  void SetSwing2Limit(const SoftJointLimit& l);
  const SoftJointLimitSpring& twistLimitSpring() const { return twistSpring_; }
  const SoftJointLimitSpring& swingLimitSpring() const { return swingSpring_; }
  void SetTwistLimitSpring(const SoftJointLimitSpring& s);
  void SetSwingLimitSpring(const SoftJointLimitSpring& s);
  // Error reduction of the locked linear axes (0.5 holds the joint gap under 5 mm in a spin).
  float linearErp = 0.5f;

  // Current twist, swing 1 and swing 2 angles in degrees, signed like the limits.
  Vec3 angles() const;

 protected:
  Vec3 SecondaryAxis() const override { return swingAxis_; }
  void BeforeStep(float dt) override;
  std::unique_ptr<btTypedConstraint> Create(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                            const btTransform& frameB) override;
  // "swingAxis", "lowTwistLimit", "highTwistLimit", "swing1Limit", "swing2Limit" (each a number
  // or {limit, bounciness}), "twistLimitSpring", "swingLimitSpring" ({spring, damper}).
  void ReadJointFields(const FieldReader& fields) override;

 private:
  Vec3 swingAxis_{0, 1, 0};
  SoftJointLimit lowTwist_{-20.0f, 0.0f};
  SoftJointLimit highTwist_{70.0f, 0.0f};
  SoftJointLimit swing1_{40.0f, 0.0f};
  SoftJointLimit swing2_{40.0f, 0.0f};
  SoftJointLimitSpring twistSpring_;
  SoftJointLimitSpring swingSpring_;
};

}  // namespace engine
