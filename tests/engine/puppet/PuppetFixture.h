#pragma once
// A scene with a physics world (gravity -9.81), a floor whose top is at y = 0, and the
// character template of the game ("Prefabs/character03 Root") ready to spawn.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/PhysicsComponents.h"
#include "engine/puppet/PoseAssets.h"
#include "engine/puppet/CenterOfMassTracker.h"
#include "engine/puppet/PuppetComponents.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"

namespace puppet_test {

using engine::Quat;
using engine::Vec3;

inline const char* kCharacter = "Prefabs/character03 Root";

class PuppetFixture : public ::testing::Test {
 protected:
  PuppetFixture() {
    engine::RegisterPuppetComponents();
    engine::PoseAssets::SetDirectory(std::string(ZD_SOURCE_DIR) + "/assets");
    templates.LoadDirectory(std::string(ZD_SOURCE_DIR) + "/assets/templates");
    world = &engine::PhysicsWorld::Of(scene);
    world->SetGravity(Vec3(0, -9.81f, 0));
    floor = scene.CreateObject("Floor");
    floor->SetLocalPosition(Vec3(0, -0.5f, 0));
    floor->AddComponent<engine::BoxCollider>()->SetSize(Vec3(100, 1, 100));
  }

  // The character with its feet at `feet`, in the standing pose, puppet kinematic.
  engine::CharacterRig* Spawn(const Vec3& feet, const Quat& rotation = Quat(1, 0, 0, 0)) {
    engine::GameObject* go = templates.Instantiate(scene, kCharacter, nullptr, feet, rotation);
    auto* rig = go->GetComponent<engine::CharacterRig>();
    rig->anim->Evaluate(0);
    return rig;
  }
  // Root body flying freely (the launch): dynamic, no collider, no angular drag.
  static void Launch(engine::CharacterRig* rig, const Vec3& velocity, const Vec3& spin) {
    rig->jumpCollider->SetEnabled(false);
    rig->rbody->SetIsKinematic(false);
    rig->rbody->SetAngularDrag(0);
    rig->rbody->SetMaxAngularVelocity(glm::length(spin) + 1);
    rig->rbody->SetVelocity(velocity);
    rig->rbody->SetAngularVelocity(spin);
    rig->pmaster->SetMode(engine::PuppetMode::Active);
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene.Tick(1.0f / 60.0f);
  }
  void Simulate(float seconds) { Step(int(std::lround(seconds * 60.0f))); }

  // Largest distance of a muscle from its animated pose (m) and its largest turn (degrees).
  static float PinError(engine::Puppet& p, float* degrees = nullptr) {
    float worst = 0, worstAngle = 0;
    for (int i = 0; i < p.muscleCount(); ++i) {
      Vec3 tp;
      Quat tq;
      p.TargetPose(i, &tp, &tq);
      engine::GameObject* o = p.muscle(i).gameObject();
      worst = std::max(worst, glm::length(o->position() - tp));
      float d = std::fabs(glm::dot(glm::normalize(o->rotation()), tq));
      worstAngle = std::max(worstAngle, 2.0f * std::acos(std::min(1.0f, d)) * engine::kRad2Deg);
    }
    if (degrees) *degrees = worstAngle;
    return worst;
  }

  engine::Templates templates;
  engine::Scene scene;
  engine::PhysicsWorld* world = nullptr;
  engine::GameObject* floor = nullptr;
};

// Records the muscle collisions its puppet reports.
struct CollisionRecorder : engine::PuppetBehaviour {
  std::vector<engine::MuscleCollision> events;
  int initiated = 0;
  void OnInitiate(engine::Puppet&) override { ++initiated; }
  void OnMuscleCollision(const engine::MuscleCollision& c) override { events.push_back(c); }
};

}  // namespace puppet_test
