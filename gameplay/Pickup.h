#pragma once
// A coin: placed by the game state's pool, taken when a collider enters its trigger.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class GameObject;
}

class Pickup : public engine::Component {
 public:
  bool active = false;
  engine::GameObject* model = nullptr;
  engine::GameObject* particles = nullptr;
  // The pick-up volume (a sphere trigger collider); kept as a component so the pool works
  // without knowing the collider's kind.
  engine::Ref<engine::Component> sphereCollider;

  void ReadFields(const engine::FieldReader& fields) override;
  void Init(bool _active);
  bool pickingUp() const { return pickingUp_; }

 private:
  bool pickingUp_ = false;
};
