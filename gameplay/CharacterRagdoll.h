#pragma once
// A stand-alone ragdoll rig of configurable joints that copies an animation, with a debug overlay.
// It sits on the rig's driving body (a Rigidbody on the same object). While nothing has touched
// that body, `bodyTarget` (a kinematic body the ragdoll hangs from) is moved to this object's pose
// every frame; the first contact lets the ragdoll go: `bodyTarget` is deactivated and both
// upper legs go limp. With `animationWeight` above 0 every joint is driven towards the local
// rotation of its bone in `animationSource`.
//
// The overlay is a canvas of its own with three buttons, placed in screen pixels from the top
// left (each 100 x 70 at x 10): "Jump" (y 200), "Reset" (y 300) and "Copy anim" (y 400).
//
// Layout block: {"type": "CharacterRagdoll", "targetCharacter": "Model", "animationSource": "Anim",
//   "LeftUpLegJoint": "Rig/LeftUpperLeg", ... "Spine0Joint": "Rig/Spine", "bodyTarget": "BodyTarget",
//   "leftFootTarget": "LeftFootTarget", "rightFootTarget": "RightFootTarget", "spine": "Rig/Spine",
//   "animationWeight": 0}
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Button;
class Canvas;
class ConfigurableJoint;
class GameObject;
class PoseAnimator;
}  // namespace engine

class CharacterRagdoll : public engine::Component {
 public:
  engine::Ref<engine::PoseAnimator> targetCharacter;  ///< the model whose chest the body target starts at
  engine::Ref<engine::PoseAnimator> animationSource;  ///< whose bone rotations are copied
  engine::Ref<engine::ConfigurableJoint> LeftUpLegJoint, LeftLowLegJoint, LeftFootJoint;
  engine::Ref<engine::ConfigurableJoint> RightUpLegJoint, RightLowLegJoint, RightFootJoint;
  engine::Ref<engine::ConfigurableJoint> Spine1Joint, HeadJoint;
  engine::Ref<engine::GameObject> Spine0Joint;  ///< turned directly, no joint
  engine::Ref<engine::GameObject> bodyTarget, leftFootTarget, rightFootTarget;
  engine::Ref<engine::GameObject> spine;  ///< kept for the layout; not read
  float animationWeight = 0.0f;

  // Puts `bodyTarget` at the pose of the chest bone of `targetCharacter` and activates it.
  void ResetCharacter();

  // The debug buttons.
  void ButtonJump();      ///< feet let go, the body goes dynamic with an impulse up and a small spin
  void ButtonReset();     ///< the body kinematic at its starting pose again, then ResetCharacter
  void ButtonCopyAnim();  ///< feet let go and the animation drives the joints

  // Sets the joint's target so that its body reaches the local rotation `targetRotation`, given
  // the local rotation it had when the joint was built (`startRotation`).
  static void SetTargetRotationInternal(engine::ConfigurableJoint* joint, const engine::Quat& targetRotation,
                                        const engine::Quat& startRotation);
  // The same conversion for a plain object, in the frame of its own right and forward axes; the
  // result becomes the object's rotation.
  static void CopyRotationInternal(engine::GameObject* target, const engine::Quat& targetRotation,
                                   const engine::Quat& startRotation);

  // The conversion itself: J^-1 * targetRotation^-1 * startRotation * J, J = LookRotation(forward, up).
  static engine::Quat JointSpaceRotation(const engine::Vec3& forward, const engine::Vec3& up,
                                         const engine::Quat& targetRotation, const engine::Quat& startRotation);
  // The joint's frame: forward = axis x secondaryAxis, up = forward x axis (each normalised).
  static engine::Quat JointTargetRotation(const engine::Vec3& axis, const engine::Vec3& secondaryAxis,
                                          const engine::Quat& targetRotation, const engine::Quat& startRotation);
  // An object's frame: its forward axis, up = forward x right (normalised).
  static engine::Quat CopiedRotation(const engine::Vec3& right, const engine::Vec3& forward,
                                     const engine::Quat& targetRotation, const engine::Quat& startRotation);
  // A vector of length at most 1e-5 normalises to zero.
  static engine::Vec3 Normalized(const engine::Vec3& v);
  // The rotation whose z axis is `forward` and whose y axis is `up` made square to it; identity
  // for a zero forward; the shortest turn onto forward when up runs along it.
  static engine::Quat LookRotation(const engine::Vec3& forward, const engine::Vec3& up);

  bool HasCollided() const { return wasCollision; }
  engine::GameObject* overlay() const;  ///< the overlay's canvas object (none before Start)
  engine::Button* jumpButton() const;
  engine::Button* resetButton() const;
  engine::Button* copyAnimButton() const;

  void ReadFields(const engine::FieldReader& fields) override;
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  void BuildOverlay();
  void FollowScreen();

  engine::Quat LeftUpLegJointStartRot{1, 0, 0, 0}, LeftLowLegJointStartRot{1, 0, 0, 0};
  engine::Quat LeftFootJointStartRot{1, 0, 0, 0};
  engine::Quat RightUpLegJointStartRot{1, 0, 0, 0}, RightLowLegJointStartRot{1, 0, 0, 0};
  engine::Quat RightFootJointStartRot{1, 0, 0, 0};
  engine::Quat Spine1JointStartRot{1, 0, 0, 0}, HeadJointStartRot{1, 0, 0, 0}, Spine0JointStartRot{1, 0, 0, 0};
  engine::Vec3 startingPos{0.0f};
  engine::Quat startingRot{1, 0, 0, 0};
  bool wasCollision = false;

  engine::Ref<engine::GameObject> overlay_;
  engine::Ref<engine::Canvas> canvas_;
  engine::Ref<engine::Button> jump_, reset_, copyAnim_;
};
