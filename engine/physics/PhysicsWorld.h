#pragma once
// The physics world of a scene: a Bullet dynamics world stepped exactly once per fixed step
// (1/60 s, no substeps). Each step: push teleported and kinematic poses from the scene objects,
// apply the gathered forces (with drag and the angular speed cap), step, write dynamic poses
// back to their objects, then deliver trigger enter/exit and contact-enter events.
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;
class btBroadphaseProxy;

namespace engine {

class Collider;
class Rigidbody;
class Joint;

class PhysicsWorld : public SceneSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The scene's world, added on first use.
  static PhysicsWorld& Of(Scene& scene);

  void FixedStep(float dt) override;

  Vec3 gravity() const { return gravity_; }
  // Reaches every body, asleep or not: sleeping bodies are woken so they feel the change.
  void SetGravity(const Vec3& g);
  int solverIterations() const;
  void SetSolverIterations(int n);
  // Bodies whose speeds stay under their thresholds this long fall asleep (s).
  float sleepDelay = 0.5f;
  // A pair counts as touching once a contact point is within this distance (m).
  float contactOffset = 0.01f;
  // A touching pair ends after this many steps without contact; a new contact then enters again.
  int contactGraceSteps = 2;

  // Layer collision matrix (symmetric); every pair of layers collides by default.
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;

  // Closest hit along the ray within maxDistance whose collider's layer is in layerMask.
  bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = 1e5f,
               uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore) const;
  // Every hit along the ray, nearest first.
  std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = 1e5f,
                                     uint32_t layerMask = kAllLayers,
                                     QueryTriggers triggers = QueryTriggers::Ignore) const;
  // The first collider a sphere of `radius` touches as its centre moves from origin along the
  // direction within maxDistance. hit.distance is how far the centre got; hit.point lies on the
  // collider. A sphere that starts inside a collider does not report it.
  bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance = 1e5f,
                  uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore) const;
  // Colliders overlapping the capsule between the two sphere centres (each listed once).
  std::vector<Collider*> OverlapCapsule(const Vec3& point0, const Vec3& point1, float radius,
                                        uint32_t layerMask = kAllLayers,
                                        QueryTriggers triggers = QueryTriggers::Ignore) const;
  std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, uint32_t layerMask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Ignore) const;

  // The Bullet world, for the engine's own layers (ragdoll muscles); game code never needs it.
  btDiscreteDynamicsWorld* dynamicsWorld() const;
  uint64_t stepCount() const { return stepCount_; }
  // Wall time spent inside Bullet's own step, summed over all steps (for benchmarks: the floor a
  // frame is measured against). Nothing in play reads it.
  double bulletStepSeconds() const { return bulletStepSeconds_; }
  // The collider a Bullet object (and compound child index) stands for; none for objects this
  // layer did not make.
  static Collider* ColliderOf(const btCollisionObject* obj, int childIndex);
  static Rigidbody* BodyOf(const btCollisionObject* obj);
  size_t bodyCount() const { return bodies_.size(); }

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class Joint;
  struct Impl;
  struct PairState;

  // Registration, called by the components.
  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c, bool dropPairs = true);
  void RefreshCollider(Collider* c);
  void AddBody(Rigidbody* rb);
  void RemoveBody(Rigidbody* rb);
  void RebuildBody(Rigidbody* rb);  // re-adds the Bullet body after a change of kind or flags
  void AddJoint(Joint* j);
  void RemoveJoint(Joint* j);
  void RebuildJointsOf(Rigidbody* rb);
  void ShapeRebuilt(Rigidbody* rb);  // drops Bullet's cached pair state of a changed shape
  void DropPairsOf(uint32_t colliderId);
  void FilterChanged();

  void AddStandalone(Collider* c);
  void SyncBeforeStep(float dt);
  void SyncAfterStep(float dt);
  void SweepCompound(Rigidbody* rb);
  void CollectAndDeliverEvents();
  bool Collides(const btCollisionObject* a, const btCollisionObject* b) const;
  bool LayersCollide(int a, int b) const { return (layerMasks_[a & 31] >> (b & 31)) & 1u; }
  static Rigidbody* NearestBody(const Collider* c);
  void ReAdd(btCollisionObject* obj);

  std::unique_ptr<Impl> impl_;
  Vec3 gravity_{0, -9.81f, 0};
  uint32_t layerMasks_[32];
  bool filterDirty_ = false;
  uint64_t stepCount_ = 0;
  double bulletStepSeconds_ = 0;
  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> standalone_;  // static colliders and triggers
  std::vector<Joint*> joints_;
  struct PoseWrite {
    Rigidbody* body;
    physics_detail::Pose pose;
    int depth;
  };
  std::vector<PoseWrite> writes_;  // scratch of SyncAfterStep
  std::vector<Joint*> jointsWalk_;  // scratch of SyncBeforeStep
  std::unordered_map<uint32_t, Ref<Collider>> colliderById_;
  std::unordered_map<uint64_t, int> contactPairs_;  // pair key -> steps since last touching
  std::map<uint64_t, int> triggerPairs_;            // pair key -> 0 (ordered: exits go out in id order)
};

}  // namespace engine
