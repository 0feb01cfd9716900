#pragma once
// A trigger volume that ends the local racer's jump in a crash when one of its character's
// colliders ("Body", "Foot" or "Head") enters. The racer is the one whose character the collider
// belongs to; a CPU racer's colliders, and bodies of no racer, are ignored.
//
// Layout block: {"type": "OutOfBoundsArea"} beside a trigger collider.
#include "engine/scene/Component.h"

class OutOfBoundsArea : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};
