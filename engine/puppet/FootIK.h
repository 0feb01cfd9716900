#pragma once
// Foot IK of an animated model: each leg (upper leg, lower leg, foot) is bent by the two-bone
// solver so that its foot reaches the effector's target, by the effector's position weight; the
// rotation weight turns the foot to the target's rotation. The animator runs it right after it
// has written the sampled pose, so the puppet follows the solved legs. Disabling the component
// switches it off.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

class GameObject;

struct IKEffector {
  Ref<GameObject> target;       ///< where the foot goes; none: `position` / `rotation`
  Vec3 position{0.0f};          ///< world, used without a target
  Quat rotation{1, 0, 0, 0};
  float positionWeight = 0.0f;  ///< 0..1
  float rotationWeight = 0.0f;  ///< 0..1
};

class FootIK : public Component {
 public:
  IKEffector leftFoot, rightFoot;

  // Bends the legs of the current pose (no effect at weight 0 or when disabled).
  void Solve();
  // The leg bones under this object, found by name ("LeftUpperLeg", "LeftLowerLeg", "LeftFoot"
  // and the right ones); done on waking.
  void Bind();
  bool bound() const;

  // Layout fields: "leftFootTarget", "rightFootTarget" (paths), "positionWeight",
  // "rotationWeight" (both effectors).
  void ReadFields(const FieldReader& fields) override;
  void Awake() override;

 private:
  struct Leg {
    Ref<GameObject> upper, lower, foot;
  };
  void SolveLeg(const Leg& leg, const IKEffector& e);
  Leg left_, right_;
};

}  // namespace engine
