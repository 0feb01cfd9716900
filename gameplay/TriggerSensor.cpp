/*
 * Turns collider enter and exit events into reports to the parent's area, filtered by the tag of
 * the collider's object. The area pointers are looked up once, by Start or by a trigger event that
 * comes earlier. A ring is told on exit, a landing on both enter and exit, a head bump on enter.
 */
#include "gameplay/TriggerSensor.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "gameplay/BumpHeadArea.h"
#include "gameplay/JumpThroughArea.h"
#include "gameplay/LandInArea.h"
#include "gameplay/LevelLayers.h"

void TriggerSensor::Start() { FindAreas(); }

void TriggerSensor::FindAreas() {
  if (found_) return;
  // Set before the lookup, so a sensor without a parent logs its error once and then ignores
  // triggers.
  found_ = true;
  engine::GameObject* parent = gameObject()->parent();
  if (!parent) {
    engine::log::Error("TriggerSensor '{}' has no parent area", gameObject()->name());
    return;
  }
  jumpScript = parent->GetComponent<JumpThroughArea>();
  landScript = parent->GetComponent<LandInArea>();
  bumpHeadScript = parent->GetComponent<BumpHeadArea>();
}

void TriggerSensor::OnTriggerEnter(engine::Collider& other) {
  FindAreas();
  const std::string& tag = other.gameObject()->tag;
  if (jumpScript) {
    if (tag == level_tags::kBody) entered = true;
  } else if (landScript) {
    if (tag == level_tags::kFoot) landScript->SensorActive(gameObject(), true);
  } else if (bumpHeadScript) {
    if (tag == level_tags::kHead) bumpHeadScript->SensorActivated(gameObject());
  }
}

void TriggerSensor::OnTriggerExit(engine::Collider& other) {
  FindAreas();
  const std::string& tag = other.gameObject()->tag;
  if (jumpScript) {
    if (tag == level_tags::kBody && entered) jumpScript->SensorActivated(gameObject());
  } else if (landScript) {
    if (tag == level_tags::kFoot) landScript->SensorActive(gameObject(), false);
  }
}
