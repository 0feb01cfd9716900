/*
 * Notes the game clock in Start and compares against it in each Update, destroying the object once
 * the difference exceeds the limit.
 */
#include "gameplay/DestroyAfterTime.h"

#include "engine/scene/FieldReader.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

void DestroyAfterTime::ReadFields(const engine::FieldReader& fields) { timer = fields.Float("timer", timer); }

void DestroyAfterTime::Start() { startTime = static_cast<float>(time().time); }

void DestroyAfterTime::Update() {
  if (static_cast<float>(time().time) - startTime > timer) scene().Destroy(gameObject());
}
