#pragma once
// An interface element that bobs: its anchored y is yPos + amount x sin(t x speed).
//
// Layout block: {"type": "Bounce", "amount": 5, "speed": 10}
#include "engine/scene/Component.h"

class Bounce : public engine::Component {
 public:
  float amount = 5.0f;
  float speed = 10.0f;
  float yPos = 0;  ///< the anchored y at start

  void ReadFields(const engine::FieldReader& fields) override;
  void Start() override;
  void Update() override;
};
