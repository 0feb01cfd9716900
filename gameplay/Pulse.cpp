/*
 * Scales an element each frame from the size recorded in Start, so the swelling never accumulates.
 */
#include "gameplay/Pulse.h"

#include <cmath>

#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

void Pulse::ReadFields(const engine::FieldReader& fields) {
  amount = fields.Float("amount", amount);
  speed = fields.Float("speed", speed);
}

void Pulse::Start() { scale = engine::Vec2(gameObject()->localScale().x, gameObject()->localScale().y); }

void Pulse::Update() {
  // The absolute value keeps the factor at 1 or above: with amount 0.05 it runs between 1 and
  // 1.05.
  float k = 1.0f + amount * std::fabs(std::sin(static_cast<float>(time().time) * speed));
  gameObject()->SetLocalScale(engine::Vec3(scale.x * k, scale.y * k, 0.0f));
}
