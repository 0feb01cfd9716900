// The launch's arc shared by the CPU racer and the autoplay pilot: the aim it gives carries a
// body launched at the launch speed through the target, and the time to come down to a plane.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/time/Time.h"
#include "gameplay/LaunchArc.h"

namespace {

constexpr float kG = 5.3f;

// Height of a body launched from `start` (raised by the arc's start height) at `aim` degrees
// from the vertical, once it has come `distance` along the ground.
float HeightAt(const engine::Vec3& start, float aim, float distance) {
  const float a = aim * engine::kDeg2Rad;
  const float vx = launch::kSpeed * std::sin(a), vy = launch::kSpeed * std::cos(a);
  const float t = distance / vx;
  return start.y + launch::kArcStartHeight + vy * t - 0.5f * kG * t * t;
}

TEST(LaunchArc, TheAimCarriesTheLaunchThroughTheTarget) {
  struct Case {
    engine::Vec3 start, finish;
    const char* why;
  } cases[] = {
      {{0, 3, 0}, {0, 0, 3}, "a drop, straight ahead"},
      {{0, 0, 0}, {0, 0, 2}, "level ground"},
      {{1, 4, -2}, {3, 0, 1}, "a drop across both axes"},
      {{0, 0, 0}, {0, 1.2f, 1.5f}, "up a step"},
  };
  for (const auto& c : cases) {
    const float aim = launch::ArcAim(c.start, c.finish, launch::kSpeed, kG);
    ASSERT_GT(aim, 0.0f) << c.why;
    ASSERT_LT(aim, 90.0f) << c.why;
    const float distance = std::hypot(c.finish.x - c.start.x, c.finish.z - c.start.z);
    EXPECT_NEAR(HeightAt(c.start, aim, distance), c.finish.y, 1e-3f) << c.why << ": aim " << aim;
    // The higher of the two arcs: steeper than 45 degrees of elevation.
    EXPECT_LT(aim, 45.0f) << c.why;
  }
}

TEST(LaunchArc, ExtraReachAimsFurtherAndOutOfReachIsLevel) {
  const engine::Vec3 start(0, 3, 0), finish(0, 0, 3);
  const float plain = launch::ArcAim(start, finish, launch::kSpeed, kG);
  const float further = launch::ArcAim(start, finish, launch::kSpeed, kG, 0.3f);
  EXPECT_GT(further, plain) << "the higher arc leans further forward to reach further";
  EXPECT_NEAR(HeightAt(start, further, 3.3f), finish.y, 1e-3f);
  EXPECT_FLOAT_EQ(launch::ArcAim({0, 0, 0}, {0, 0, 100}, launch::kSpeed, kG), 90.0f) << "no arc gets there";
}

TEST(LaunchArc, ThePushOverOneStepIsTheLaunchSpeed) {
  EXPECT_NEAR(launch::kPush * engine::Time::kFixedStep, launch::kSpeed, 1e-5f);
}

TEST(LaunchArc, TimeToPlane) {
  struct Case {
    float height, vy, gravity, expected;
  } cases[] = {
      {0.0f, 0.0f, kG, 0.0f},                            // already there
      {-1.0f, -2.0f, kG, 0.0f},                          // already below
      {2.65f, 0.0f, kG, 1.0f},                           // dropped from rest
      {0.0f, 5.3f, kG, 2.0f},                            // thrown up from the plane: up and back
      {1.0f, -3.0f, kG, (-3.0f + std::sqrt(9.0f + 2 * kG)) / kG},
      {2.0f, -4.0f, 0.0f, 0.5f},                         // no gravity: falling at its speed
      {2.0f, 1.0f, 0.0f, 0.0f},                          // no gravity, rising: never
  };
  for (const auto& c : cases)
    EXPECT_NEAR(launch::TimeToPlane(c.height, c.vy, c.gravity), c.expected, 1e-4f)
        << c.height << " " << c.vy << " " << c.gravity;
}

}  // namespace
