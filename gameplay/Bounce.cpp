/*
 * Bobs an interface element around its starting height; each frame is computed from absolute time,
 * so rounding errors do not build up.
 */
#include "gameplay/Bounce.h"

#include <cmath>

#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

void Bounce::ReadFields(const engine::FieldReader& fields) {
  amount = fields.Float("amount", amount);
  speed = fields.Float("speed", speed);
}

void Bounce::Start() {
  if (auto* rt = gameObject()->GetComponent<engine::RectTransform>()) yPos = rt->anchoredPosition().y;
}

void Bounce::Update() {
  auto* rt = gameObject()->GetComponent<engine::RectTransform>();
  if (!rt) return;
  // With yPos 100 and amount 5 the element swings between 95 and 105.
  rt->SetAnchoredY(yPos + amount * std::sin(static_cast<float>(time().time) * speed));
}
