/*
 * Holds a sorted list of keys and reads values between them by linear interpolation.
 */
#include "gameplay/GamePlayerCurve.h"

#include <nlohmann/json.hpp>

#include <algorithm>

// The stable sort keeps keys of equal time in their given order, which makes such a pair a step.
AimCurve::AimCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

AimCurve AimCurve::DefaultAim() { return AimCurve({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}}); }

// On the default curve 0.25 is halfway to the 0.5 key, giving 0.5. An empty curve gives 0.
float AimCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  for (size_t i = 1; i < keys_.size(); ++i) {
    const Key& b = keys_[i];
    if (t > b.time) continue;
    const Key& a = keys_[i - 1];
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    return a.value + (b.value - a.value) * ((t - a.time) / span);
  }
  return keys_.back().value;
}

// Collects into a separate list, so a bad pair halfway through cannot leave a partial curve.
bool AimCurve::FromJson(const nlohmann::json& v) {
  if (!v.is_array() || v.empty()) return false;
  std::vector<Key> keys;
  for (const auto& k : v) {
    if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number()) return false;
    keys.push_back({k[0].get<float>(), k[1].get<float>()});
  }
  *this = AimCurve(std::move(keys));
  return true;
}
