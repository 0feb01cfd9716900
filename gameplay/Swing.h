#pragma once
// A pendulum: each frame `target` is turned sin(t) radians (shown in degrees) about this object's
// right axis, t being the game time.
//
// Layout block: {"type": "Swing", "target": "./Arm"}
#include "engine/scene/Component.h"

class Swing : public engine::Component {
 public:
  engine::GameObject* target = nullptr;

  void ReadFields(const engine::FieldReader& fields) override;
  void Update() override;
};
