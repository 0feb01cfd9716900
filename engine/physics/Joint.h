#pragma once
// Base of the joints. A joint sits on an object with a Rigidbody (one is added when missing) and
// ties it to `connectedBody`, or to the world when that is none. Anchors are in the local space
// of their objects; the rest pose is the pose at the moment the joint is first built. The two
// joined bodies do not collide with each other unless `enableCollision` is set. Disabling or
// destroying the component removes the constraint at once.
#include <memory>

#include "engine/physics/BulletMath.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class btTypedConstraint;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Joint : public Component {
 public:
  Joint();
  ~Joint() override;

  Rigidbody* connectedBody() const;
  void SetConnectedBody(Rigidbody* body);
  const Vec3& anchor() const { return anchor_; }
  void SetAnchor(const Vec3& a);
  // In the connected body's local space, or a world point when connected to the world.
  const Vec3& connectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(const Vec3& a);
  bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
  void SetAutoConfigureConnectedAnchor(bool on);
  const Vec3& axis() const { return axis_; }
  void SetAxis(const Vec3& a);
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool on);

  Rigidbody* body() const;
  btTypedConstraint* constraint() const { return constraint_.get(); }

  // Layout fields: "connectedBody" (path), "anchor", "connectedAnchor",
  // "autoConfigureConnectedAnchor", "axis", "enableCollision", then the joint's own fields.
  void ReadFields(const FieldReader& fields) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The second axis of the joint frame (the first is `axis`).
  virtual Vec3 SecondaryAxis() const { return Vec3(0, 1, 0); }
  // Frames are in the Bullet body frames; their x axis is `axis`, y the secondary axis.
  virtual std::unique_ptr<btTypedConstraint> Create(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                    const btTransform& frameB) = 0;
  virtual void ReadJointFields(const FieldReader& fields) {}
  // Called before each step while the constraint is in the world (forces gathered here act in
  // that step).
  virtual void BeforeStep(float dt) {}
  // The joint basis in the object's local axes: x = axis, y = the secondary axis made square.
  Quat JointBasis() const;
  // Rebuilds the constraint after a change of the joint's settings.
  void Changed();

 private:
  friend class PhysicsWorld;
  void Build();     // (re)creates the constraint when both bodies are in the world
  void Remove();    // takes the constraint out of the world
  bool NeedsRebuild() const;

  Ref<Rigidbody> connected_;
  Vec3 anchor_{0};
  Vec3 connectedAnchor_{0};
  bool autoConfigure_ = true;
  Vec3 axis_{1, 0, 0};
  bool enableCollision_ = false;

  bool configured_ = false;  // rest pose and automatic anchor fixed
  Quat restBasisConnected_{1, 0, 0, 0};  // joint basis in the connected object's (or world) frame
  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<btTypedConstraint> constraint_;
  Rigidbody* builtA_ = nullptr;
  Rigidbody* builtB_ = nullptr;
  uint32_t versionA_ = 0, versionB_ = 0;
};

}  // namespace engine
