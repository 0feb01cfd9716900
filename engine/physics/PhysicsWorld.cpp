/*
 * Keeps scene objects and a Bullet world in step. Components register through the Add and Remove
 * calls; a solid collider under a body becomes part of that body, while static colliders and
 * triggers get a Bullet object of their own. FixedStep then pushes scene changes into Bullet,
 * steps it, writes dynamic poses back and delivers events, in that order. The syncedPose_ fields
 * tie the two sides together: a pose that differs from the last synced one means the object was
 * moved from outside. Pair filtering goes through Collides, for the broadphase and for the
 * compound sweep alike.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <chrono>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/SmallSort.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace physics_detail;

namespace {

// Friction and bounciness of a contact: the average of the two colliders' materials.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
  // The index picks the child of a compound, so two colliders on one body can have different
  // materials.
  Collider* a = PhysicsWorld::ColliderOf(w0->getCollisionObject(), index0);
  Collider* b = PhysicsWorld::ColliderOf(w1->getCollisionObject(), index1);
  // With friction 0.2 against 0.6 the contact gets 0.4. If either side has no collider of this
  // layer, the values Bullet combined itself stay in place.
  if (a && b) {
    cp.m_combinedFriction = 0.5f * (a->material().friction + b->material().friction);
    cp.m_combinedRestitution = 0.5f * (a->material().bounciness + b->material().bounciness);
  }
  return false;
}

// The offset is scaled, then rotated, then moved: centre (0, 0.5, 0) at scale 2 and position (0,
// 1, 0) without rotation lands at (0, 2, 0). The scale itself is left out of the transform because
// CreateShape already received it.
btTransform ColliderTransform(const Collider& c, const Pose& p) {
  return MakeTransform(p.position + p.rotation * (p.scale * c.center()), p.rotation);
}

}  // namespace

// Bullet asks this when two boxes begin to overlap and then keeps the pair, so a later change of
// layer or mask has no effect on an existing pair until ReAdd makes the broadphase ask again.
bool PhysicsWorld::Impl::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  return owner->Collides(static_cast<const btCollisionObject*>(p0->m_clientObject),
                         static_cast<const btCollisionObject*>(p1->m_clientObject));
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(this)) {
  for (auto& m : layerMasks_) m = kAllLayers;
  impl_->world.getPairCache()->setOverlapFilterCallback(impl_.get());
  impl_->world.setGravity(ToBt(gravity_));
  impl_->world.getSolverInfo().m_numIterations = 10;
  // This hook is one global for the whole process, shared by all worlds. That works because the
  // function holds no state and finds its colliders through the objects' user pointers.
  gContactAddedCallback = CombineMaterials;
}

PhysicsWorld::~PhysicsWorld() {
  // Components normally leave first; whatever is left only lets go of the world.
  for (Joint* j : std::vector<Joint*>(joints_)) RemoveJoint(j);
  // Joints went first because their constraints refer to these bodies. The lists are copied
  // because RemoveJoint erases from joints_ while the loop runs. The Bullet body stays with its
  // component; a standalone collider's object is destroyed below.
  for (Rigidbody* rb : std::vector<Rigidbody*>(bodies_)) {
    impl_->world.removeRigidBody(rb->body_.get());
    rb->world_ = nullptr;
  }
  for (Collider* c : std::vector<Collider*>(standalone_)) {
    impl_->world.removeCollisionObject(c->object_.get());
    c->object_.reset();
    c->world_ = nullptr;
  }
}

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
  if (auto* w = scene.GetSystem<PhysicsWorld>()) return *w;
  return *scene.AddSystem<PhysicsWorld>();
}

btDiscreteDynamicsWorld* PhysicsWorld::dynamicsWorld() const { return &impl_->world; }

// ---- settings

void PhysicsWorld::SetGravity(const Vec3& g) {
  if (g == gravity_) return;
  gravity_ = g;
  impl_->world.setGravity(ToBt(g));  // reaches only awake bodies
  for (Rigidbody* rb : bodies_) {
    // Kinematic bodies, bodies with gravity turned off and bodies with their own gravity are
    // passed over, so this loop does not wake them either.
    if (rb->isKinematic_ || !rb->useGravity_ || rb->hasGravityOverride_) continue;
    rb->body_->setGravity(ToBt(g));
    rb->body_->activate(true);
  }
}

int PhysicsWorld::solverIterations() const { return impl_->world.getSolverInfo().m_numIterations; }
// Zero or a negative count becomes 1.
void PhysicsWorld::SetSolverIterations(int n) { impl_->world.getSolverInfo().m_numIterations = std::max(1, n); }

// LayersCollide reads a single row of the matrix, so both rows must change together: ignoring 3
// and 5 clears bit 5 of mask 3 and bit 3 of mask 5. With a equal to b, both lines touch the same
// bit.
void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    log::Error("IgnoreLayerCollision: layer out of range ({}, {})", a, b);
    return;
  }
  bool before = GetIgnoreLayerCollision(a, b);
  if (ignore) {
    layerMasks_[a] &= ~LayerBit(b);
    layerMasks_[b] &= ~LayerBit(a);
  } else {
    layerMasks_[a] |= LayerBit(b);
    layerMasks_[b] |= LayerBit(a);
  }
  // Setting the value it already had costs nothing; a real change makes the next step re-add all
  // objects.
  if (before != ignore) FilterChanged();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return !LayersCollide(a, b);
}

// The work waits for SyncBeforeStep, so several matrix changes between two steps share one pass.
void PhysicsWorld::FilterChanged() { filterDirty_ = true; }

// ---- owners of Bullet objects

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* obj, int childIndex) {
  // The mark in the second user index must be checked before the user pointer is cast, as Bullet
  // objects made elsewhere may keep something else there.
  if (!obj || obj->getUserIndex2() != kOwnerMagic) return nullptr;
  if (obj->getUserIndex() == kColliderObject) return static_cast<Collider*>(obj->getUserPointer());
  if (obj->getUserIndex() == kBodyObject) {
    auto* rb = static_cast<Rigidbody*>(obj->getUserPointer());
    // Child index i means colliders_[i], so that list must stay in the same order as the children
    // of the compound shape.
    if (childIndex >= 0 && childIndex < int(rb->colliders_.size())) return rb->colliders_[size_t(childIndex)];
    // A body with a single collider needs no valid index: with -1 the answer is still that
    // collider. With several colliders and an index out of range the result is null.
    if (rb->colliders_.size() == 1) return rb->colliders_[0];
  }
  return nullptr;
}

Rigidbody* PhysicsWorld::BodyOf(const btCollisionObject* obj) {
  if (!obj || obj->getUserIndex2() != kOwnerMagic) return nullptr;
  if (obj->getUserIndex() == kBodyObject) return static_cast<Rigidbody*>(obj->getUserPointer());
  // A trigger riding on a body reports that body; a static collider gives null.
  if (obj->getUserIndex() == kColliderObject) return static_cast<Collider*>(obj->getUserPointer())->attached_;
  return nullptr;
}

// Decides whether two objects may form a pair. A body answers with its own layer, not the layers
// of its child colliders, and counts as non-trigger because triggers are kept as standalone
// objects.
bool PhysicsWorld::Collides(const btCollisionObject* a, const btCollisionObject* b) const {
  struct Side {
    Rigidbody* rb = nullptr;
    int layer = 0;
    bool trigger = false;
    bool empty = false;
  };
  auto describe = [](const btCollisionObject* o, Side& s) {
    if (!o || o->getUserIndex2() != kOwnerMagic) return false;
    if (o->getUserIndex() == kBodyObject) {
      s.rb = static_cast<Rigidbody*>(o->getUserPointer());
      s.layer = s.rb->layer_;
      s.empty = s.rb->colliders_.empty();
    } else {
      auto* c = static_cast<Collider*>(o->getUserPointer());
      s.rb = c->attached_;
      s.layer = c->layer_;
      s.trigger = c->isTrigger_;
    }
    return true;
  };
  Side sa, sb;
  if (!describe(a, sa) || !describe(b, sb)) return true;  // objects of other layers: Bullet's rules
  if (sa.empty || sb.empty) return false;
  // A trigger never meets the body it rides on, nor another trigger of that body.
  if (sa.rb && sa.rb == sb.rb) return false;
  if (!LayersCollide(sa.layer, sb.layer)) return false;
  // A trigger needs a body on at least one side, and a kinematic one is enough. Two static
  // triggers, or a static trigger and a static wall, form no pair.
  if (sa.trigger || sb.trigger) return sa.rb || sb.rb;
  // Solids need at least one dynamic body: dynamic against static passes, while kinematic against
  // static or against kinematic does not.
  return (sa.rb && !sa.rb->isKinematic_) || (sb.rb && !sb.rb->isKinematic_);
}

// Walks from the collider's own object up to the root and returns the first body that is
// registered in a world. An object whose bodies are all unregistered is passed over, which lets
// RemoveBody hand its colliders to a body further up.
Rigidbody* PhysicsWorld::NearestBody(const Collider* c) {
  for (const GameObject* o = c->gameObject(); o; o = o->parent()) {
    Rigidbody* first = o->GetComponent<Rigidbody>();
    if (!first) continue;
    if (first->world_) return first;
    for (Rigidbody* rb : o->GetComponents<Rigidbody>())
      if (rb->world_) return rb;
  }
  return nullptr;
}

// ---- colliders

void PhysicsWorld::AddCollider(Collider* c) {
  if (c->world_ || !c->gameObject()) return;
  GameObject* go = c->gameObject();
  c->world_ = this;
  colliderById_[c->id_] = Ref<Collider>(c);
  c->layer_ = go->layer;
  Pose p = WorldPose(*go);
  c->syncedPose_ = p;
  c->poseVersion_ = go->worldPoseVersion();
  c->shapeScale_ = p.scale;
  c->shape_ = c->CreateShape(p.scale);
  // A concave collider stays standalone and static even below a body.
  Rigidbody* rb = c->IsConcave() ? nullptr : NearestBody(c);
  c->attached_ = rb;
  // The collider still counts as registered here, with world_ and its id set but no Bullet object,
  // so RemoveCollider checks object_ separately.
  if (!c->shape_) return;  // nothing to collide with (an empty mesh)
  if (rb && !c->isTrigger_) {
    rb->AttachCollider(c);
    return;
  }
  AddStandalone(c);
}

void PhysicsWorld::AddStandalone(Collider* c) {
  auto obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(c->shape_.get());
  btTransform t = ColliderTransform(*c, c->syncedPose_);
  obj->setWorldTransform(t);
  obj->setInterpolationWorldTransform(t);
  obj->setUserPointer(c);
  obj->setUserIndex(kColliderObject);
  obj->setUserIndex2(kOwnerMagic);
  // Without this flag on at least one of the two objects, Bullet does not call CombineMaterials
  // for their contacts.
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (c->isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  flags |= c->attached_ ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  obj->setCollisionFlags(flags);
  obj->setFriction(c->material_.friction);
  obj->setRestitution(c->material_.bounciness);
  c->object_ = std::move(obj);
  impl_->world.addCollisionObject(c->object_.get(), -1, -1);
  // Bullet skips pairs in which both objects are inactive. A trigger therefore never sleeps, so a
  // body asleep inside it is still tested, while static colliders sleep and add no work for
  // resting bodies.
  c->object_->forceActivationState(c->isTrigger_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  standalone_.push_back(c);
}

// The Bullet object leaves the world and is destroyed before the shape it points to. With
// dropPairs false the pair records survive under the unchanged id, so a collider that is only
// being rebuilt does not lose its touching state.
void PhysicsWorld::RemoveCollider(Collider* c, bool dropPairs) {
  if (!c->world_) return;
  if (c->compoundOf_) c->compoundOf_->DetachCollider(c);
  if (c->object_) {
    impl_->world.removeCollisionObject(c->object_.get());
    c->object_.reset();
    standalone_.erase(std::remove(standalone_.begin(), standalone_.end(), c), standalone_.end());
  }
  c->shape_.reset();
  c->world_ = nullptr;
  c->attached_ = nullptr;
  colliderById_.erase(c->id_);
  if (dropPairs) DropPairsOf(c->id_);
}

void PhysicsWorld::RefreshCollider(Collider* c) {
  RemoveCollider(c, false);
  if (c->IsActiveAndEnabled()) AddCollider(c);
}

void PhysicsWorld::DropPairsOf(uint32_t id) {
  // A key packs two collider ids, one in each 32-bit half. Id 7 matches 0x0000000300000007 through
  // the low half, and id 3 matches it through the high half.
  auto involves = [id](uint64_t key) { return uint32_t(key >> 32) == id || uint32_t(key) == id; };
  for (auto it = contactPairs_.begin(); it != contactPairs_.end();) it = involves(it->first) ? contactPairs_.erase(it) : std::next(it);
  for (auto it = triggerPairs_.begin(); it != triggerPairs_.end();) it = involves(it->first) ? triggerPairs_.erase(it) : std::next(it);
}

// Taking the object out discards its cached pairs, and putting it back runs the filter anew. The
// activation state is restored by force, so a sleeping body stays asleep and a trigger stays
// always awake.
void PhysicsWorld::ReAdd(btCollisionObject* obj) {
  int state = obj->getActivationState();
  if (auto* body = btRigidBody::upcast(obj)) {
    impl_->world.removeRigidBody(body);
    impl_->world.addRigidBody(body, -1, -1);
  } else {
    impl_->world.removeCollisionObject(obj);
    impl_->world.addCollisionObject(obj, -1, -1);
  }
  obj->forceActivationState(state);
}

// ---- bodies

void PhysicsWorld::AddBody(Rigidbody* rb) {
  if (rb->world_ || !rb->gameObject()) return;
  rb->world_ = this;
  bodies_.push_back(rb);
  rb->layer_ = rb->gameObject()->layer;
  // Flags and mass have to be set before addRigidBody, which sorts the body into static or moving
  // by what it finds then.
  rb->ApplyFlags();
  rb->ApplyMassProperties();
  Pose p = WorldPose(*rb->gameObject());
  btTransform t = rb->BodyTransformFor(p);
  rb->body_->setWorldTransform(t);
  rb->body_->setInterpolationWorldTransform(t);
  rb->syncedPose_ = p;
  impl_->world.addRigidBody(rb->body_.get(), -1, -1);
  rb->body_->forceActivationState(rb->isKinematic_ ? DISABLE_DEACTIVATION : ACTIVE_TAG);

  // Colliders below that now belong to this body (they were static or on a body further up).
  std::vector<Collider*> adopt;
  // NearestBody can already return this body because world_ was set above. Colliders below a
  // nearer body are left alone, and the matches are gathered first and moved afterwards.
  for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>())
    if (c->world_ && c->attached_ != rb && !c->IsConcave() && NearestBody(c) == rb) adopt.push_back(c);
  for (Collider* c : adopt) {
    RemoveCollider(c, false);
    AddCollider(c);
  }
  RebuildJointsOf(rb);
}

// Joints lose their constraints but stay in joints_, so they can be built again later. The
// colliders are copied to a separate list because removing them changes colliders_ and
// standalone_.
void PhysicsWorld::RemoveBody(Rigidbody* rb) {
  if (rb->world_ != this) return;
  for (Joint* j : joints_)
    if (j->builtA_ == rb || j->builtB_ == rb) j->Remove();
  std::vector<Collider*> owned = rb->colliders_;
  for (Collider* c : standalone_)
    if (c->attached_ == rb) owned.push_back(c);
  for (Collider* c : owned) DropPairsOf(c->id_);
  impl_->world.removeRigidBody(rb->body_.get());
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), rb), bodies_.end());
  // Must be cleared before the colliders are added again; otherwise NearestBody would find this
  // body and attach them to it once more.
  rb->world_ = nullptr;
  // Its colliders stay: static now, or parts of a body further up.
  for (Collider* c : owned) {
    RemoveCollider(c, true);
    if (c->IsActiveAndEnabled()) AddCollider(c);
  }
}

// Bullet reads the flags when a body is inserted, so a change of kind needs a removal and a new
// insertion. The body restarts at its object's pose with no velocity and no pending move target.
void PhysicsWorld::RebuildBody(Rigidbody* rb) {
  btRigidBody* body = rb->body_.get();
  impl_->world.removeRigidBody(body);
  rb->ApplyFlags();
  rb->ApplyMassProperties();
  Pose p = WorldPose(*rb->gameObject());
  btTransform t = rb->BodyTransformFor(p);
  body->setWorldTransform(t);
  body->setInterpolationWorldTransform(t);
  rb->syncedPose_ = p;
  rb->hasMoveTarget_ = false;
  body->setLinearVelocity(btVector3(0, 0, 0));
  body->setAngularVelocity(btVector3(0, 0, 0));
  rb->preStepVelocity_ = Vec3(0);
  impl_->world.addRigidBody(body, -1, -1);
  if (rb->isKinematic_) {
    body->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body->forceActivationState(ACTIVE_TAG);
    body->setDeactivationTime(0);
  }
  // Triggers riding on the body change between moving and resting sensors.
  for (Collider* c : std::vector<Collider*>(standalone_))
    if (c->attached_ == rb) RefreshCollider(c);
}

void PhysicsWorld::ShapeRebuilt(Rigidbody* rb) {
  // A body outside the Bullet world has no proxy and nothing cached, so nothing is done. Otherwise
  // the old pairs must go, since their collision algorithms were chosen for the old shape.
  if (btBroadphaseProxy* proxy = rb->body_->getBroadphaseHandle()) {
    impl_->world.getPairCache()->cleanProxyFromPairs(proxy, &impl_->dispatcher);
    impl_->world.updateSingleAabb(rb->body_.get());  // queries before the next step see the new shape
  }
}

// ---- joints

void PhysicsWorld::AddJoint(Joint* j) {
  if (j->world_) return;
  j->world_ = this;
  joints_.push_back(j);
  j->Build();
}

void PhysicsWorld::RemoveJoint(Joint* j) {
  if (j->world_ != this) return;
  j->Remove();
  joints_.erase(std::remove(joints_.begin(), joints_.end(), j), joints_.end());
  j->world_ = nullptr;
}

void PhysicsWorld::RebuildJointsOf(Rigidbody* rb) {
  // Both the bodies a joint asks for and those it was last built with are compared, so a joint
  // still bound to this body is rebuilt even after it was pointed elsewhere.
  for (Joint* j : std::vector<Joint*>(joints_))
    if (j->body() == rb || j->connectedBody() == rb || j->builtA_ == rb || j->builtB_ == rb) j->Build();
}

// ---- the step

void PhysicsWorld::FixedStep(float dt) {
  if (dt <= 0) return;
  SyncBeforeStep(dt);
  auto t0 = std::chrono::steady_clock::now();
  // With zero substeps Bullet advances by exactly dt in one go, instead of saving up time and
  // interpolating.
  impl_->world.stepSimulation(dt, 0, dt);
  bulletStepSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  ++stepCount_;
  SyncAfterStep(dt);
  CollectAndDeliverEvents();
}

void PhysicsWorld::SyncBeforeStep(float dt) {
  // This is a Bullet global, so it is set before each step to make this world's own delay apply.
  gDeactivationTime = sleepDelay;

  if (filterDirty_) {
    filterDirty_ = false;
    for (Collider* c : standalone_) ReAdd(c->object_.get());
    for (Rigidbody* rb : bodies_) ReAdd(rb->body_.get());
  }

  // Static colliders and triggers follow their objects.
  std::vector<Collider*> reshape;
  for (Collider* c : standalone_) {
    const GameObject* go = c->gameObject();
    if (go->layer != c->layer_) {
      c->layer_ = go->layer;
      ReAdd(c->object_.get());
    }
    if (go->worldPoseVersion() == c->poseVersion_) continue;
    // Stored before the checks below, so a pose that is not finite is logged once and not again
    // until the object moves.
    c->poseVersion_ = go->worldPoseVersion();
    if (!c->IsConcave() && NearestBody(c) != c->attached_) {
      reshape.push_back(c);  // moved under a body (or out from under one)
      continue;
    }
    Pose p = WorldPose(*go);
    if (p == c->syncedPose_) continue;
    if (!Finite(p.position) || !Finite(p.rotation) || !Finite(p.scale)) {
      log::Error("PhysicsWorld: collider on '{}' was moved to a pose that is not a number; ignored", go->name());
      continue;
    }
    // Scale is built into the shape, so a new scale needs a new shape and not just a new
    // transform. Refreshing is put off until after the loop because it edits standalone_.
    if (p.scale != c->syncedPose_.scale) {
      reshape.push_back(c);
      continue;
    }
    c->syncedPose_ = p;
    btTransform t = ColliderTransform(*c, p);
    c->object_->setWorldTransform(t);
    if (!c->attached_) c->object_->setInterpolationWorldTransform(t);
    impl_->world.updateSingleAabb(c->object_.get());
  }
  for (Collider* c : reshape) RefreshCollider(c);
  reshape.clear();

  jointsWalk_ = joints_;  // a build may add or remove joints
  for (Joint* j : jointsWalk_) {
    if (j->NeedsRebuild()) j->Build();
    if (j->constraint()) j->BeforeStep(dt);
  }

  for (Rigidbody* rb : bodies_) {
    GameObject* go = rb->gameObject();
    btRigidBody* body = rb->body_.get();
    Pose p = WorldPose(*go);
    if (go->layer != rb->layer_) {
      rb->layer_ = go->layer;
      ReAdd(body);
    }
    // A child collider moved or scaled under the body: rebuild the compound.
    bool reshapeBody = false;
    for (Collider* c : rb->colliders_) {
      if (c->gameObject()->layer != c->layer_) c->layer_ = c->gameObject()->layer;
      const Pose wp = c->gameObject() == go ? p : WorldPose(*c->gameObject());
      if (wp.scale != c->shapeScale_) {
        reshape.push_back(c);
        continue;
      }
      if (c->gameObject() == go) continue;
      if (NearestBody(c) != rb) {
        reshape.push_back(c);  // its object left the body's subtree
        continue;
      }
      Pose rel = RelativePose(p, wp);
      // Tiny differences are rounding that arises as the body moves, and must not rebuild the
      // shape each step. The absolute value is needed because q and -q are the same rotation; the
      // limit lies near a thousandth of a radian.
      if (glm::length(rel.position - c->relativePose_.position) > 1e-5f ||
          std::fabs(glm::dot(rel.rotation, c->relativePose_.rotation)) < 1.0f - 1e-7f)
        reshapeBody = true;
    }
    if (reshapeBody) rb->RebuildShape();

    if (rb->isKinematic_) {
      if (!Finite(p.position) || !Finite(p.rotation)) {
        log::Error("PhysicsWorld: '{}' was moved to a pose that is not a number; ignored", go->name());
        rb->hasMoveTarget_ = false;
        rb->FlushForces(dt);
        continue;
      }
      // The target stays set until SyncAfterStep writes it to the object. Only the world transform
      // moves here, so the gap to the interpolation transform becomes velocity: 0.1 m in 1/60 s
      // gives 6 m/s.
      if (rb->hasMoveTarget_) {
        Pose target{rb->movePosition_, glm::normalize(rb->moveRotation_), p.scale};
        body->setWorldTransform(rb->BodyTransformFor(target));  // swept: Bullet derives the velocity
      } else if (!(p == rb->syncedPose_)) {
        // Moving both transforms together leaves no gap, so a teleported kinematic body gets no
        // velocity that would fling whatever it touches.
        btTransform t = rb->BodyTransformFor(p);
        body->setWorldTransform(t);
        body->setInterpolationWorldTransform(t);
      }
      rb->syncedPose_ = p;
      rb->FlushForces(dt);
      continue;
    }

    // On a dynamic body a move target is a teleport: the object is placed first, and the
    // comparison below then carries the new pose into Bullet and wakes the body.
    if (rb->hasMoveTarget_) {
      p.position = rb->movePosition_;
      p.rotation = glm::normalize(rb->moveRotation_);
      rb->hasMoveTarget_ = false;
      go->SetPosition(p.position);
      go->SetRotation(p.rotation);
      p = WorldPose(*go);
    }
    if (!(p == rb->syncedPose_)) {
      if (!Finite(p.position) || !Finite(p.rotation)) {
        log::Error("PhysicsWorld: '{}' was moved to a pose that is not a number; put back", go->name());
        // The Bullet body still holds the last usable pose, as the bad one was never pushed to it.
        Pose back = rb->ObjectPoseFromBody();
        go->SetPosition(back.position);
        go->SetRotation(back.rotation);
        p = WorldPose(*go);
      } else {
        btTransform t = rb->BodyTransformFor(p);
        body->setWorldTransform(t);
        body->setInterpolationWorldTransform(t);
        body->activate(true);
      }
      rb->syncedPose_ = p;
    }
    rb->FlushForces(dt);
    if (body->isActive()) {
      // With drag 3 and dt 1/60 the speed is multiplied by 0.95. Drag 120 would give -1 and
      // reverse the motion, so the factor stops at 0.
      float lin = std::max(0.0f, 1.0f - rb->drag_ * dt);
      float ang = std::max(0.0f, 1.0f - rb->angularDrag_ * dt);
      if (lin != 1.0f) body->setLinearVelocity(body->getLinearVelocity() * lin);
      if (ang != 1.0f) body->setAngularVelocity(body->getAngularVelocity() * ang);
      rb->ClampAngular();
      body->setSleepingThresholds(rb->sleepLinearThreshold, rb->sleepAngularThreshold);
    }
    rb->preStepVelocity_ = ToVec3(body->getLinearVelocity());
    // The starting point for SweepCompound, so it has to be taken after teleports were applied.
    rb->preStepOrigin_ = ToVec3(body->getWorldTransform().getOrigin());
  }
  for (Collider* c : reshape)
    if (c->world_) RefreshCollider(c);
}

// Bullet sweeps only convex bodies: a compound body in continuous mode gets the same swept
// sphere here, and stops where the sphere first touches something solid.
void PhysicsWorld::SweepCompound(Rigidbody* rb) {
  btRigidBody* body = rb->body_.get();
  btVector3 from = ToBt(rb->preStepOrigin_);
  btVector3 to = body->getWorldTransform().getOrigin();
  float threshold = body->getCcdMotionThreshold();
  // Short moves need no sweep: with a threshold of 0.1, a move of 0.05 gives 0.0025 against 0.01
  // and returns. A threshold of zero or less turns the sweep off.
  if (threshold <= 0 || (to - from).length2() <= threshold * threshold) return;
  struct Sweep : btCollisionWorld::ClosestConvexResultCallback {
    Sweep(const PhysicsWorld* w, btRigidBody* me, const btVector3& a, const btVector3& b)
        : ClosestConvexResultCallback(a, b), world(w), self(me) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      // Triggers must not stop the body, and the sweep would otherwise hit the body itself at
      // once.
      if (other == self || other->hasContactResponse() == false) return false;
      return world->Collides(self, other) && self->checkCollideWith(other);
    }
    const PhysicsWorld* world;
    btRigidBody* self;
  };
  Sweep cb(this, body, from, to);
  btSphereShape sphere(body->getCcdSweptSphereRadius());
  btTransform a(body->getWorldTransform().getBasis(), from), b(body->getWorldTransform().getBasis(), to);
  impl_->world.convexSweepTest(&sphere, a, b, cb);
  if (!cb.hasHit() || cb.m_closestHitFraction >= 1.0f) return;
  btTransform t = body->getWorldTransform();
  // A hit at fraction 0.25 on a path from x = 0 to x = 4 leaves the body at x = 1. Its rotation
  // and velocity stay as the step left them.
  t.setOrigin(from.lerp(to, cb.m_closestHitFraction));
  body->setWorldTransform(t);
  body->setInterpolationWorldTransform(t);
}

void PhysicsWorld::SyncAfterStep(float dt) {
  // Poses go back parents first: a body under another body (a ragdoll's bone chain) is written
  // in its parent's new frame, and every pose is read back only once all are written.
  writes_.clear();
  for (Rigidbody* rb : bodies_) {
    GameObject* go = rb->gameObject();
    if (rb->isKinematic_) {
      // A kinematic body without a target writes nothing, since its object is the source of the
      // pose. The scale of 1 stored below has no effect, as only position and rotation are written
      // back.
      if (rb->hasMoveTarget_) {
        rb->hasMoveTarget_ = false;
        writes_.push_back({rb, Pose{rb->movePosition_, glm::normalize(rb->moveRotation_), Vec3(1)}, 0});
      }
      continue;
    }
    btRigidBody* body = rb->body_.get();
    rb->ClampAngular();
    if (rb->ccdMode_ != CollisionDetectionMode::Discrete && body->getCollisionShape()->isCompound())
      SweepCompound(rb);
    Pose obj = rb->ObjectPoseFromBody();
    if (!Finite(obj.position) || !Finite(obj.rotation) || !Finite(ToVec3(body->getLinearVelocity()))) {
      // The solver blew up: keep the last good pose and stop the body rather than spread NaNs.
      log::Error("PhysicsWorld: '{}' left the number range; reset to its last pose", go->name());
      btTransform t = rb->BodyTransformFor(rb->syncedPose_);
      body->setWorldTransform(t);
      body->setInterpolationWorldTransform(t);
      body->setLinearVelocity(btVector3(0, 0, 0));
      body->setAngularVelocity(btVector3(0, 0, 0));
      obj = rb->syncedPose_;
    }
    writes_.push_back({rb, obj, 0});
  }
  for (PoseWrite& w : writes_)
    for (const GameObject* o = w.body->gameObject()->parent(); o; o = o->parent()) ++w.depth;
  // Depth counts the ancestors of the body's object: 0 for one at the root, 2 for one two levels
  // down. Bodies at equal depth keep their order in bodies_.
  StableSortSmall(writes_.begin(), writes_.end(), [](const PoseWrite& a, const PoseWrite& b) { return a.depth < b.depth; });
  // Parents are written before children and nothing written later is an ancestor, so each
  // parent pose taken here is final, and so is the pose each body ends with.
  for (const PoseWrite& w : writes_) {
    GameObject* go = w.body->gameObject();
    const Pose parent = go->parent() ? WorldPose(*go->parent()) : Pose{};
    // Keeping the pose the object ends with, rather than the one Bullet gave, stops the next
    // SyncBeforeStep from taking rounding in the parent's frame for a teleport and waking the
    // body.
    w.body->syncedPose_ = PlaceInParent(*go, w.pose.position, w.pose.rotation, go->parent() ? &parent : nullptr);
  }
}

}  // namespace engine
