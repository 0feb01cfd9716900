// Trigger and contact events of a step, read from Bullet's contact manifolds. Bullet keeps one
// manifold per pair of shapes (and more with compounds and continuous collision), so pairs are
// keyed by the two colliders and tracked across steps: "enter" is sent only when a pair starts.
#include <algorithm>
#include <map>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine {

using namespace physics_detail;

namespace {

uint64_t KeyOf(const Collider* a, const Collider* b) {
  uint32_t x = a->id(), y = b->id();
  if (x > y) std::swap(x, y);
  return (uint64_t(x) << 32) | y;
}

// Every object that hears about a collider's events: its own and its body's.
template <typename F>
void ForReceivers(Collider& c, F&& f) {
  GameObject* own = c.gameObject();
  GameObject* bodyObject = c.attachedRigidbody() ? c.attachedRigidbody()->gameObject() : nullptr;
  for (GameObject* go : {own, bodyObject == own ? nullptr : bodyObject}) {
    if (!go || go->IsDestroyed() || !go->activeInHierarchy()) continue;
    std::vector<std::shared_ptr<Component>> comps = go->components();
    for (auto& comp : comps)
      if (!comp->IsDestroyed()) f(*comp);
  }
}

Collision MakeCollision(Collider& self, Collider& other, const std::vector<ContactPoint>& points, bool flip,
                        const Vec3& selfVelocity, const Vec3& otherVelocity) {
  Collision col;
  col.collider = &other;
  col.rigidbody = other.attachedRigidbody();
  col.gameObject = other.gameObject();
  col.thisCollider = &self;
  col.contacts = points;
  if (flip)
    for (auto& p : col.contacts) p.normal = -p.normal;
  col.contactCount = int(col.contacts.size());
  col.relativeVelocity = otherVelocity - selfVelocity;
  return col;
}

}  // namespace

