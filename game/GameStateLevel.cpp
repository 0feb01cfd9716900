// The movable objects of the loaded location.
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/GameState.h"

void GameState::RestartLevel() {
  if (!sceneDynamicHolder) return;
  const auto& children = sceneDynamicHolder->children();
  for (size_t i = 0; i < children.size(); ++i) {
    engine::GameObject* child = children[i];
    if (i >= levelDynamicPos.size() || i >= levelDynamicRot.size()) {
      engine::log::Error("RestartLevel: no start pose for '{}'", child->name());
      continue;
    }
    // A child without a body (a decoration put there by mistake) keeps its place.
    auto* body = child->GetComponent<engine::Rigidbody>();
    if (!body) continue;
    body->SetVelocity(engine::Vec3(0));
    body->SetAngularVelocity(engine::Vec3(0));
    child->SetPosition(levelDynamicPos[i]);
    child->SetRotation(levelDynamicRot[i]);
  }
}
