#pragma once
// A ring challenge: satisfied once the body has passed through every one of its sensors (the
// direct children, each with a TriggerSensor and a trigger collider).
//
// Layout block: {"type": "JumpThroughArea"}
#include "gameplay/ChallengeArea.h"

struct JumpThroughAreaSensor {
  engine::GameObject* gObject = nullptr;
  bool activated = false;  ///< a body entered and then left this sensor
};

class JumpThroughArea : public ChallengeArea<JumpThroughAreaSensor, &JumpThroughAreaSensor::activated> {
 public:
  void SensorActivated(engine::GameObject* _gObject) { SetFlag(_gObject, true); }
  // Every sensor activated; an area without sensors counts as passed.
  bool Activated() const { return AllSet(); }
};
