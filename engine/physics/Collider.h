#pragma once
// Base of every collider. A collider with an enabled Rigidbody on its object or a parent becomes
// part of that body's compound shape (triggers stay their own sensors that follow the body); one
// with no body above it is static. Disabling a collider takes it out of the world at once and
// ends its trigger and contact pairs silently.
#include <cstdint>
#include <memory>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool on);
  // Offset of the shape's centre in the object's local space.
  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& c);
  const PhysicMaterial& material() const { return material_; }
  void SetMaterial(const PhysicMaterial& m);

  // The body this collider moves with (for a trigger too); none when static.
  Rigidbody* attachedRigidbody() const { return attached_; }
  // Stable id of this collider for the lifetime of the process.
  uint32_t id() const { return id_; }
  // Whether the collider is in the world (enabled, on an active object, with a physics world).
  bool IsInWorld() const { return world_ != nullptr; }

  // Layout fields: "isTrigger", "center", "friction", "bounciness" (or "material":
  // {"friction", "bounciness"}), then the shape's own fields.
  void ReadFields(const FieldReader& fields) override;
  void OnEnable() override;
  void OnDisable() override;

  // The shape, centred at the origin of the collider's frame, for the given world scale.
  virtual std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const = 0;
  virtual float Volume(const Vec3& scale) const = 0;
  // The smallest radius of the shape (for continuous collision).
  virtual float Thickness(const Vec3& scale) const = 0;
  // Static triangle meshes cannot be part of a moving body.
  virtual bool IsConcave() const { return false; }

 protected:
  virtual void ReadShapeFields(const FieldReader& fields) {}
  // Call after a change of the shape's size.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;

  uint32_t id_;
  bool isTrigger_ = false;
  Vec3 center_{0};
  PhysicMaterial material_;

  // World state, owned by PhysicsWorld / Rigidbody.
  PhysicsWorld* world_ = nullptr;
  Rigidbody* attached_ = nullptr;  // body moved with (compound owner or a trigger's body)
  Rigidbody* compoundOf_ = nullptr;  // body whose compound holds this collider
  int childIndex_ = -1;
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> object_;  // standalone static collider or trigger
  physics_detail::Pose syncedPose_;            // object pose the Bullet state was built from
  uint64_t poseVersion_ = 0;                   // the object's world pose version behind syncedPose_
  physics_detail::Pose relativePose_;          // pose under the compound's body
  Vec3 shapeScale_{1};
  int layer_ = 0;
};

}  // namespace engine
