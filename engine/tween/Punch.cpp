/*
 * Computes one stateless sample of the punch: a sine wave times 1 - t.
 */
#include "engine/tween/Punch.h"

#include <algorithm>
#include <cmath>

namespace engine {

float PunchCurve(float t, float duration, int vibrato, float elasticity) {
  if (t <= 0.0f || t >= 1.0f) return 0.0f;
  // Rounding to whole half swings ends the sine at zero: 10 per second over 0.25 s gives 3.
  int halfSwings = std::max(1, static_cast<int>(std::lround(static_cast<double>(vibrato) * duration)));
  float wave = std::sin(3.14159265358979f * static_cast<float>(halfSwings) * t);
  if (wave < 0.0f) wave *= std::clamp(elasticity, 0.0f, 1.0f);
  return wave * (1.0f - t);
}

}  // namespace engine
