#pragma once
// The punch curve: a kick that swings out to the full punch, oscillates back and forth with a
// linearly shrinking swing, and settles exactly where it began.
namespace engine {

// Fraction of the punch vector at progress t in [0, 1]. `vibrato` is the number of half swings
// per second (at least one over the whole punch); `elasticity` in [0, 1] scales the swings back
// past the start (0: it only ever moves outwards, 1: it swings back as far as it went out).
float PunchCurve(float t, float duration, int vibrato, float elasticity);

}  // namespace engine
