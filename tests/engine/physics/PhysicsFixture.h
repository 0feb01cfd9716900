/*
 * Builds the scene that physics tests share as a starting point: gtest constructs the fixture anew
 * for each test, so objects, layers and settings from one test don't reach the next. Box and Ball
 * add objects to that scene, and Step or Simulate ticks it. The object pointers come from the
 * scene member, so they are of no use once the fixture is gone.
 */
#pragma once
// A scene with a physics world (gravity -9.81) and a 100 m box floor whose top is at y = 0.
// Simulate(seconds) runs whole 1/60 s frames, one fixed step each.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/Scene.h"

namespace physics_test {

using engine::Vec3;

class PhysicsFixture : public ::testing::Test {
 protected:
  PhysicsFixture() {
    world = &engine::PhysicsWorld::Of(scene);
    world->SetGravity(Vec3(0, -9.81f, 0));
    floor = scene.CreateObject("Floor");
    // The box is 1 high around its object's position, so a centre at -0.5 puts the top at 0.
    floor->SetLocalPosition(Vec3(0, -0.5f, 0));
    floorCollider = floor->AddComponent<engine::BoxCollider>();
    floorCollider->SetSize(Vec3(100, 1, 100));
  }

  void Simulate(float seconds) {
    // Rounds to the nearest frame, so a product just under a whole number doesn't lose one: 0.25 s
    // gives 15 frames.
    int frames = int(std::lround(seconds * 60.0f));
    for (int i = 0; i < frames; ++i) scene.Tick(1.0f / 60.0f);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene.Tick(1.0f / 60.0f);
  }

  engine::GameObject* Box(const std::string& name, const Vec3& pos, const Vec3& size = Vec3(1), float mass = 1,
                          bool body = true) {
    auto* go = scene.CreateObject(name);
    go->SetLocalPosition(pos);
    // With body false the object gets a collider alone, and mass is ignored.
    if (body) go->AddComponent<engine::Rigidbody>()->SetMass(mass);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    return go;
  }
  engine::GameObject* Ball(const std::string& name, const Vec3& pos, float radius = 0.5f, float mass = 1,
                           bool body = true) {
    auto* go = scene.CreateObject(name);
    go->SetLocalPosition(pos);
    if (body) go->AddComponent<engine::Rigidbody>()->SetMass(mass);
    go->AddComponent<engine::SphereCollider>()->SetRadius(radius);
    return go;
  }

  engine::Scene scene;
  engine::PhysicsWorld* world = nullptr;
  engine::GameObject* floor = nullptr;
  engine::BoxCollider* floorCollider = nullptr;
};

// Records the physics events an object receives.
struct EventRecorder : engine::Component {
  std::vector<std::string> triggerEnters, triggerExits, collisions;
  std::vector<engine::Collision> collisionData;
  // Keeps the name, not the pointer, so the record can still be read if the other object goes
  // away.
  void OnTriggerEnter(engine::Collider& other) override { triggerEnters.push_back(other.gameObject()->name()); }
  void OnTriggerExit(engine::Collider& other) override { triggerExits.push_back(other.gameObject()->name()); }
  void OnCollisionEnter(const engine::Collision& c) override {
    collisions.push_back(c.collider->gameObject()->name());
    collisionData.push_back(c);
  }
};

}  // namespace physics_test
