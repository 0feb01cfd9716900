/*
 * Holds the settings common to the collider shapes and passes their changes on to the physics
 * world. Enabling adds the collider to its scene's world and disabling removes it; in between,
 * size and centre changes go through ShapeChanged, while material values are written straight to
 * the collider's own Bullet object if it has one.
 */
#include "engine/physics/Collider.h"

#include <atomic>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
// Atomic, so colliders constructed on different threads still get different ids; counting starts
// at 1.
std::atomic<uint32_t> g_nextColliderId{1};
}  // namespace

Collider::Collider() : id_(g_nextColliderId++) {}

Collider::~Collider() = default;

void Collider::SetIsTrigger(bool on) {
  if (on == isTrigger_) return;
  isTrigger_ = on;
  // The local pointer lets AddCollider use the same world whatever the removal does to world_.
  if (PhysicsWorld* w = world_) {
    // A collider that turns into a trigger (or back) starts its pairs afresh.
    w->RemoveCollider(this, true);
    w->AddCollider(this);
  }
}

void Collider::SetCenter(const Vec3& c) {
  center_ = c;
  ShapeChanged();
}

void Collider::SetMaterial(const PhysicMaterial& m) {
  material_ = m;
  if (object_) {
    object_->setFriction(m.friction);
    object_->setRestitution(m.bounciness);
  }
}

void Collider::ShapeChanged() {
  if (world_) world_->RefreshCollider(this);
}

void Collider::ReadFields(const FieldReader& f) {
  isTrigger_ = f.Bool("isTrigger", isTrigger_);
  center_ = f.Vector3("center", center_);
  if (const auto* m = f.Raw("material"); m && m->is_object()) {
    FieldReader sub = f.Sub(*m);
    material_.friction = sub.Float("friction", material_.friction);
    material_.bounciness = sub.Float("bounciness", material_.bounciness);
  }
  // Read after the "material" object, so the flat fields win: a material friction of 0.4 with a
  // flat "friction" of 0.8 ends as 0.8.
  material_.friction = f.Float("friction", material_.friction);
  material_.bounciness = f.Float("bounciness", material_.bounciness);
  ReadShapeFields(f);
}

void Collider::OnEnable() { PhysicsWorld::Of(scene()).AddCollider(this); }

void Collider::OnDisable() {
  if (world_) world_->RemoveCollider(this, true);
}

}  // namespace engine
