/*
 * Wraps one Bullet body so that game code can configure, push and move it between steps of the
 * physics world. Property setters store a value and hand it to Bullet through the Apply functions,
 * while a change of colliders or centre of mass goes through RebuildShape, which works out centre
 * and inertia, swaps the shape and applies mass and collision settings again. Forces only add to
 * accumulators, which FlushForces turns into velocity changes. The Bullet body sits at the centre
 * of mass rather than at the object's origin, so poses cross between the two frames through com_.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace engine {

using namespace physics_detail;

namespace {
constexpr float kMinMass = 1e-7f;

// Inertia tensor (3x3, object axes) of a shape of mass m at offset d with rotation r.
glm::mat3 ShiftedInertia(const Vec3& principal, const Quat& r, float m, const Vec3& d) {
  glm::mat3 R = glm::mat3_cast(r);
  glm::mat3 I = R * glm::mat3(glm::vec3(principal.x, 0, 0), glm::vec3(0, principal.y, 0), glm::vec3(0, 0, principal.z)) *
                glm::transpose(R);
  float dd = glm::dot(d, d);
  glm::mat3 shift = glm::mat3(dd) - glm::outerProduct(d, d);
  return I + m * shift;
}
}  // namespace

Rigidbody::Rigidbody() {
  // A Bullet body needs a shape from the start, so this one stands in until a collider is attached
  // and again after the last one leaves.
  empty_ = std::make_unique<btEmptyShape>();
  btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, empty_.get(), ToBt(inertia_));
  info.m_friction = 0.6f;
  body_ = std::make_unique<btRigidBody>(info);
  body_->setUserPointer(this);
  body_->setUserIndex(kBodyObject);
  body_->setUserIndex2(kOwnerMagic);
  body_->setDamping(0, 0);  // drag is applied by the world
  body_->setSleepingThresholds(sleepLinearThreshold, sleepAngularThreshold);
  ApplyFlags();
}

Rigidbody::~Rigidbody() {
  // The members are freed after this body runs, so the world has to drop its pointer to the Bullet
  // body first.
  if (world_) world_->RemoveBody(this);
}

// ---- properties

void Rigidbody::SetMass(float m) {
  // The floor keeps the mass above zero: Bullet reads zero mass as a static body, and the ratio
  // below and FlushForces both divide by it.
  m = std::max(kMinMass, m);
  if (m == mass_) return;
  float ratio = m / mass_;
  mass_ = m;
  // An inertia set by hand scales with the mass, so going from 1 to 2 doubles it. An automatic one
  // is computed again from the colliders, and without colliders it stays as it is.
  if (inertiaExplicit_) inertia_ *= ratio;
  else if (!colliders_.empty()) RebuildShape();
  ApplyMassProperties();
}

void Rigidbody::SetUseGravity(bool on) {
  useGravity_ = on;
  ApplyFlags();
}

void Rigidbody::SetGravityOverride(const Vec3& g) {
  hasGravityOverride_ = true;
  gravityOverride_ = g;
  ApplyFlags();
  body_->activate(true);
}

void Rigidbody::ClearGravityOverride() {
  if (!hasGravityOverride_) return;
  hasGravityOverride_ = false;
  ApplyFlags();
  body_->activate(true);
}

Vec3 Rigidbody::gravity() const {
  if (!useGravity_) return Vec3(0);
  if (hasGravityOverride_) return gravityOverride_;
  // Outside a world there is nothing to ask, so a standard downward 9.81 stands in.
  return world_ ? world_->gravity() : Vec3(0, -9.81f, 0);
}

void Rigidbody::SetIsKinematic(bool on) {
  if (on == isKinematic_) return;
  isKinematic_ = on;
  // Inside a world the switch is left to the world; outside it, updating the flags and mass here
  // is enough.
  if (world_) world_->RebuildBody(this);
  else {
    ApplyFlags();
    ApplyMassProperties();
  }
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
  constraints_ = c;
  ApplyFactors();
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
  ccdMode_ = mode;
  ApplyCcd();
}

void Rigidbody::SetCenterOfMass(const Vec3& local) {
  // Set before the early return, so that giving the current value still pins the centre against
  // later collider changes.
  comExplicit_ = true;
  if (local == com_) return;
  com_ = local;
  RebuildShape();
}

void Rigidbody::ResetCenterOfMass() {
  comExplicit_ = false;
  RebuildShape();
}

void Rigidbody::SetInertiaTensor(const Vec3& diagonal) {
  inertiaExplicit_ = true;
  // A zero component is allowed: Bullet gives it a zero inverse, so torque cannot turn the body
  // about that axis.
  inertia_ = glm::max(diagonal, Vec3(0));
  ApplyMassProperties();
}

void Rigidbody::ResetInertiaTensor() {
  inertiaExplicit_ = false;
  RebuildShape();
}

Vec3 Rigidbody::worldCenterOfMass() const { return ToVec3(body_->getCenterOfMassPosition()); }

Vec3 Rigidbody::velocity() const { return ToVec3(body_->getLinearVelocity()); }
Vec3 Rigidbody::angularVelocity() const { return ToVec3(body_->getAngularVelocity()); }

void Rigidbody::SetVelocity(const Vec3& v) {
  if (Refuse("velocity", Finite(v))) return;
  body_->setLinearVelocity(ToBt(v));
  preStepVelocity_ = v;
  // Setting zero does not wake a sleeping body; only real motion does.
  if (v != Vec3(0) && !isKinematic_) body_->activate(true);
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  if (Refuse("angular velocity", Finite(w))) return;
  body_->setAngularVelocity(ToBt(w));
  if (w != Vec3(0) && !isKinematic_) body_->activate(true);
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& p) const {
  // A point's velocity is that of the centre of mass plus spin crossed with the arm from the
  // centre to the point.
  return velocity() + glm::cross(angularVelocity(), p - worldCenterOfMass());
}

// Values that are not numbers would poison the Bullet world: they are refused with a log line.
bool Rigidbody::Refuse(const char* what, bool finite) const {
  if (finite) return false;
  log::Error("Rigidbody on '{}': ignoring a non-finite {}", gameObject() ? gameObject()->name() : std::string(), what);
  return true;
}

// ---- forces

float Rigidbody::FixedDt() const { return gameObject() ? time().fixedDeltaTime : Time::kFixedStep; }

void Rigidbody::AddForce(const Vec3& f, ForceMode mode) {
  if (Refuse("force", Finite(f))) return;
  hasPending_ = true;
  switch (mode) {
    case ForceMode::Force: force_ += f; break;
    case ForceMode::Impulse: linearImpulse_ += f; break;
    // Turned into a velocity change at the time of the call: 10 m/s² with a 0.02 s step queues 0.2
    // m/s. Mass plays no part in it.
    case ForceMode::Acceleration: linearDv_ += f * FixedDt(); break;
    case ForceMode::VelocityChange: linearDv_ += f; break;
  }
}

void Rigidbody::AddTorque(const Vec3& t, ForceMode mode) {
  if (Refuse("torque", Finite(t))) return;
  hasPending_ = true;
  switch (mode) {
    case ForceMode::Force: torque_ += t; break;
    case ForceMode::Impulse: angularImpulse_ += t; break;
    case ForceMode::Acceleration: angularDv_ += t * FixedDt(); break;
    case ForceMode::VelocityChange: angularDv_ += t; break;
  }
}

// The rotation is taken from the object now, so turning it before the flush does not turn the
// queued force.
void Rigidbody::AddRelativeForce(const Vec3& f, ForceMode mode) { AddForce(rotation() * f, mode); }
void Rigidbody::AddRelativeTorque(const Vec3& t, ForceMode mode) { AddTorque(rotation() * t, mode); }

void Rigidbody::AddForceAtPosition(const Vec3& f, const Vec3& p, ForceMode mode) {
  // Both values are checked before anything is queued, so a bad point cannot leave the linear half
  // applied without its torque. AddForce also sets hasPending_, which the torque sums below rely
  // on.
  if (Refuse("force position", Finite(p)) || Refuse("force", Finite(f))) return;
  AddForce(f, mode);
  Vec3 r = p - worldCenterOfMass();
  switch (mode) {
    case ForceMode::Force: torque_ += glm::cross(r, f); break;
    case ForceMode::Impulse: angularImpulse_ += glm::cross(r, f); break;
    // Multiplying by mass turns the acceleration into a force, whose torque is then integrated
    // over dt in the flush like that of Force mode. The velocity change below becomes an impulse
    // in the same way, without dt.
    case ForceMode::Acceleration: torque_ += glm::cross(r, f * mass_); break;
    case ForceMode::VelocityChange: angularImpulse_ += glm::cross(r, f * mass_); break;
  }
}

// Forces are multiplied by dt and added to impulses, the sum is divided by mass or inertia, and
// the direct velocity changes come on top. For mass 2, a force of 10 over 0.02 s gives 0.1 m/s.
void Rigidbody::FlushForces(float dt) {
  if (!hasPending_) return;
  hasPending_ = false;
  bool any = force_ != Vec3(0) || torque_ != Vec3(0) || linearImpulse_ != Vec3(0) || angularImpulse_ != Vec3(0) ||
             linearDv_ != Vec3(0) || angularDv_ != Vec3(0);
  // A kinematic body skips the velocity change, but its sums are still cleared below, so they
  // cannot burst out once it becomes dynamic. Sums that cancel to zero do not wake a sleeping
  // body.
  if (any && !isKinematic_) {
    body_->activate(true);
    // The world-space inverse inertia depends on the current rotation, so it is refreshed before
    // the angular change is computed from it.
    body_->updateInertiaTensor();
    Vec3 lf = ToVec3(body_->getLinearFactor()), af = ToVec3(body_->getAngularFactor());
    float invMass = 1.0f / mass_;
    Vec3 dv = (force_ * dt + linearImpulse_) * invMass + linearDv_;
    btVector3 angular = body_->getInvInertiaTensorWorld() * ToBt(torque_ * dt + angularImpulse_);
    Vec3 dw = ToVec3(angular) + angularDv_;
    // The factors are 0 on frozen axes, which keeps queued forces from moving the body along them.
    body_->setLinearVelocity(body_->getLinearVelocity() + ToBt(lf * dv));
    body_->setAngularVelocity(body_->getAngularVelocity() + ToBt(af * dw));
  }
  force_ = torque_ = linearImpulse_ = angularImpulse_ = linearDv_ = angularDv_ = Vec3(0);
}

void Rigidbody::ClampAngular() {
  btVector3 w = body_->getAngularVelocity();
  float len = w.length();
  // Scales the whole vector, so the spin axis is kept: 14 rad/s under a limit of 7 is halved.
  if (len > maxAngularVelocity_ && len > 0) body_->setAngularVelocity(w * (maxAngularVelocity_ / len));
}

// ---- sleeping and moves

bool Rigidbody::IsSleeping() const {
  return !isKinematic_ && body_->getActivationState() == ISLAND_SLEEPING;
}

// Queued forces are left alone, so a non-zero sum wakes the body again at the next flush.
void Rigidbody::Sleep() {
  if (isKinematic_) return;
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (!isKinematic_) body_->activate(true);
}

void Rigidbody::MovePosition(const Vec3& p) {
  if (Refuse("move position", Finite(p))) return;
  // The first request since the last move fills in the other half from the current pose, so moving
  // only the position keeps the rotation. A later MoveRotation then adds to the same target
  // instead of replacing it.
  if (!hasMoveTarget_) moveRotation_ = rotation();
  movePosition_ = p;
  hasMoveTarget_ = true;
}

void Rigidbody::MoveRotation(const Quat& q) {
  // A quaternion of nearly zero length holds no direction and could not be normalised, so it is
  // refused along with non-finite ones.
  if (Refuse("move rotation", Finite(q) && glm::length(q) > 1e-6f)) return;
  if (!hasMoveTarget_) movePosition_ = position();
  moveRotation_ = q;
  hasMoveTarget_ = true;
}

Vec3 Rigidbody::position() const { return gameObject() ? WorldPose(*gameObject()).position : Vec3(0); }
Quat Rigidbody::rotation() const { return gameObject() ? WorldPose(*gameObject()).rotation : Quat(1, 0, 0, 0); }

// ---- Bullet state

btTransform Rigidbody::BodyTransformFor(const Pose& p) const {
  // An unrotated object at (0, 1, 0) with com_ (0, 0.5, 0) puts the Bullet body at (0, 1.5, 0).
  // The offset is not multiplied by the object's scale.
  return MakeTransform(p.position + p.rotation * com_, p.rotation);
}

// Inverse of BodyTransformFor. Bullet holds no scale, so the pose carries a scale of 1 and not the
// object's own.
Pose Rigidbody::ObjectPoseFromBody() const {
  const btTransform& t = body_->getWorldTransform();
  Quat q = glm::normalize(ToQuat(t.getRotation()));
  return Pose{ToVec3(t.getOrigin()) - q * com_, q, Vec3(1)};
}

void Rigidbody::ApplyFlags() {
  int flags = body_->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT);
  flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (isKinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body_->setCollisionFlags(flags);
  int bflags = body_->getFlags();
  // A body of its own gravity, like one without, is left alone by the world's changes.
  if (useGravity_ && !hasGravityOverride_) body_->setFlags(bflags & ~BT_DISABLE_WORLD_GRAVITY);
  else body_->setFlags(bflags | BT_DISABLE_WORLD_GRAVITY);
  body_->setGravity(ToBt(gravity()));
  ApplyFactors();
}

void Rigidbody::ApplyFactors() {
  // A frozen axis gets factor 0 and a free one 1; FreezePositionY alone gives (1, 0, 1).
  auto bit = [this](RigidbodyConstraints c) { return (constraints_ & c) ? 0.0f : 1.0f; };
  body_->setLinearFactor(btVector3(bit(FreezePositionX), bit(FreezePositionY), bit(FreezePositionZ)));
  body_->setAngularFactor(btVector3(bit(FreezeRotationX), bit(FreezeRotationY), bit(FreezeRotationZ)));
  // Frozen axes stop at once, as they do in the game's engine.
  body_->setLinearVelocity(body_->getLinearVelocity() * body_->getLinearFactor());
  body_->setAngularVelocity(body_->getAngularVelocity() * body_->getAngularFactor());
}

void Rigidbody::ApplyMassProperties() {
  // Bullet expects zero mass for a kinematic body. mass_ and inertia_ keep their values, so they
  // return when the body turns dynamic.
  if (isKinematic_) {
    body_->setMassProps(0, btVector3(0, 0, 0));
  } else {
    body_->setMassProps(mass_, ToBt(inertia_));
  }
  // setMassProps changes only the local inverse inertia; this brings the world-space one into
  // line.
  body_->updateInertiaTensor();
  ApplyFactors();
}

void Rigidbody::ApplyCcd() {
  if (ccdMode_ == CollisionDetectionMode::Discrete || colliders_.empty()) {
    body_->setCcdMotionThreshold(0);
    body_->setCcdSweptSphereRadius(0);
    return;
  }
  float thick = 1e9f;
  // The thinnest collider sets the scale, as it is the first to tunnel. A thickness of 0.2 gives a
  // threshold of 0.1 and a sphere radius of 0.16; an unusable thickness falls back to 0.05.
  for (Collider* c : colliders_) thick = std::min(thick, c->Thickness(c->shapeScale_));
  if (thick <= 0 || thick > 1e8f) thick = 0.05f;
  body_->setCcdMotionThreshold(0.5f * thick);
  body_->setCcdSweptSphereRadius(0.8f * thick);
}

void Rigidbody::AttachCollider(Collider* c) {
  // A collider attached twice would count twice in mass and shape, so a repeat is ignored.
  if (std::find(colliders_.begin(), colliders_.end(), c) != colliders_.end()) return;
  c->compoundOf_ = this;
  c->attached_ = this;
  colliders_.push_back(c);
  RebuildShape();
}

void Rigidbody::DetachCollider(Collider* c) {
  auto it = std::find(colliders_.begin(), colliders_.end(), c);
  if (it == colliders_.end()) return;
  colliders_.erase(it);
  c->compoundOf_ = nullptr;
  // The remaining children are renumbered by the rebuild, so the index of the one leaving must not
  // linger.
  c->childIndex_ = -1;
  RebuildShape();
}

void Rigidbody::RebuildShape() {
  // The object's pose is current: the world writes dynamic poses back after every step, and a
  // pose set by hand since then wins, as a teleport would.
  Pose objectPose = gameObject() ? WorldPose(*gameObject()) : Pose{};
  // Read before the new transform is set, because the velocity correction further down needs the
  // distance the centre moved.
  Vec3 oldComWorld = ToVec3(body_->getWorldTransform().getOrigin());

  struct Child {
    Collider* c;
    Vec3 p;
    Quat q;
    float volume;
  };
  std::vector<Child> kids;
  float total = 0;
  for (Collider* c : colliders_) {
    const GameObject* go = c->gameObject();
    Pose rel = RelativePose(objectPose, WorldPose(*go));
    // Colliders on the body's own object get an exact identity, free of the rounding of a round
    // trip through world space. The scale stays, as it still stretches the collider's centre.
    if (go == gameObject()) rel = Pose{Vec3(0), Quat(1, 0, 0, 0), objectPose.scale};
    c->relativePose_ = rel;
    Vec3 p = rel.position + rel.rotation * (rel.scale * c->center());
    float v = c->Volume(c->shapeScale_);
    kids.push_back({c, p, rel.rotation, v});
    total += v;
  }
  if (!kids.empty()) {
    if (!comExplicit_) {
      Vec3 sum(0);
      // The centre is the average weighted by volume: volumes 1 and 3 at x = 0 and x = 4 give x =
      // 3. When no collider has volume, a plain average avoids dividing by zero.
      if (total > 0) {
        for (auto& k : kids) sum += k.p * k.volume;
        com_ = sum / total;
      } else {
        for (auto& k : kids) sum += k.p;
        com_ = sum / float(kids.size());
      }
    }
    if (!inertiaExplicit_ && total > 0) {
      glm::mat3 I(0.0f);
      for (auto& k : kids) {
        // Each child gets a share of the mass by volume, and its inertia is moved from its own
        // centre to the shared one, so com_ must be final by now.
        float m = mass_ * k.volume / total;
        btVector3 local(0, 0, 0);
        if (m > 0) k.c->shape_->calculateLocalInertia(m, local);
        I += ShiftedInertia(ToVec3(local), k.q, m, k.p - com_);
      }
      // Only the diagonal is kept. The floor matters because Bullet takes a zero component as
      // unable to rotate about that axis.
      inertia_ = glm::max(Vec3(I[0][0], I[1][1], I[2][2]), Vec3(1e-9f));
    }
  } else if (!inertiaExplicit_) {
    // No shape left: a unit inertia whatever the mass, as the game's engine gives a body without
    // colliders; the centre of mass stays where it was.
    inertia_ = Vec3(1);
  }

  auto compound = std::make_unique<btCompoundShape>(true, int(kids.size()));
  for (size_t i = 0; i < kids.size(); ++i) {
    kids[i].c->childIndex_ = int(i);
    // Children are placed relative to the centre of mass, since that is the origin of the body's
    // frame.
    compound->addChildShape(MakeTransform(kids[i].p - com_, kids[i].q), kids[i].c->shape_.get());
  }
  // A lone collider at the centre of mass is used bare: Bullet's continuous collision (sweeps
  // and predictive contacts) only works on convex shapes, and a compound is not one.
  btCollisionShape* shape = kids.empty() ? static_cast<btCollisionShape*>(empty_.get()) : compound.get();
  // The bare shape has no child transform, so both offset and rotation must be nearly none. The
  // absolute value accepts q and -q, which are the same rotation.
  if (kids.size() == 1 && glm::length(kids[0].p - com_) < 1e-6f &&
      std::fabs(std::fabs(glm::dot(kids[0].q, Quat(1, 0, 0, 0))) - 1.0f) < 1e-7f)
    shape = kids[0].c->shape_.get();
  body_->setCollisionShape(shape);
  std::unique_ptr<btCompoundShape> old = std::move(compound_);  // lives until Bullet lets go of it
  compound_ = std::move(compound);

  btTransform t = BodyTransformFor(objectPose);
  body_->setWorldTransform(t);
  body_->setInterpolationWorldTransform(t);
  if (!isKinematic_) {
    // Keep the motion of the material: the new centre moves with the old spin.
    Vec3 shift = ToVec3(t.getOrigin()) - oldComWorld;
    // With a spin of 2 rad/s about z, a centre moved by 1 along x gains 2 m/s along y.
    if (world_) body_->setLinearVelocity(body_->getLinearVelocity() + ToBt(glm::cross(angularVelocity(), shift)));
  }
  syncedPose_ = gameObject() ? WorldPose(*gameObject()) : Pose{};
  if (world_) world_->ShapeRebuilt(this);
  // Comes after the new transform, as the world-space inertia is derived from the body's rotation.
  ApplyMassProperties();
  ApplyCcd();
  ++frameVersion_;
  if (world_) world_->RebuildJointsOf(this);
}

// ---- layout and lifecycle

void Rigidbody::ReadFields(const FieldReader& f) {
  mass_ = std::max(kMinMass, f.Float("mass", mass_));
  drag_ = std::max(0.0f, f.Float("drag", drag_));
  angularDrag_ = std::max(0.0f, f.Float("angularDrag", angularDrag_));
  maxAngularVelocity_ = std::max(0.0f, f.Float("maxAngularVelocity", maxAngularVelocity_));
  useGravity_ = f.Bool("useGravity", useGravity_);
  isKinematic_ = f.Bool("isKinematic", isKinematic_);
  if (const auto* c = f.Raw("constraints")) {
    if (c->is_number_integer()) {
      // The mask drops bits that name no known axis.
      constraints_ = RigidbodyConstraints(c->get<uint32_t>() & FreezeAll);
    } else if (c->is_array()) {
      // Names are combined with OR, so "None" next to another name clears nothing.
      uint32_t bits = 0;
      for (const std::string& name : f.Strings("constraints")) {
        static const std::pair<const char*, uint32_t> kNames[] = {
            {"FreezePositionX", FreezePositionX}, {"FreezePositionY", FreezePositionY},
            {"FreezePositionZ", FreezePositionZ}, {"FreezeRotationX", FreezeRotationX},
            {"FreezeRotationY", FreezeRotationY}, {"FreezeRotationZ", FreezeRotationZ},
            {"FreezePosition", FreezePosition},   {"FreezeRotation", FreezeRotation},
            {"FreezeAll", FreezeAll},             {"None", 0}};
        bool found = false;
        for (auto& [n, b] : kNames)
          if (name == n) bits |= b, found = true;
        if (!found) f.Fail("constraints", "unknown constraint '" + name + "'");
      }
      constraints_ = RigidbodyConstraints(bits);
    } else {
      f.Fail("constraints", "expected a number or a list of names");
    }
  }
  std::string mode = f.String("collisionDetectionMode", "");
  if (!mode.empty()) {
    if (mode == "Discrete") ccdMode_ = CollisionDetectionMode::Discrete;
    else if (mode == "Continuous") ccdMode_ = CollisionDetectionMode::Continuous;
    else if (mode == "ContinuousDynamic") ccdMode_ = CollisionDetectionMode::ContinuousDynamic;
    else if (mode == "ContinuousSpeculative") ccdMode_ = CollisionDetectionMode::ContinuousSpeculative;
    else f.Fail("collisionDetectionMode", "unknown mode '" + mode + "'");
  }
  if (f.Has("centerOfMass")) {
    com_ = f.Vector3("centerOfMass", com_);
    // Marks the centre as set, so that attaching colliders does not replace it with the computed
    // one.
    comExplicit_ = true;
  }
}

void Rigidbody::Awake() {
  ApplyFlags();
  ApplyMassProperties();
}

void Rigidbody::OnEnable() { PhysicsWorld::Of(scene()).AddBody(this); }

void Rigidbody::OnDisable() {
  if (world_) world_->RemoveBody(this);
}

}  // namespace engine
