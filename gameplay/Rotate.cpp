/*
 * Turns its object each frame by three configured angles scaled by speed and game time.
 */
#include "gameplay/Rotate.h"

#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

void Rotate::ReadFields(const engine::FieldReader& fields) {
  xAngle = fields.Float("xAngle", xAngle);
  yAngle = fields.Float("yAngle", yAngle);
  zAngle = fields.Float("zAngle", zAngle);
  speed = fields.Float("speed", speed);
}

void Rotate::Update() {
  // With speed 1, a 1/60 s frame gives k = 1 and a 1/30 s frame gives 2, so the turn per second
  // does not depend on the frame rate.
  float k = speed * time().deltaTime * kTargetFrameRate;
  if (k == 0) return;
  gameObject()->Rotate(engine::Vec3(xAngle, yAngle, zAngle) * k);
}
