/*
 * Derives the target's rotation from the clock alone and overwrites the old one, so nothing
 * accumulates; the swing peaks near 57.3 degrees either way.
 */
#include "gameplay/Swing.h"

#include <cmath>

#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

void Swing::ReadFields(const engine::FieldReader& fields) { target = fields.Object("target"); }

void Swing::Update() {
  if (!target) return;
  float degrees = std::sin(static_cast<float>(time().time)) * 57.29578f;
  target->SetRotation(glm::angleAxis(degrees * engine::kDeg2Rad, gameObject()->right()));
}
