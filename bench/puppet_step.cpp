// Cost of one frame (one fixed step) of a scene with one or two active puppets on a floor,
// against raw Bullet stepping the same bodies and joints with a bare pin of its own.
//
// Ours: the game's character template, puppet active and pinned, the whole frame of the scene
// (pose sampling and foot IK, the puppet's pins and joint drives, pose sync, contact events).
// Raw: a btDiscreteDynamicsWorld holding the same rigid bodies (the same shapes, masses and
// inertias), the same 6DoF-spring2 joints and solver iterations, and an inline PD pull of each
// body to the same pose, and nothing else. The two run interleaved, one step each per iteration,
// so a slow stretch of the machine hits both; the time shown is ours, the counters give the raw
// time and the ratio.
//
// Cases: "standing" (root still, feet on the floor), "spinning" (root turning at 8 rad/s in the
// air, tucked) and "flight": a real flight as a jump makes one, a step per iteration of many
// flights. The racer is launched up and forward, spinning tucked with the spin torque pushing it
// on, until a muscle touches the floor or the wall ahead (contacts, and continuous collision once
// limp); the crash freezes the puppet (pins and drives let go, the landing settings) and the
// flight ends when it is frozen or after six seconds. The raw world flies the same bodies on a
// ballistic root with the same spin, goes limp at the same step with the same continuous
// collision, damping and sleep settings, and meets the same floor and wall.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/puppet/PoseAssets.h"
#include "engine/puppet/PuppetComponents.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"

namespace {

using engine::physics_detail::ToBt;
using engine::physics_detail::ToVec3;

constexpr float kDt = 1.0f / 60.0f;
constexpr float kSpin = 8.0f;  // rad/s
constexpr float kSpinTorque = 40.0f;  // rad/s², the spin torque of a held touch in a flight
const btVector3 kLaunch(0, 6.0f, 4.0f);  // m/s
constexpr int kFlightSteps = 360;
constexpr float kMaxFlightSpin = 20.0f;  // rad/s, the root's cap in a flight

enum class Case { Standing, Spinning, Flight };

struct OurScene {
  engine::Templates templates;
  engine::Scene scene;
  engine::PhysicsWorld* world;
  std::vector<engine::CharacterRig*> rigs;

  OurScene(int puppets, Case which) {
    const bool spinning = which != Case::Standing;
    engine::RegisterPuppetComponents();
    engine::PoseAssets::SetDirectory(std::string(ZD_SOURCE_DIR) + "/assets");
    templates.LoadDirectory(std::string(ZD_SOURCE_DIR) + "/assets/templates");
    world = &engine::PhysicsWorld::Of(scene);
    world->SetGravity({0, -9.81f, 0});
    auto* floor = scene.CreateObject("floor");
    floor->SetLocalPosition({0, -0.5f, 0});
    floor->layer = 8;
    floor->AddComponent<engine::BoxCollider>()->SetSize({60, 1, 60});
    if (which == Case::Flight) {
      auto* wall = scene.CreateObject("wall");
      wall->SetLocalPosition({0, 2, 9});
      wall->layer = 8;
      wall->AddComponent<engine::BoxCollider>()->SetSize({20, 4, 1});
    }
    for (int i = 0; i < puppets; ++i) {
      engine::Vec3 at(1.5f * float(i), spinning ? 3.0f : 0.0f, 0);
      auto* root = templates.Instantiate(scene, "Prefabs/character03 Root", nullptr, at);
      auto* rig = root->GetComponent<engine::CharacterRig>();
      rig->anim->SetBool(rig->anim->ResolveBool("spinning"), spinning);
      rig->anim->Play(spinning ? "Tuck" : "Standing");
      rigs.push_back(rig);
    }
    scene.Tick(kDt);
    for (auto* rig : rigs) {
      if (spinning) {
        rig->jumpCollider->SetEnabled(false);
        rig->rbody->SetIsKinematic(false);
        rig->rbody->SetUseGravity(which == Case::Flight);
        rig->rbody->SetAngularDrag(0);
        rig->rbody->SetMaxAngularVelocity(which == Case::Flight ? kMaxFlightSpin : kSpin + 1);
        rig->rbody->SetAngularVelocity({kSpin, 0, 0});
        if (which == Case::Flight) rig->rbody->SetVelocity(ToVec3(kLaunch));
      }
      rig->pmaster->SetMode(engine::PuppetMode::Active);
    }
    for (int i = 0; i < (which == Case::Flight ? 0 : 60); ++i) scene.Tick(kDt);
    flight = which == Case::Flight;
  }
  void Step() {
    if (flight && !crashed)
      for (auto* rig : rigs) rig->rbody->AddTorque(rig->rbody->gameObject()->right() * kSpinTorque, engine::ForceMode::Acceleration);
    scene.Tick(kDt);
    if (flight && !crashed && MuscleTouches()) {
      crashed = true;
      for (auto* rig : rigs) rig->pmaster->Freeze();
    }
  }
  bool Over() const {
    for (auto* rig : rigs)
      if (!rig->pmaster->isFrozen()) return false;
    return true;
  }
  // A muscle has a contact point with something that is not the puppet's.
  bool MuscleTouches() const {
    btDispatcher* d = world->dynamicsWorld()->getDispatcher();
    for (int i = 0; i < d->getNumManifolds(); ++i) {
      const btPersistentManifold* m = d->getManifoldByIndexInternal(i);
      if (m->getNumContacts() == 0) continue;
      if (m->getBody0()->isStaticObject() != m->getBody1()->isStaticObject()) return true;
    }
    return false;
  }
  bool flight = false;
  bool crashed = false;
};

// The same bodies and joints in a bare Bullet world, with an inline pin to the captured pose.
struct RawScene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape floorShape{btVector3(30, 0.5f, 30)};
  btCollisionObject floor;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> joints;
  struct Pin {
    btRigidBody* body;
    int root;             // index into roots
    btTransform local;    // body pose in its root's frame
  };
  std::vector<Pin> pins;
  std::vector<btTransform> roots;
  btVector3 spin{0, 0, 0};

