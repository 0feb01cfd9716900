/*
 * Works out a launch angle and a fall time in closed form, with no state kept between calls.
 */
#include "gameplay/LaunchArc.h"

#include <algorithm>
#include <cmath>

#include "engine/time/Time.h"
#include "gameplay/Scoring.h"

namespace launch {

static_assert(kPush * engine::Time::kFixedStep > kSpeed - 1e-4f && kPush * engine::Time::kFixedStep < kSpeed + 1e-4f,
              "the push over one fixed step gives the launch speed the arc is computed for");

float ArcAim(const engine::Vec3& _start, const engine::Vec3& _finish, float _speed, float _gravity, float _extraReach) {
  const engine::Vec3 s = _start, f = _finish;
  const float reach = std::sqrt((s.x - f.x) * (s.x - f.x) + (s.z - f.z) * (s.z - f.z)) + _extraReach;
  // The solver's angle is subtracted from 90 to measure it from the vertical; the target's rise is
  // taken from the raised arc start, not the marker.
  return 90.0f - scoring::BallsiticArc(reach, f.y - (s.y + kArcStartHeight), _speed, _gravity);
}

float TimeToPlane(float _height, float _vy, float _gravity) {
  if (_gravity <= 0) return _vy < 0 && _height > 0 ? _height / -_vy : 0.0f;
  // With height 1, speed 4 and gravity 10 this is 36, so the later root is (4 + 6) / 10 = 1 s.
  const float disc = _vy * _vy + 2.0f * _gravity * _height;
  if (disc <= 0) return 0.0f;
  return std::max(0.0f, (_vy + std::sqrt(disc)) / _gravity);
}

}  // namespace launch
