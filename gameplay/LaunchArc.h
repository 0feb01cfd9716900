#pragma once
// The launch and its arc, one rule for everyone who launches a racer or predicts where one comes
// down: the player's standing launch, the CPU racer's aim, the bar's release and the autoplay
// pilot all read these.
//
// A standing launch pushes the body with kPush for one fixed step whatever the rig's mass, so it
// leaves at kSpeed along the aim (degrees from the vertical, towards the racer's facing). The
// aim that reaches a point is worked out for that speed, from kArcStartHeight over the start.
#include "engine/core/Math.h"

namespace launch {

inline constexpr float kPush = 300.0f;             ///< m/s² for one fixed step
inline constexpr float kSpeed = 5.0f;              ///< m/s, kPush over one fixed step
inline constexpr float kArcStartHeight = 1.0f;     ///< m, the arc's start over the start marker
inline constexpr float kRailReleaseBoost = 1.15f;  ///< letting go of a bar multiplies the body's speed by this
// The first tutorial level launches only once the aim timer (which runs at the aiming speed)
// reached this.
inline constexpr float kTutorialAimDuration = 0.7f;  ///< s of the aim timer

// The launch angle, degrees from the vertical, whose arc at `_speed` under `_gravity` (> 0, the
// magnitude) goes from kArcStartHeight over `_start` through `_finish`, the higher of the two
// solutions. `_extraReach` (m) lengthens the horizontal distance aimed for. 90 when no arc at
// that speed gets there.
float ArcAim(const engine::Vec3& _start, const engine::Vec3& _finish, float _speed, float _gravity, float _extraReach = 0);

// Seconds until a body `_height` over a plane, rising at `_vy`, comes down to it under `_gravity`
// (the magnitude); 0 when it is already there or below. Without gravity: the time a falling
// body takes at its speed.
float TimeToPlane(float _height, float _vy, float _gravity);

}  // namespace launch
