#pragma once
// A trigger volume that ends the local racer's jump in a crash when one of its character's
// colliders ("Body", "Foot" or "Head") enters. Other racers' colliders are ignored.
//
// Layout block: {"type": "OutOfBoundsArea"} beside a trigger collider.
#include <functional>

#include "engine/scene/Component.h"

class OutOfBoundsArea : public engine::Component {
 public:
  // What the volume needs of the racers; the player controller installs both.
  struct Hooks {
    // The collider belongs to the local racer's character.
    std::function<bool(const engine::Collider& collider)> isLocalRacerCollider;
    // Unless the local racer has already collided: set collided, collisionTime = the given
    // unscaled time, and Crash().
    std::function<void(double unscaledTime)> crashLocalRacer;
  };
  static void SetHooks(Hooks _hooks);
  static const Hooks& GetHooks();

  void OnTriggerEnter(engine::Collider& other) override;
};
