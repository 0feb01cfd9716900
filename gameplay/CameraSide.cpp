/*
 * Captures the vector from this object to its target once at start; later movement does not change
 * it.
 */
#include "gameplay/CameraSide.h"

#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"

void CameraSide::ReadFields(const engine::FieldReader& f) { target.Reset(f.Object("target")); }

void CameraSide::Start() {
  if (target) offset_ = target->position() - gameObject()->position();
}
