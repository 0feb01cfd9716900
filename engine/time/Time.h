#pragma once
// The frame clock of a scene: scaled game time, unscaled real time and the fixed physics step.
#include <cstdint>

namespace engine {

struct Time {
  static constexpr float kFixedStep = 1.0f / 60.0f;  ///< s

  float deltaTime = 0.0f;          ///< s, scaled; inside a fixed step it is the fixed step
  float unscaledDeltaTime = 0.0f;  ///< s
  float fixedDeltaTime = kFixedStep;
  float timeScale = 1.0f;
  float maximumDeltaTime = 1.0f / 3.0f;  ///< s, a longer frame is clamped to this
  double time = 0.0;           ///< s of game time since the scene started
  double unscaledTime = 0.0;   ///< s of real time since the scene started
  double fixedTime = 0.0;      ///< s of game time at the last fixed step
  uint64_t frameCount = 0;
  bool inFixedStep = false;
};

}  // namespace engine
