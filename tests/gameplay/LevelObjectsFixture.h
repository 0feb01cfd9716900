#pragma once
// A scene with a physics world (the game's gravity) and a floor, the level components registered,
// and helpers for bodies carrying the character's tags.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "gameplay/LevelComponents.h"
#include "gameplay/LevelLayers.h"

namespace level_test {

using engine::Vec3;

class LevelObjectsFixture : public ::testing::Test {
 protected:
  LevelObjectsFixture() {
    engine::RegisterPhysicsComponents();
    RegisterLevelComponents();
    world = &engine::PhysicsWorld::Of(scene);
    world->SetGravity(Vec3(0, -5.3f, 0));
    floor = scene.CreateObject("Floor");
    floor->SetLocalPosition(Vec3(0, -0.5f, 0));
    floor->layer = level_layers::kGround;
    floor->AddComponent<engine::BoxCollider>()->SetSize(Vec3(100, 1, 100));
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene.Tick(1.0f / 60.0f);
  }
  void Simulate(float seconds) { Step(int(std::lround(seconds * 60.0f))); }

  // A ball of the character (tag "Body", "Foot" or "Head", player layer) with a dynamic body.
  engine::GameObject* Limb(const std::string& tag, const Vec3& pos, float radius = 0.15f, bool gravity = true) {
    auto* go = scene.CreateObject(tag);
    go->tag = tag;
    go->layer = level_layers::kPlayer;
    go->SetLocalPosition(pos);
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->SetUseGravity(gravity);
    go->AddComponent<engine::SphereCollider>()->SetRadius(radius);
    return go;
  }
  engine::GameObject* Build(const std::string& jsonText, engine::GameObject* parent = nullptr) {
    return lib.InstantiateJson(scene, nlohmann::json::parse(jsonText), "test.json", parent);
  }

  engine::Scene scene;
  engine::Templates lib;
  engine::PhysicsWorld* world = nullptr;
  engine::GameObject* floor = nullptr;
};

}  // namespace level_test
