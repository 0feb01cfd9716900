#pragma once
// An interface element that breathes: its scale grows by up to `amount` with |sin(t x speed)|.
//
// Layout block: {"type": "Pulse", "amount": 0.05, "speed": 5}
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class Pulse : public engine::Component {
 public:
  float amount = 0.05f;
  float speed = 5.0f;
  engine::Vec2 scale{1, 1};  ///< replaced at start by the element's own scale

  void ReadFields(const engine::FieldReader& fields) override;
  void Start() override;
  void Update() override;
};
