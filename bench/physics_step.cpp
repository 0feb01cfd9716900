// Cost of one physics step for a pile of 30 bodies (boxes, balls, capsules) on a floor: the
// engine's physics layer (pose sync, forces, events) against raw Bullet with the same bodies.
// The argument is the number of static level props (0 or 300) beside the pile.
// Sleeping is off in both so every step does the full work of a busy scene.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/Scene.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kBodies = 30;
const float kFriction = std::sqrt(0.6f);

struct Spot {
  int kind;  // 0 box, 1 ball, 2 capsule along x
  btVector3 position;
};

std::vector<Spot> Pile() {
  std::vector<Spot> spots;
  for (int i = 0; i < kBodies; ++i) {
    int layer = i / 10, cell = i % 10;
    spots.push_back({i % 3, btVector3(float(cell % 5) * 1.3f, 0.5f + 1.05f * float(layer), float(cell / 5) * 1.3f)});
  }
  return spots;
}

struct OurScene {
  engine::Scene scene;
  engine::PhysicsWorld* world;
  std::vector<engine::Rigidbody*> bodies;
  explicit OurScene(int statics = 0) {
    world = &engine::PhysicsWorld::Of(scene);
    // Level props: static boxes away from the pile, two levels deep in the hierarchy.
    auto* props = scene.CreateObject("props");
    for (int i = 0; i < statics; ++i) {
      auto* p = scene.CreateObject("prop", props);
      p->SetLocalPosition({20.0f + float(i % 20) * 2, 0.5f, float(i / 20) * 2});
      p->AddComponent<engine::BoxCollider>();
    }
    world->SetGravity({0, -9.81f, 0});
    auto* floor = scene.CreateObject("floor");
    floor->SetLocalPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({60, 1, 60});
    for (const Spot& s : Pile()) {
      auto* go = scene.CreateObject("body");
      go->SetLocalPosition({s.position.x(), s.position.y(), s.position.z()});
      auto* rb = go->AddComponent<engine::Rigidbody>();
      rb->sleepLinearThreshold = 0;
      rb->sleepAngularThreshold = 0;
      rb->SetAngularDrag(0);  // as raw Bullet, so both piles behave alike
      rb->SetMaxAngularVelocity(1000);
      if (s.kind == 0) go->AddComponent<engine::BoxCollider>();
      if (s.kind == 1) go->AddComponent<engine::SphereCollider>();
      if (s.kind == 2) {
        auto* c = go->AddComponent<engine::CapsuleCollider>();
        c->SetRadius(0.3f);
        c->SetHeight(1.0f);
        c->SetDirection(0);
      }
      bodies.push_back(rb);
    }
    for (int i = 0; i < 120; ++i) world->FixedStep(kDt);
  }
};

struct RawScene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::unique_ptr<btCollisionObject> floor;
  std::vector<std::unique_ptr<btCollisionObject>> props;
  explicit RawScene(int statics = 0) {
    world.setGravity(btVector3(0, -9.81f, 0));
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
    for (int i = 0; i < statics; ++i) {
      auto prop = std::make_unique<btCollisionObject>();
      prop->setCollisionShape(shapes.back().get());
      prop->setWorldTransform(
          btTransform(btQuaternion::getIdentity(), btVector3(20.0f + float(i % 20) * 2, 0.5f, float(i / 20) * 2)));
      world.addCollisionObject(prop.get());
      props.push_back(std::move(prop));
    }
    world.getSolverInfo().m_numIterations = 10;
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(30, 0.5f, 30)));
    floor = std::make_unique<btCollisionObject>();
    floor->setCollisionShape(shapes.back().get());
    floor->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    // Bullet multiplies the two frictions of a contact; the engine averages them (0.6 here).
    floor->setFriction(kFriction);
    world.addCollisionObject(floor.get());
    for (const Spot& s : Pile()) {
      std::unique_ptr<btCollisionShape> shape;
      if (s.kind == 0) shape = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
      if (s.kind == 1) shape = std::make_unique<btSphereShape>(0.5f);
      if (s.kind == 2) shape = std::make_unique<btCapsuleShapeX>(0.3f, 0.4f);
      btVector3 inertia;
      shape->calculateLocalInertia(1, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape.get(), inertia);
      info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), s.position);
      info.m_friction = kFriction;
      auto body = std::make_unique<btRigidBody>(info);
      body->setActivationState(DISABLE_DEACTIVATION);
      world.addRigidBody(body.get());
      bodies.push_back(std::move(body));
      shapes.push_back(std::move(shape));
    }
    for (int i = 0; i < 120; ++i) world.stepSimulation(kDt, 0, kDt);
  }
};

void BM_OurLayerStep(benchmark::State& state) {
  OurScene s(int(state.range(0)));
  for (auto _ : state) s.world->FixedStep(kDt);
  state.counters["bodies"] = double(s.world->bodyCount());
  state.counters["manifolds"] = double(s.world->dynamicsWorld()->getDispatcher()->getNumManifolds());
}
BENCHMARK(BM_OurLayerStep)->Arg(0)->Arg(300)->Unit(benchmark::kMicrosecond);

// The same, with a push on every body each step (force gathering and conversion).
void BM_OurLayerStepWithForces(benchmark::State& state) {
  OurScene s;
  for (auto _ : state) {
    for (auto* rb : s.bodies) rb->AddForce({0, 1, 0});
    s.world->FixedStep(kDt);
  }
}
BENCHMARK(BM_OurLayerStepWithForces)->Unit(benchmark::kMicrosecond);

// A whole scene frame (fixed step plus the empty update passes).
void BM_OurLayerSceneTick(benchmark::State& state) {
  OurScene s;
  for (auto _ : state) s.scene.Tick(kDt);
}
BENCHMARK(BM_OurLayerSceneTick)->Unit(benchmark::kMicrosecond);

void BM_RawBulletStep(benchmark::State& state) {
  RawScene s(int(state.range(0)));
  for (auto _ : state) s.world.stepSimulation(kDt, 0, kDt);
  state.counters["bodies"] = double(s.bodies.size());
  state.counters["manifolds"] = double(s.dispatcher.getNumManifolds());
}
BENCHMARK(BM_RawBulletStep)->Arg(0)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