  btBoxShape wallShape{btVector3(10, 2, 0.5f)};
  btCollisionObject wall;
  btVector3 rootVelocity{0, 0, 0};  // the ballistic root of a flight
  bool flight = false;
  bool limp = false;

  explicit RawScene(const OurScene& ours, bool spinning) {
    flight = ours.flight;
    if (flight) {
      wall.setCollisionShape(&wallShape);
      wall.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 2, 9)));
      wall.setFriction(std::sqrt(0.6f));
      world.addCollisionObject(&wall);
      rootVelocity = kLaunch;
    }
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getSolverInfo().m_numIterations = ours.world->solverIterations();
    floor.setCollisionShape(&floorShape);
    floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    floor.setFriction(std::sqrt(0.6f));
    world.addCollisionObject(&floor);
    if (spinning) spin = btVector3(kSpin, 0, 0);
    for (auto* rig : ours.rigs) {
      btTransform root = rig->rbody->bulletBody()->getWorldTransform();
      roots.push_back(root);
      std::vector<btRigidBody*> made;
      for (const engine::Muscle& m : rig->pmaster->muscles()) {
        btRigidBody* src = m.body()->bulletBody();
        btVector3 inertia = src->getLocalInertia();
        btRigidBody::btRigidBodyConstructionInfo info(m.body()->mass(), nullptr, src->getCollisionShape(), inertia);
        info.m_startWorldTransform = src->getWorldTransform();
        info.m_friction = std::sqrt(0.6f);
        auto body = std::make_unique<btRigidBody>(info);
        body->setActivationState(DISABLE_DEACTIVATION);
        body->setLinearVelocity(src->getLinearVelocity());
        body->setAngularVelocity(src->getAngularVelocity());
        world.addRigidBody(body.get());
        pins.push_back(Pin{body.get(), int(roots.size()) - 1, root.inverse() * src->getWorldTransform()});
        made.push_back(body.get());
        bodies.push_back(std::move(body));
      }
      const auto& muscles = rig->pmaster->muscles();
      for (size_t i = 0; i < muscles.size(); ++i) {
        auto* src = static_cast<btGeneric6DofSpring2Constraint*>(muscles[i].joint ? muscles[i].joint->constraint() : nullptr);
        if (!src || muscles[i].parentIndex < 0) continue;
        auto j = std::make_unique<btGeneric6DofSpring2Constraint>(*made[i], *made[size_t(muscles[i].parentIndex)],
                                                                  src->getFrameOffsetA(), src->getFrameOffsetB(), RO_XYZ);
        btVector3 lo, hi;
        src->getAngularLowerLimit(lo);
        src->getAngularUpperLimit(hi);
        j->setAngularLowerLimit(lo);
        j->setAngularUpperLimit(hi);
        j->setLinearLowerLimit(btVector3(0, 0, 0));
        j->setLinearUpperLimit(btVector3(0, 0, 0));
        for (int a = 0; a < 3; ++a) j->setParam(BT_CONSTRAINT_STOP_ERP, 0.5f, a);
        world.addConstraint(j.get(), true);
        joints.push_back(std::move(j));
      }
      // The puppet's muscles do not collide with each other.
      for (size_t a = 0; a < made.size(); ++a)
        for (size_t b = a + 1; b < made.size(); ++b) {
          made[a]->setIgnoreCollisionCheck(made[b], true);
          made[b]->setIgnoreCollisionCheck(made[a], true);
        }
    }
  }

  // The crash: pins off, the bodies limp with the puppet's landing settings, read from its bodies.
  void GoLimp(const OurScene& ours) {
    limp = true;
    size_t k = 0;
    for (auto* rig : ours.rigs)
      for (const engine::Muscle& m : rig->pmaster->muscles()) {
        const btRigidBody* src = m.body()->bulletBody();
        btRigidBody* b = bodies[k++].get();
        b->setCcdMotionThreshold(src->getCcdMotionThreshold());
        b->setCcdSweptSphereRadius(src->getCcdSweptSphereRadius());
        b->setDamping(rig->pmaster->frozenDrag, rig->pmaster->frozenAngularDrag);
        b->setSleepingThresholds(0.2f, 1.0f);
        b->forceActivationState(ACTIVE_TAG);
      }
    for (auto& j : joints)
      for (int axis = 3; axis < 6; ++axis) j->setParam(BT_CONSTRAINT_STOP_CFM, ours.rigs.front()->pmaster->frozenLimitCfm, axis);
  }

  void Step() {
    if (limp) {
      world.stepSimulation(kDt, 0, kDt);
      return;
    }
    if (flight) {
      for (auto& r : roots) r.setOrigin(r.getOrigin() + rootVelocity * kDt);
      rootVelocity += world.getGravity() * kDt;
      spin.setX(std::min(spin.x() + kSpinTorque * kDt, kMaxFlightSpin));
    }
    const float kp = 3600, kd = 60, kpr = 1600, kdr = 40;
    const btVector3 g = world.getGravity();
    for (auto& r : roots) {
      if (spin.isZero()) continue;
      btQuaternion turn(spin.normalized(), spin.length() * kDt);
      r.setRotation(turn * r.getRotation());
    }
    for (const Pin& p : pins) {
      const btTransform& root = roots[size_t(p.root)];
      btTransform target = root * p.local;
      btVector3 r = target.getOrigin() - root.getOrigin();
      btVector3 vT = spin.cross(r) + rootVelocity;
      btVector3 e = target.getOrigin() - p.body->getCenterOfMassPosition();
      btVector3 u = p.body->getLinearVelocity() - vT;
      btVector3 uNew = (u + kDt * kp * e) / (1 + kDt * kd + kDt * kDt * kp);
      p.body->setLinearVelocity(vT + uNew + (spin.cross(spin.cross(r)) - g) * kDt);
      btQuaternion dq = target.getRotation() * p.body->getOrientation().inverse();
      if (dq.w() < 0) dq = -dq;
      btVector3 ea = dq.getAxis() * dq.getAngle();
      btVector3 ua = p.body->getAngularVelocity() - spin;
      p.body->setAngularVelocity(spin + (ua + kDt * kpr * ea) / (1 + kDt * kdr + kDt * kDt * kpr));
    }
    world.stepSimulation(kDt, 0, kDt);
  }
};

