#pragma once
// One sensor of a challenge area: a direct child of the area with a trigger collider. It tells
// the area on its parent what crossed it; only the first area kind found counts, in the order
// ring (JumpThroughArea), landing (LandInArea), head bump (BumpHeadArea).
//
// Layout block: {"type": "TriggerSensor"}
#include "engine/scene/Component.h"

class JumpThroughArea;
class LandInArea;
class BumpHeadArea;

class TriggerSensor : public engine::Component {
 public:
  JumpThroughArea* jumpScript = nullptr;
  LandInArea* landScript = nullptr;
  BumpHeadArea* bumpHeadScript = nullptr;
  bool entered = false;  ///< a "Body" collider has entered this sensor; never cleared

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void FindAreas();
  bool found_ = false;
};
