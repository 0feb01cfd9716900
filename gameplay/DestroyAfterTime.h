#pragma once
// Removes its object once `timer` seconds of game time have passed since it started.
//
// Layout block: {"type": "DestroyAfterTime", "timer": 3}
#include "engine/scene/Component.h"

class DestroyAfterTime : public engine::Component {
 public:
  float timer = 3.0f;  ///< s
  float startTime = 0;

  void ReadFields(const engine::FieldReader& fields) override;
  void Start() override;
  void Update() override;
};
