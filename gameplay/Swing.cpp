/*
 * Swings a target as a pendulum by setting its rotation afresh from the game time, so no error
 * builds up over frames.
 */
#include "gameplay/Swing.h"

#include <cmath>

#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

void Swing::ReadFields(const engine::FieldReader& fields) { target = fields.Object("target"); }

// The sine's -1..1 radians become about -57.3..57.3 degrees.
float Swing::ArmDegrees(float _time) { return std::sin(_time) * 57.29578f; }

void Swing::Update() {
  if (!target) return;
  const float degrees = ArmDegrees(static_cast<float>(time().time));
  target->SetRotation(glm::angleAxis(degrees * engine::kDeg2Rad, gameObject()->right()));
}
