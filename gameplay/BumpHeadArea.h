#pragma once
// A head-bump challenge: satisfied once a head has touched any of its sensors (the direct
// children, each with a TriggerSensor and a trigger collider). Leaving does not clear it.
//
// Layout block: {"type": "BumpHeadArea"}
#include "gameplay/ChallengeArea.h"

struct BumpHeadAreaSensor {
  engine::GameObject* gObject = nullptr;
  bool activated = false;
};

class BumpHeadArea : public ChallengeArea<BumpHeadAreaSensor, &BumpHeadAreaSensor::activated> {
 public:
  // Logs "SensorActivated gameObject:" and the area's name, then marks the sensor.
  void SensorActivated(engine::GameObject* _gObject);
  // Any sensor activated; an area without sensors never counts.
  bool Activated() const { return AnySet(); }
};
