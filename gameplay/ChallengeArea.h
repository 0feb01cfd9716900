#pragma once
// What the three challenge areas share: one sensor record per direct child of the area, in child
// order, made at start (or at the first event when that comes first), each with one flag.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

template <typename SensorT, bool SensorT::*Flag>
class ChallengeArea : public engine::Component {
 public:
  using Sensor = SensorT;
  std::vector<Sensor> sensors;

  void Start() override { EnsureSensors(); }
  // Builds the sensor list now if start has not run yet.
  void EnsureSensors() {
    if (built_) return;
    built_ = true;
    sensors.clear();
    for (engine::GameObject* child : gameObject()->children()) {
      Sensor s;
      s.gObject = child;
      sensors.push_back(s);
    }
  }
  // Clears the flag of every sensor.
  void ResetSensor() {
    for (Sensor& s : sensors) s.*Flag = false;
  }

 protected:
  void SetFlag(engine::GameObject* _gObject, bool _on) {
    EnsureSensors();
    for (Sensor& s : sensors)
      if (s.gObject == _gObject) s.*Flag = _on;
  }
  bool AnySet() const {
    for (const Sensor& s : sensors)
      if (s.*Flag) return true;
    return false;
  }
  bool AllSet() const {
    for (const Sensor& s : sensors)
      if (!(s.*Flag)) return false;
    return true;
  }

 private:
  bool built_ = false;
};
