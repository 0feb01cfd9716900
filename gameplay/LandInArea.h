#pragma once
// A landing challenge: satisfied while a foot is inside one of its sensors (the direct children
// of the area, each with a TriggerSensor and a trigger collider).
//
// Layout block: {"type": "LandInArea"}
#include "gameplay/ChallengeArea.h"

struct LandInAreaSensor {
  engine::GameObject* gObject = nullptr;
  bool active = false;  ///< the last foot event: entered (true) or left (false)
};

class LandInArea : public ChallengeArea<LandInAreaSensor, &LandInAreaSensor::active> {
 public:
  // Sets `active` of every sensor on this object.
  void SensorActive(engine::GameObject* _gObject, bool _active) { SetFlag(_gObject, _active); }
  // Any sensor active; an area without sensors never counts.
  bool Active() const { return AnySet(); }
};
