/*
 * Spins its object about z by speed times unscaled frame time: -180 over 0.5 s turns it -90
 * degrees.
 */
#include "screens/UISpin.h"

#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

void UISpin::ReadFields(const engine::FieldReader& f) {
  degreesPerSecond = f.Float("degreesPerSecond", degreesPerSecond);
}

void UISpin::Update() { gameObject()->Rotate(engine::Vec3(0, 0, degreesPerSecond * time().unscaledDeltaTime)); }
