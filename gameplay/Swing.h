#pragma once
// A pendulum: each frame `target` is turned sin(t) radians (shown in degrees) about this object's
// right axis, t being the game time.
//
// Layout block: {"type": "Swing", "target": "./Arm"}
#include "engine/scene/Component.h"

class Swing : public engine::Component {
 public:
  engine::GameObject* target = nullptr;

  // The arm's turn at game time `_time` (s), degrees about the right axis.
  static float ArmDegrees(float _time);

  void ReadFields(const engine::FieldReader& fields) override;
  void Update() override;
};
