#pragma once
// A coin of the play's pool: placed on the line of a jump, taken when a collider of the
// player's layers enters its sphere trigger. Taking it plays the coin sound, hides the model,
// plays the particles for a second and puts 5 coins on the balance and on the play's count.
// A coin pays once per placement, however many colliders of the character enter it together.
//
// Layout block: {"type": "Pickup", "model": "Model", "particles": "Particles",
//                "sphereCollider": "" (default: the SphereCollider on the coin's object)}
#include <cstdint>

#include "engine/physics/Colliders.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "gameplay/LevelLayers.h"

struct PlayContext;

class Pickup : public engine::Component {
 public:
  static constexpr int kCoinValue = 5;
  // Layers whose colliders take coins (the character's); the game state's playerMask.
  static inline uint32_t playerMask = level_layers::kPlayerMask;

  bool active = false;  ///< placed and not yet taken
  PlayContext* play = nullptr;  ///< the play whose pool holds the coin (set when the pool is made)
  engine::GameObject* model = nullptr;
  engine::GameObject* particles = nullptr;  ///< shown while the coin is being taken
  engine::Ref<engine::SphereCollider> sphereCollider;

  void ReadFields(const engine::FieldReader& fields) override;
  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;

  // Stores the flag, clears pickingUp, shows the model and enables the trigger.
  void Init(bool _active);
  // Starts the taking routine unless it runs already.
  void PickUp();
  bool pickingUp() const { return pickingUp_; }

 private:
  engine::Routine PickUpRoutine();
  bool pickingUp_ = false;
};
