#pragma once
// A curve of keys (time, value), linear between keys and flat past the ends: the shape of the
// racer's aim swing. Layout form: [[0, 0], [0.5, 1], [1, 0]].
#include <nlohmann/json_fwd.hpp>

#include <utility>
#include <vector>

class AimCurve {
 public:
  struct Key {
    float time = 0;
    float value = 0;
  };
  AimCurve() = default;
  explicit AimCurve(std::vector<Key> keys);
  // The default aim swing: up from 0 to the full angle at mid-cycle and back down.
  static AimCurve DefaultAim();

  float Evaluate(float t) const;
  float LastKeyTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }
  const std::vector<Key>& keys() const { return keys_; }
  // False (curve unchanged) unless `v` is a list of at least one [time, value] pair.
  bool FromJson(const nlohmann::json& v);

 private:
  std::vector<Key> keys_;  // sorted by time
};
