#pragma once
// Interface-free timeline of a gate opening: where the lock and the sliding door are at each
// moment after the opening starts. The gate component samples it every frame.
namespace gatetime {

inline constexpr float kShakeStart = 0.5f;     ///< s: the lock starts shaking
inline constexpr float kShakeDuration = 0.8f;  ///< s
inline constexpr float kShakeDegrees = 40.0f;  ///< punch around the screen axis
inline constexpr int kShakeVibrato = 20;
inline constexpr float kShakeElasticity = 1.0f;
inline constexpr float kGrowStart = 1.5f;     ///< s: the lock swells before it vanishes
inline constexpr float kGrowDuration = 0.5f;  ///< s
inline constexpr float kGrowScale = 1.5f;
inline constexpr float kSlideStart = 2.0f;     ///< s: the door slides aside
inline constexpr float kSlideDuration = 1.0f;  ///< s
inline constexpr float kDoorOpenX = -700.0f;
inline constexpr float kDoorClosedX = 100.0f;
inline constexpr float kEnd = kSlideStart + kSlideDuration;

struct GatePose {
  float lockAngle = 0.0f;  ///< degrees around the screen axis
  float lockScale = 1.0f;  ///< absolute scale of the lock
  bool lockShown = true;
  float doorX = kDoorClosedX;
  bool finished = false;  ///< the door is open: the gift and the refresh follow
};

// The pose `_t` seconds into the opening, for a lock whose resting scale is `_lockScale` and a
// door that starts at `_doorFromX`. Before the start the gate is as it was; from the end on it
// is open, with the lock hidden at its resting scale.
GatePose GatePoseAt(float _t, float _lockScale, float _doorFromX);

}  // namespace gatetime