void PhysicsWorld::CollectAndDeliverEvents() {
  btCollisionDispatcher& dispatcher = impl_->dispatcher;
  EventScratch& scratch = impl_->scratch;
  // Pairs touching this step, in the order Bullet lists them; a manifold's points nearly always
  // belong to one pair, so the last pair found is tried first.
  std::vector<Touch>& touches = scratch.touches;
  size_t& touchCount = scratch.touchCount;
  touchCount = 0;
  std::vector<Overlap>& overlaps = scratch.overlaps;
  overlaps.clear();
  auto findTouch = [&touches, &touchCount](uint64_t key) -> Touch* {
    for (size_t i = touchCount; i-- > 0;)
      if (touches[i].key == key) return &touches[i];
    return nullptr;
  };

  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      Collider* c0 = ColliderOf(o0, pt.m_index0);
      Collider* c1 = ColliderOf(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1 || !c0->world_ || !c1->world_) continue;
      uint64_t key = KeyOf(c0, c1);
      if (c0->isTrigger_ || c1->isTrigger_) {
        if (pt.getDistance() <= 0) overlaps.push_back(Overlap{key, overlaps.size(), c0, c1});
        continue;
      }
      if (pt.getDistance() > contactOffset) continue;
      Touch* found = findTouch(key);
      if (!found) {
        if (touchCount == touches.size()) touches.emplace_back();
        found = &touches[touchCount++];
        found->key = key;
        found->a = c0->id_ < c1->id_ ? c0 : c1;
        found->b = c0->id_ < c1->id_ ? c1 : c0;
        found->isNew = !contactPairs_.count(key);
        found->points.clear();
      }
      Touch& t = *found;
      if (!t.isNew) continue;  // a pair already touching sends nothing
      // Bullet's normal on B points from B towards A (A is body 0).
      Vec3 n = ToVec3(pt.m_normalWorldOnB);
      if (t.a != c0) n = -n;
      Vec3 p = 0.5f * (ToVec3(pt.getPositionWorldOnA()) + ToVec3(pt.getPositionWorldOnB()));
      t.points.push_back(ContactPoint{p, n, pt.getDistance()});
    }
  }
  // In key order, each pair once (the first found).
  std::sort(overlaps.begin(), overlaps.end(), [](const Overlap& x, const Overlap& y) {
    return x.key != y.key ? x.key < y.key : x.order < y.order;
  });
  overlaps.erase(std::unique(overlaps.begin(), overlaps.end(),
                             [](const Overlap& x, const Overlap& y) { return x.key == y.key; }),
                 overlaps.end());
  auto overlapping = [&overlaps](uint64_t key) {
    auto it = std::lower_bound(overlaps.begin(), overlaps.end(), key,
                               [](const Overlap& x, uint64_t k) { return x.key < k; });
    return it != overlaps.end() && it->key == key;
  };

  auto velocityOf = [](const Collider* c) {
    const Rigidbody* rb = c->attached_;
    if (!rb) return Vec3(0);
    return rb->isKinematic_ ? ToVec3(rb->body_->getLinearVelocity()) : rb->preStepVelocity_;
  };

  // Handlers run below may step nothing, but keep the list of a pass still delivering safe.
  std::vector<Event> events = std::move(scratch.events);
  events.clear();
  for (auto& [key, age] : contactPairs_) ++age;
  for (size_t i = 0; i < touchCount; ++i) {
    Touch& t = touches[i];
    auto it = contactPairs_.find(t.key);
    if (it != contactPairs_.end()) {
      it->second = 0;
      continue;
    }
    contactPairs_.emplace(t.key, 0);
    events.push_back(Event{EventKind::CollisionEnter, Ref<Collider>(t.a), Ref<Collider>(t.b), std::move(t.points),
                           velocityOf(t.a), velocityOf(t.b)});
  }
  for (auto it = contactPairs_.begin(); it != contactPairs_.end();)
    it = it->second > contactGraceSteps ? contactPairs_.erase(it) : std::next(it);

  for (const Overlap& o : overlaps) {
    if (triggerPairs_.count(o.key)) continue;
    triggerPairs_.emplace(o.key, 0);
    events.push_back(Event{EventKind::TriggerEnter, Ref<Collider>(o.a), Ref<Collider>(o.b), {}, {}, {}});
  }
  for (auto it = triggerPairs_.begin(); it != triggerPairs_.end();) {
    if (overlapping(it->first)) {
      ++it;
      continue;
    }
    auto a = colliderById_.find(uint32_t(it->first >> 32));
    auto b = colliderById_.find(uint32_t(it->first));
    if (a != colliderById_.end() && b != colliderById_.end())
      events.push_back(Event{EventKind::TriggerExit, a->second, b->second, {}, {}, {}});
    it = triggerPairs_.erase(it);
  }

  // Handlers may disable colliders, destroy objects or remove joints: an event goes out only if
  // both of its colliders are still in the world when its turn comes (then to both sides).
  for (Event& e : events) {
    auto live = [&e] {
      return e.a && e.b && e.a->world_ && e.b->world_;
    };
    if (!live()) continue;
    Collider& a = *e.a;
    Collider& b = *e.b;
    switch (e.kind) {
      case EventKind::TriggerEnter:
        ForReceivers(a, [&](Component& c) { c.OnTriggerEnter(b); });
        ForReceivers(b, [&](Component& c) { c.OnTriggerEnter(a); });
        break;
      case EventKind::TriggerExit:
        ForReceivers(a, [&](Component& c) { c.OnTriggerExit(b); });
        ForReceivers(b, [&](Component& c) { c.OnTriggerExit(a); });
        break;
      case EventKind::CollisionEnter: {
        Collision forA = MakeCollision(a, b, e.points, false, e.velocityA, e.velocityB);
        Collision forB = MakeCollision(b, a, e.points, true, e.velocityB, e.velocityA);
        ForReceivers(a, [&](Component& c) { c.OnCollisionEnter(forA); });
        ForReceivers(b, [&](Component& c) { c.OnCollisionEnter(forB); });
        break;
      }
    }
  }
  scratch.events = std::move(events);
}

}  // namespace engine
