#pragma once
// The Bullet objects behind a PhysicsWorld (private to the physics layer).
#include <btBulletDynamicsCommon.h>

#include <utility>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace physics_detail {

// A pair of colliders touching this step; its points (seen from a: normals point from b towards
// a) are gathered only when the pair is new, as only a new pair's event carries them.
struct Touch {
  uint64_t key;
  Collider* a;  // the collider with the lower id
  Collider* b;
  bool isNew;
  std::vector<ContactPoint> points;
};

enum class EventKind { TriggerEnter, TriggerExit, CollisionEnter };

struct Event {
  EventKind kind;
  Ref<Collider> a, b;
  std::vector<ContactPoint> points;
  Vec3 velocityA{0}, velocityB{0};
};

// A trigger pair overlapping this step, in the order found.
struct Overlap {
  uint64_t key;
  size_t order;
  Collider* a;
  Collider* b;
};

// The events pass's lists, kept from step to step for their room.
struct EventScratch {
  std::vector<Touch> touches;  // the first `touchCount` are this step's
  size_t touchCount = 0;
  std::vector<Overlap> overlaps;
  std::vector<Event> events;
};

}  // namespace physics_detail

struct PhysicsWorld::Impl : btOverlapFilterCallback {
  explicit Impl(PhysicsWorld* o) : owner(o) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

  // Bullet's default pools hold 4,096 contact manifolds and pair algorithms (about 4.4 MB); a
  // level touches a few dozen pairs at once. Past the pools Bullet allocates, so nothing changes
  // but the room held.
  static btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
  }

  PhysicsWorld* owner;
  btDefaultCollisionConfiguration config{PoolSizes()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  physics_detail::EventScratch scratch;
};

}  // namespace engine
