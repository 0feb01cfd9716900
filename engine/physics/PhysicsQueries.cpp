// Ray casts, sphere casts and overlap queries. A layer mask is one-way: a hit counts when the hit collider's
// layer is in the mask. Triggers are left out unless asked for.
#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace physics_detail;

namespace {

// The final say on one collider, run on each reported hit. A null collider or one out of the world
// fails, and so does a layer outside 0..31, because LayerBit gives 0 for it.
bool Accepts(const Collider* c, uint32_t mask, QueryTriggers triggers) {
  if (!c || !c->IsInWorld()) return false;
  if (c->isTrigger() && triggers == QueryTriggers::Ignore) return false;
  return (mask & LayerBit(c->gameObject()->layer)) != 0;
}

// Objects worth a closer look: ours, and for standalone colliders already filtered.
bool ObjectMayPass(const btCollisionObject* o, uint32_t mask, QueryTriggers triggers) {
  // The owner tag has to be checked before the user pointer is cast, since an object without it
  // may carry any pointer.
  if (!o || o->getUserIndex2() != kOwnerMagic) return false;
  // A standalone collider is the whole object, so its layer and trigger state can settle the
  // matter here.
  if (o->getUserIndex() == kColliderObject)
    return Accepts(static_cast<const Collider*>(o->getUserPointer()), mask, triggers);
  // One body can carry colliders on different layers, triggers among them, so only an empty body
  // is dropped here. The others are judged per collider by Accepts once a hit names the child.
  return !PhysicsWorld::BodyOf(o)->colliders().empty();
}

struct RayCallback : btCollisionWorld::RayResultCallback {
  RayCallback(uint32_t m, QueryTriggers t, bool all) : mask(m), triggers(t), collectAll(all) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ObjectMayPass(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
  }
  // The returned fraction tells Bullet how much of the ray still matters. A refused hit returns
  // the old value, so it does not shorten the ray: with an ignored trigger at 0.2 and a wall at
  // 0.6, the wall is still found.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = PhysicsWorld::ColliderOf(r.m_collisionObject, child);
    if (!Accepts(c, mask, triggers)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hits.push_back({r.m_hitFraction, c, ToVec3(n.normalized())});
    m_collisionObject = r.m_collisionObject;
    // When collecting all, the fraction stays at its starting value so that farther hits keep
    // coming. Hits are appended with no check for duplicates, so one collider may appear more than
    // once.
    if (!collectAll) m_closestHitFraction = r.m_hitFraction;
    return m_closestHitFraction;
  }
  struct Hit {
    float fraction;
    Collider* collider;
    Vec3 normal;
  };
  uint32_t mask;
  QueryTriggers triggers;
  bool collectAll;
  std::vector<Hit> hits;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const btCollisionObject* q, uint32_t m, QueryTriggers t) : query(q), mask(m), triggers(t) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ObjectMayPass(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet can also report points that are close but still apart; only touching or overlapping
    // shapes count.
    if (cp.getDistance() > 0) return 0;
    // The query object may arrive on either side of the pair, and the child index has to come from
    // the same side as the collider being looked up.
    bool firstIsQuery = w0->getCollisionObject() == query;
    Collider* c = firstIsQuery ? PhysicsWorld::ColliderOf(w1->getCollisionObject(), index1)
                               : PhysicsWorld::ColliderOf(w0->getCollisionObject(), index0);
    // A collider can give several contact points, so it is added only the first time.
    if (Accepts(c, mask, triggers) && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    return 0;
  }
  const btCollisionObject* query;
  uint32_t mask;
  QueryTriggers triggers;
  std::vector<Collider*> found;
};

// The nearest hit of a swept sphere among accepted colliders. A compound's child index comes from
// the local shape info; a triangle mesh's part is its one collider.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  SweepCallback(uint32_t m, QueryTriggers t) : mask(m), triggers(t) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ObjectMayPass(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = PhysicsWorld::ColliderOf(r.m_hitCollisionObject, child);
    if (!Accepts(c, mask, triggers)) return m_closestHitFraction;
    // Only a hit at least as near as the stored one gets past this, so the fields below end up
    // describing the nearest accepted hit.
    if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    m_closestHitFraction = r.m_hitFraction;
    collider = c;
    normal = ToVec3(n.normalized());
    // Unlike the normal, the point is taken without a transform, and SphereCast hands it out as
    // the world hit point.
    point = ToVec3(r.m_hitPointLocal);
    return m_closestHitFraction;
  }
  uint32_t mask;
  QueryTriggers triggers;
  Collider* collider = nullptr;
  Vec3 normal{0};
  Vec3 point{0};
};

