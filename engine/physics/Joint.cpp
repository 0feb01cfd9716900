/*
 * Turns a joint's settings into a Bullet constraint and replaces it when they change. The first
 * Build that finds its bodies fixes the rest pose and sets configured_; later builds reuse it, so
 * a joint rebuilt in mid-swing keeps its old zero. Setters that redefine the frame clear
 * configured_, which makes the current pose the new rest pose. PhysicsWorld sets world_, starts
 * the first Build and polls NeedsRebuild before each step.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"

namespace engine {

using namespace physics_detail;

Joint::Joint() = default;

Joint::~Joint() {
  if (world_) world_->RemoveJoint(this);
}

Rigidbody* Joint::connectedBody() const { return connected_.get(); }
Rigidbody* Joint::body() const { return gameObject() ? gameObject()->GetComponent<Rigidbody>() : nullptr; }

void Joint::SetConnectedBody(Rigidbody* b) {
  connected_.Reset(b);
  configured_ = false;
  Changed();
}
void Joint::SetAnchor(const Vec3& a) {
  anchor_ = a;
  configured_ = false;
  Changed();
}
void Joint::SetConnectedAnchor(const Vec3& a) {
  connectedAnchor_ = a;
  // configured_ stays set, so the rest basis survives and this anchor is used as given. With
  // auto-configure on, a later setter that clears configured_ makes Build compute it afresh.
  Changed();
}
void Joint::SetAutoConfigureConnectedAnchor(bool on) {
  autoConfigure_ = on;
  configured_ = false;
  Changed();
}
void Joint::SetAxis(const Vec3& a) {
  axis_ = a;
  configured_ = false;
  Changed();
}
void Joint::SetEnableCollision(bool on) {
  enableCollision_ = on;
  Changed();
}

void Joint::Changed() {
  if (world_) Build();
}

void Joint::ReadFields(const FieldReader& f) {
  if (f.Has("connectedBody")) connected_.Reset(f.ComponentRef<Rigidbody>("connectedBody"));
  anchor_ = f.Vector3("anchor", anchor_);
  connectedAnchor_ = f.Vector3("connectedAnchor", connectedAnchor_);
  // Giving a connected anchor turns the automatic one off by default; an explicit flag in the
  // layout still wins.
  autoConfigure_ = f.Bool("autoConfigureConnectedAnchor", autoConfigure_ && !f.Has("connectedAnchor"));
  axis_ = f.Vector3("axis", axis_);
  enableCollision_ = f.Bool("enableCollision", enableCollision_);
  ReadJointFields(f);
}

void Joint::Awake() {
  if (!gameObject()->GetComponent<Rigidbody>()) gameObject()->AddComponent<Rigidbody>();
}

void Joint::OnEnable() { PhysicsWorld::Of(scene()).AddJoint(this); }

void Joint::OnDisable() {
  if (world_) world_->RemoveJoint(this);
}

Quat Joint::JointBasis() const {
  Vec3 x = glm::length(axis_) > 1e-6f ? glm::normalize(axis_) : Vec3(1, 0, 0);
  Vec3 y = SecondaryAxis();
  // Removes the part of y along x, leaving it square to x; parallel axes leave almost nothing,
  // which the next test catches.
  y = y - x * glm::dot(x, y);
  if (glm::length(y) < 1e-5f) {
    // The secondary axis runs along the main one: take any perpendicular.
    y = glm::cross(x, std::fabs(x.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0));
  }
  y = glm::normalize(y);
  Vec3 z = glm::cross(x, y);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

bool Joint::NeedsRebuild() const {
  Rigidbody* a = body();
  Rigidbody* b = connectedBody();
  bool canBuild = a && a->IsInWorld() && (!b || b->IsInWorld()) && IsActiveAndEnabled();
  if (!constraint_) return canBuild;
  if (a != builtA_ || b != builtB_) return true;
  // A new frame version means the body's frame no longer matches the one the constraint was built
  // with.
  return a->frameVersion() != versionA_ || (b && b->frameVersion() != versionB_);
}

void Joint::Remove() {
  if (!constraint_) return;
  if (world_) world_->dynamicsWorld()->removeConstraint(constraint_.get());
  if (builtA_) builtA_->WakeUp();
  if (builtB_) builtB_->WakeUp();
  constraint_.reset();
  builtA_ = builtB_ = nullptr;
}

void Joint::Build() {
  Remove();
  if (!world_ || !IsActiveAndEnabled()) return;
  Rigidbody* a = body();
  Rigidbody* b = connectedBody();
  if (!a || !a->IsInWorld() || (b && !b->IsInWorld()) || a == b) return;

  Pose pa = WorldPose(*a->gameObject());
  Quat basis = JointBasis();
  Vec3 anchorWorld = pa.position + pa.rotation * (pa.scale * anchor_);
  if (!configured_) {
    Quat basisWorld = pa.rotation * basis;
    if (b) {
      Pose pb = WorldPose(*b->gameObject());
      if (autoConfigure_) {
        Vec3 local = glm::inverse(pb.rotation) * (anchorWorld - pb.position);
        // Undoes the connected object's scale, because Build multiplies it back in: an offset of 2
        // under scale 2 is stored as 1. A scale of zero stores 0 instead of dividing by it.
        for (int i = 0; i < 3; ++i) local[i] = std::fabs(pb.scale[i]) > 1e-9f ? local[i] / pb.scale[i] : 0.0f;
        connectedAnchor_ = local;
      }
      restBasisConnected_ = glm::inverse(pb.rotation) * basisWorld;
    } else {
      if (autoConfigure_) connectedAnchor_ = anchorWorld;
      restBasisConnected_ = basisWorld;
    }
    configured_ = true;
  }

  // Bullet body frames have their origin at the centre of mass, so the scaled anchor is shifted by
  // it.
  btTransform frameA = MakeTransform(pa.scale * anchor_ - a->centerOfMass(), basis);
  btTransform frameB;
  btRigidBody* bodyB;
  if (b) {
    Pose pb = WorldPose(*b->gameObject());
    frameB = MakeTransform(pb.scale * connectedAnchor_ - b->centerOfMass(), restBasisConnected_);
    bodyB = b->bulletBody();
  } else {
    frameB = MakeTransform(connectedAnchor_, restBasisConnected_);
    bodyB = &btTypedConstraint::getFixedBody();
  }
  constraint_ = Create(*a->bulletBody(), *bodyB, frameA, frameB);
  if (!constraint_) return;
  // The second argument switches off collision between the two linked bodies; a joint to the world
  // has no second body to exclude.
  world_->dynamicsWorld()->addConstraint(constraint_.get(), b != nullptr && !enableCollision_);
  builtA_ = a;
  builtB_ = b;
  versionA_ = a->frameVersion();
  versionB_ = b ? b->frameVersion() : 0;
  a->WakeUp();
  if (b) b->WakeUp();
}

}  // namespace engine
