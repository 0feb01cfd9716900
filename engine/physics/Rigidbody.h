#pragma once
// A rigid body. Its shape is the compound of the enabled, non-trigger colliders on its object and
// on children that have no body of their own. Mass, centre of mass and inertia follow the
// colliders (uniform density) unless set; a body with no enabled collider keeps its mass and
// centre of mass and has a unit inertia (unless one was set). Forces are gathered between steps and applied by the next fixed step.
#include <memory>
#include <vector>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace engine {

class Collider;
class PhysicsWorld;
class Joint;

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float m);
  float drag() const { return drag_; }
  void SetDrag(float d) { drag_ = d < 0 ? 0 : d; }
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d) { angularDrag_ = d < 0 ? 0 : d; }
  float maxAngularVelocity() const { return maxAngularVelocity_; }  ///< rad/s
  void SetMaxAngularVelocity(float w) { maxAngularVelocity_ = w < 0 ? 0 : w; }
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool on);
  // A gravity of the body's own (m/s²) in place of the world's, kept until cleared; a change of
  // the world's gravity leaves it be. Without useGravity the body falls under none.
  bool hasGravityOverride() const { return hasGravityOverride_; }
  void SetGravityOverride(const Vec3& g);
  void ClearGravityOverride();
  // The gravity the body falls under (m/s²): its own, else the world's (none without useGravity).
  Vec3 gravity() const;
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool on);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints c);
  CollisionDetectionMode collisionDetectionMode() const { return ccdMode_; }
  void SetCollisionDetectionMode(CollisionDetectionMode mode);
  RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;

  // Centre of mass in the object's local space; automatic from the colliders until set.
  Vec3 centerOfMass() const { return com_; }
  void SetCenterOfMass(const Vec3& local);
  void ResetCenterOfMass();
  Vec3 worldCenterOfMass() const;
  // Diagonal inertia in the object's axes; automatic from the colliders until set.
  Vec3 inertiaTensor() const { return inertia_; }
  void SetInertiaTensor(const Vec3& diagonal);
  void ResetInertiaTensor();

  // Velocity of the centre of mass (m/s) and angular velocity (rad/s), world space.
  Vec3 velocity() const;
  void SetVelocity(const Vec3& v);
  Vec3 angularVelocity() const;
  void SetAngularVelocity(const Vec3& w);
  Vec3 GetPointVelocity(const Vec3& worldPoint) const;

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vec3& localTorque, ForceMode mode = ForceMode::Force);
  // The force acts at a world point: the torque about the centre of mass goes through the
  // inertia (in acceleration and velocity-change modes the force is first scaled by the mass).
  void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);

  // Sleeping: thresholds in m/s and rad/s; a kinematic body never sleeps.
  bool IsSleeping() const;
  void Sleep();
  void WakeUp();
  float sleepLinearThreshold = 0.2f;
  float sleepAngularThreshold = 1.0f;

  // Kinematic moves: the body reaches the pose at the next step, sweeping (pushing dynamic
  // bodies) on the way. On a dynamic body they teleport.
  void MovePosition(const Vec3& p);
  void MoveRotation(const Quat& q);
  Vec3 position() const;
  Quat rotation() const;

  // Layout fields: "mass", "drag", "angularDrag", "maxAngularVelocity", "useGravity",
  // "isKinematic", "constraints" (int bits or a list of names), "collisionDetectionMode"
  // ("Discrete", "Continuous", "ContinuousDynamic", "ContinuousSpeculative"), "centerOfMass".
  void ReadFields(const FieldReader& fields) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // For the engine's own layers (ragdoll): the Bullet body and the frame it is simulated in,
  // which is the object's pose moved to the centre of mass (same rotation as the object).
  btRigidBody* bulletBody() const { return body_.get(); }
  bool IsInWorld() const { return world_ != nullptr; }
  // Changes whenever the body's frame (centre of mass) is rebuilt; joints rebuild on change.
  uint32_t frameVersion() const { return frameVersion_; }
  const std::vector<Collider*>& colliders() const { return colliders_; }

 private:
  friend class PhysicsWorld;
  friend class Collider;

  void AttachCollider(Collider* c);
  void DetachCollider(Collider* c);
  void RebuildShape();
  void ApplyMassProperties();
  void ApplyFlags();
  void ApplyCcd();
  void ApplyFactors();
  btTransform BodyTransformFor(const physics_detail::Pose& objectPose) const;
  physics_detail::Pose ObjectPoseFromBody() const;
  // Moves gathered forces into the body's velocities (before a step).
  void FlushForces(float dt);
  void ClampAngular();
  float FixedDt() const;
  bool Refuse(const char* what, bool finite) const;

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  float maxAngularVelocity_ = 7.0f;
  bool useGravity_ = true;
  bool hasGravityOverride_ = false;
  Vec3 gravityOverride_{0};
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = ConstraintsNone;
  CollisionDetectionMode ccdMode_ = CollisionDetectionMode::Discrete;
  Vec3 com_{0};
  bool comExplicit_ = false;
  Vec3 inertia_{1, 1, 1};
  bool inertiaExplicit_ = false;

  // Gathered since the last step.
  Vec3 force_{0}, torque_{0};            // Force mode
  Vec3 linearImpulse_{0}, angularImpulse_{0};  // Impulse mode
  Vec3 linearDv_{0}, angularDv_{0};      // Acceleration and VelocityChange modes, as velocity
  bool hasPending_ = false;
  bool hasMoveTarget_ = false;
  Vec3 movePosition_{0};
  Quat moveRotation_{1, 0, 0, 0};

  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<btRigidBody> body_;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btCollisionShape> empty_;
  std::vector<Collider*> colliders_;  // compound children, in child order
  physics_detail::Pose syncedPose_;   // the object's pose as last read or written by the world
  Vec3 preStepVelocity_{0};
  Vec3 preStepOrigin_{0};
  int layer_ = 0;
  uint32_t frameVersion_ = 0;
  bool shapeDirty_ = false;
};

}  // namespace engine
