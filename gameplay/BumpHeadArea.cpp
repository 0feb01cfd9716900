/*
 * Turns a sensor's report into a set flag, which Activated then reads.
 */
#include "gameplay/BumpHeadArea.h"

#include "engine/core/Log.h"

void BumpHeadArea::SensorActivated(engine::GameObject* _gObject) {
  engine::log::Debug("SensorActivated gameObject:" + gameObject()->name());
  SetFlag(_gObject, true);
}