// Needs the same unit direction and length the ray was cast with, as the fraction is relative to
// them: 0.25 of a 40 long ray gives a distance of 10.
RaycastHit MakeHit(const Vec3& origin, const Vec3& dir, float length, const RayCallback::Hit& h) {
  RaycastHit hit;
  hit.distance = h.fraction * length;
  hit.point = origin + dir * hit.distance;
  hit.normal = h.normal;
  hit.collider = h.collider;
  hit.rigidbody = h.collider->attachedRigidbody();
  return hit;
}

}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask, QueryTriggers triggers) const {
  float len = glm::length(direction);
  // The comparisons are written negated so that NaN fails them too. Summing the origin tests its
  // three components at once, as an infinity or NaN in one of them carries into the sum. On
  // failure `hit` is left untouched.
  if (!(len > 1e-9f) || !(maxDistance > 0) || !std::isfinite(origin.x + origin.y + origin.z)) return false;
  Vec3 dir = direction / len;
  // An infinite maxDistance would give an infinite end point and useless fractions, so the ray is
  // capped at 100000 units.
  float length = std::min(maxDistance, 1e5f);
  RayCallback cb(layerMask, triggers, false);
  impl_->world.rayTest(ToBt(origin), ToBt(origin + dir * length), cb);
  if (cb.hits.empty()) return false;
  // Bullet visits objects in no promised order of distance, so the nearest is picked by fraction,
  // not by position in the list.
  auto best = std::min_element(cb.hits.begin(), cb.hits.end(),
                               [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
  hit = MakeHit(origin, dir, length, *best);
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 uint32_t layerMask, QueryTriggers triggers) const {
  std::vector<RaycastHit> out;
  float len = glm::length(direction);
  if (!(len > 1e-9f) || !(maxDistance > 0)) return out;
  Vec3 dir = direction / len;
  float length = std::min(maxDistance, 1e5f);
  RayCallback cb(layerMask, triggers, true);
  impl_->world.rayTest(ToBt(origin), ToBt(origin + dir * length), cb);
  // Nearest first; hits at equal fractions keep the order in which they were reported.
  std::stable_sort(cb.hits.begin(), cb.hits.end(), [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
  for (const auto& h : cb.hits) out.push_back(MakeHit(origin, dir, length, h));
  return out;
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                              float maxDistance, uint32_t layerMask, QueryTriggers triggers) const {
  float len = glm::length(direction);
  if (!(len > 1e-9f) || !(maxDistance > 0) || !(radius > 0) || !std::isfinite(origin.x + origin.y + origin.z))
    return false;
  Vec3 dir = direction / len;
  float length = std::min(maxDistance, 1e5f);
  btSphereShape sphere(radius);
  SweepCallback cb(layerMask, triggers);
  const Quat none(1, 0, 0, 0);
  impl_->world.convexSweepTest(&sphere, MakeTransform(origin, none), MakeTransform(origin + dir * length, none), cb);
  if (!cb.collider) return false;
  // This is how far the centre travels, not the distance to the contact point. A sphere of radius
  // 0.5 swept 20 units at a wall 10 away stops near fraction 0.475, a distance of 9.5.
  hit.distance = cb.m_closestHitFraction * length;
  hit.point = cb.point;
  hit.normal = cb.normal;
  hit.collider = cb.collider;
  hit.rigidbody = cb.collider->attachedRigidbody();
  return true;
}

// p0 and p1 are the centres of the end caps, so points 2 apart with radius 0.5 make a capsule 3
// long overall. Results come in the order found, not sorted.
std::vector<Collider*> PhysicsWorld::OverlapCapsule(const Vec3& p0, const Vec3& p1, float radius, uint32_t layerMask,
                                                    QueryTriggers triggers) const {
  if (!(radius > 0)) return {};
  Vec3 axis = p1 - p0;
  float len = glm::length(axis);
  std::unique_ptr<btCollisionShape> shape;
  Quat rot(1, 0, 0, 0);
  // Coinciding points give no direction to normalise, and the capsule is then just a sphere.
  if (len < 1e-6f) {
    shape = std::make_unique<btSphereShape>(radius);
  } else {
    shape = std::make_unique<btCapsuleShape>(radius, len);
    // Bullet's capsule stands along its local y axis, so y is turned onto the segment.
    rot = glm::rotation(Vec3(0, 1, 0), axis / len);
  }
  btCollisionObject query;
  // The query object holds only a raw pointer, so `shape` must outlive the contact test. The
  // object itself is never added to the world.
  query.setCollisionShape(shape.get());
  query.setWorldTransform(MakeTransform(0.5f * (p0 + p1), rot));
  OverlapCallback cb(&query, layerMask, triggers);
  impl_->world.contactTest(&query, cb);
  return cb.found;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                                   QueryTriggers triggers) const {
  // Equal end points make the length 0, which takes the sphere branch with its midpoint at
  // `center`.
  return OverlapCapsule(center, center, radius, layerMask, triggers);
}

}  // namespace engine
