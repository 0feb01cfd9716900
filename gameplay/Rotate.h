#pragma once
// A prop that turns about its own axes: (xAngle, yAngle, zAngle) x speed degrees per frame at 60
// frames a second, scaled by the frame's game time (still at time scale 0).
//
// Layout block: {"type": "Rotate", "xAngle": 0, "yAngle": 1, "zAngle": 0, "speed": 1}
#include "engine/scene/Component.h"

class Rotate : public engine::Component {
 public:
  static constexpr float kTargetFrameRate = 60.0f;
  float xAngle = 0, yAngle = 0, zAngle = 0;
  float speed = 0;

  void ReadFields(const engine::FieldReader& fields) override;
  void Update() override;
};
