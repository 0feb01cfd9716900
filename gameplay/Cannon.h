#pragma once
// A prop that fires a ball along its barrel every `interval` seconds of real time (it keeps
// firing while the game is paused). The ball is a template placed where the hidden `cannonBall`
// marker stands; a DestroyAfterTime on the template removes each shot.
//
// Layout block: {"type": "Cannon", "interval": 1.5, "force": 10, "cannonBall": "./Ball",
//                "cannonBallTemplate": "Prefabs/CannonBall", "barrel": "./Barrel"}
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class Cannon : public engine::Component {
 public:
  float interval = 1.5f;  ///< s of unscaled time between shots
  float force = 10.0f;    ///< impulse along the barrel's forward axis
  engine::GameObject* cannonBall = nullptr;  ///< where shots appear; hidden at start
  std::string cannonBallTemplate = "Prefabs/CannonBall";
  engine::GameObject* barrel = nullptr;
  float lastTime = 0;  ///< unscaled time of the last shot
  engine::Vec3 startPosition{0};  ///< kept for the layout

  void ReadFields(const engine::FieldReader& fields) override;
  void Start() override;
  void Update() override;
  // Fires one ball now; returns it (none when the template is missing).
  engine::GameObject* Fire();
};
