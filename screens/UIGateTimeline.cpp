/*
 * Computes the pose of an opening gate from the elapsed time alone and keeps no state, so moments
 * can be sampled in any order.
 */
#include "screens/UIGateTimeline.h"

#include <algorithm>

#include "engine/tween/Ease.h"
#include "engine/tween/Punch.h"

namespace gatetime {

GatePose GatePoseAt(float _t, float _lockScale, float _doorFromX) {
  GatePose p;
  p.lockScale = _lockScale;
  p.doorX = _doorFromX;
  // The end is exclusive: from 1.3 s on the angle is back at its default of 0.
  if (_t >= kShakeStart && _t < kShakeStart + kShakeDuration)
    p.lockAngle = kShakeDegrees * engine::PunchCurve((_t - kShakeStart) / kShakeDuration, kShakeDuration,
                                                     kShakeVibrato, kShakeElasticity);
  if (_t >= kGrowStart && _t < kGrowStart + kGrowDuration) {
    const float k = engine::Evaluate(engine::Ease::OutQuad, (_t - kGrowStart) / kGrowDuration);
    p.lockScale = _lockScale + (kGrowScale - _lockScale) * k;
  }
  if (_t >= kGrowStart + kGrowDuration) p.lockShown = false;
  if (_t >= kSlideStart) {
    const float u = std::clamp((_t - kSlideStart) / kSlideDuration, 0.0f, 1.0f);
    // At 2.5 s u is 0.5 and the cubic ease gives 0.125, so a door from 100 stands at 100 - 800 *
    // 0.125 = 0.
    p.doorX = _doorFromX + (kDoorOpenX - _doorFromX) * engine::Evaluate(engine::Ease::InCubic, u);
  }
  p.finished = _t >= kEnd;
  return p;
}

}  // namespace gatetime