// Ours then raw, one step each, timed apart; the time shown is ours.
struct Interleaved {
  double ours = 0, raw = 0;
  void Step(benchmark::State& state, OurScene& a, RawScene& b) {
    using Clock = std::chrono::steady_clock;
    auto t0 = Clock::now();
    a.Step();
    auto t1 = Clock::now();
    b.Step();
    auto t2 = Clock::now();
    const double ourStep = std::chrono::duration<double>(t1 - t0).count();
    ours += ourStep;
    raw += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(ourStep);
  }
  void Report(benchmark::State& state) const {
    state.counters["raw_us"] = raw / double(state.iterations()) * 1e6;
    state.counters["ratio"] = raw > 0 ? ours / raw : 0;
  }
};

void Run(benchmark::State& state, bool spinning) {
  int puppets = int(state.range(0));
  OurScene ours(puppets, spinning ? Case::Spinning : Case::Standing);
  RawScene raw(ours, spinning);
  for (int i = 0; i < 30; ++i) raw.Step();
  Interleaved timing;
  for (auto _ : state) timing.Step(state, ours, raw);
  timing.Report(state);
  state.counters["bodies"] = double(ours.world->bodyCount());
  state.counters["pin_error_mm"] = [&] {
    float worst = 0;
    for (auto* rig : ours.rigs)
      for (int i = 0; i < rig->pmaster->muscleCount(); ++i) {
        engine::Vec3 p;
        rig->pmaster->TargetPose(i, &p, nullptr);
        worst = std::max(worst, glm::length(rig->pmaster->muscle(i).gameObject()->position() - p));
      }
    return double(worst) * 1000.0;
  }();
}

// Flights one after another: a step per iteration, a new flight (set up outside the timing) when
// the last one is over.
void BM_PuppetFlight(benchmark::State& state) {
  Interleaved timing;
  long flights = 0, crashes = 0;
  std::unique_ptr<OurScene> ours;
  std::unique_ptr<RawScene> raw;
  int steps = 0;
  for (auto _ : state) {
    if (!ours || steps >= kFlightSteps || (ours->crashed && ours->Over())) {
      state.PauseTiming();
      raw.reset();
      ours = std::make_unique<OurScene>(1, Case::Flight);
      raw = std::make_unique<RawScene>(*ours, true);
      steps = 0;
      ++flights;
      state.ResumeTiming();
    }
    const bool wasCrashed = ours->crashed;
    timing.Step(state, *ours, *raw);
    if (ours->crashed && !wasCrashed) {
      raw->GoLimp(*ours);
      ++crashes;
    }
    ++steps;
  }
  timing.Report(state);
  state.counters["flights"] = double(flights);
  state.counters["crashes"] = double(crashes);
}
BENCHMARK(BM_PuppetFlight)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_PuppetStanding(benchmark::State& state) { Run(state, false); }
void BM_PuppetSpinning(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_PuppetStanding)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PuppetSpinning)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
