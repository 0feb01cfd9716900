#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"
#include "engine/tween/Punch.h"

namespace {

using engine::Ease;
using engine::Evaluate;

struct EaseCase {
  Ease ease;
  const char* name;
  float atHalf;
  float t2, v2;  // one more known point
};

// Known values worked out by hand from the closed forms.
const EaseCase kCases[] = {
    {Ease::Linear, "Linear", 0.5f, 0.25f, 0.25f},
    {Ease::InQuad, "InQuad", 0.25f, 0.2f, 0.04f},
    {Ease::OutQuad, "OutQuad", 0.75f, 0.2f, 0.36f},
    {Ease::InOutQuad, "InOutQuad", 0.5f, 0.25f, 0.125f},
    {Ease::InCubic, "InCubic", 0.125f, 0.2f, 0.008f},
    {Ease::OutCubic, "OutCubic", 0.875f, 0.2f, 0.488f},
    {Ease::InOutCubic, "InOutCubic", 0.5f, 0.25f, 0.0625f},
    {Ease::InSine, "InSine", 1.0f - std::sqrt(0.5f), 1.0f / 3.0f, 1.0f - std::cos(3.14159265f / 6.0f)},
    {Ease::OutSine, "OutSine", std::sqrt(0.5f), 1.0f / 3.0f, 0.5f},
    {Ease::InOutSine, "InOutSine", 0.5f, 0.25f, (1.0f - std::sqrt(0.5f)) / 2.0f},
    {Ease::InExpo, "InExpo", 0.03125f, 0.9f, 0.5f},
    {Ease::OutExpo, "OutExpo", 0.96875f, 0.1f, 0.5f},
    // (s + 1) u^3 + s u^2 + 1 with u = -0.5, s = 1.70158.
    {Ease::OutBack, "OutBack", 1.0876975f, 0.8f, 1.0f + 2.70158f * -0.008f + 1.70158f * 0.04f},
    {Ease::InBack, "InBack", 2.70158f * 0.125f - 1.70158f * 0.25f, 0.2f, 2.70158f * 0.008f - 1.70158f * 0.04f},
    // The arcs of the bounce: 7.5625 t^2 below 1/2.75, then (t - 1.5/2.75) and so on.
    {Ease::OutBounce, "OutBounce", 0.765625f, 0.2f, 0.3025f},
    // 2^(-10t) sin((10t - 0.75) 2pi/3) + 1.
    {Ease::OutElastic, "OutElastic", 1.0f + 0.03125f * std::sin((5.0f - 0.75f) * 2.0f * 3.14159265f / 3.0f), 0.1f,
     1.0f + 0.5f * std::sin(0.25f * 2.0f * 3.14159265f / 3.0f)},
};

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndPassesItsKnownPoints) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(Evaluate(c.ease, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(Evaluate(c.ease, 1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.atHalf, 1e-5f);
    EXPECT_NEAR(Evaluate(c.ease, c.t2), c.v2, 1e-5f);
    Ease parsed = Ease::Linear;
    ASSERT_TRUE(engine::ParseEase(c.name, parsed));
    EXPECT_EQ(parsed, c.ease);
  }
  Ease none;
  EXPECT_FALSE(engine::ParseEase("Wobbly", none));
}

TEST(Ease, BounceArcsMeetAtTheirJoins) {
  for (float j : {1.0f / 2.75f, 2.0f / 2.75f, 2.5f / 2.75f})
    EXPECT_NEAR(engine::BounceOut(j - 1e-4f), engine::BounceOut(j + 1e-4f), 2e-3f) << j;
  EXPECT_NEAR(engine::BounceOut(2.0f / 2.75f), 1.0f, 1e-5f);  // second arc lands on 1
}

TEST(Ease, BackOvershootScalesTheSwing) {
  engine::EaseParams none;
  none.overshoot = 0.0f;
  EXPECT_NEAR(Evaluate(Ease::OutBack, 0.5f, none), 0.875f, 1e-6f);  // plain cubic out
  engine::EaseParams big;
  big.overshoot = 1.70158f * 5.0f;  // the button squash's power 5
  float peak = 0.0f, plainPeak = 0.0f;
  for (int i = 0; i <= 100; ++i) {
    peak = std::max(peak, Evaluate(Ease::OutBack, i / 100.0f, big));
    plainPeak = std::max(plainPeak, Evaluate(Ease::OutBack, i / 100.0f));
  }
  EXPECT_NEAR(plainPeak, 1.1f, 0.01f);  // the usual 10 % overshoot
  EXPECT_GT(peak, 1.4f);
}

TEST(Ease, InputOutsideTheUnitRangeIsClamped) {
  EXPECT_EQ(Evaluate(Ease::OutCubic, -1.0f), 0.0f);
  EXPECT_EQ(Evaluate(Ease::OutCubic, 2.0f), 1.0f);
}

TEST(Punch, KicksOutSwingsBackByElasticityAndSettlesAtZero) {
  // 0.8 s at vibrato 20 gives 16 half swings: the first peaks at t = 1/32.
  EXPECT_EQ(engine::PunchCurve(0.0f, 0.8f, 20, 1.0f), 0.0f);
  EXPECT_EQ(engine::PunchCurve(1.0f, 0.8f, 20, 1.0f), 0.0f);
  EXPECT_NEAR(engine::PunchCurve(1.0f / 32.0f, 0.8f, 20, 1.0f), 1.0f - 1.0f / 32.0f, 1e-5f);
  EXPECT_NEAR(engine::PunchCurve(3.0f / 32.0f, 0.8f, 20, 1.0f), -(1.0f - 3.0f / 32.0f), 1e-5f);
  EXPECT_NEAR(engine::PunchCurve(3.0f / 32.0f, 0.8f, 20, 0.5f), -0.5f * (1.0f - 3.0f / 32.0f), 1e-5f);
  for (int i = 0; i <= 100; ++i) EXPECT_GE(engine::PunchCurve(i / 100.0f, 0.8f, 20, 0.0f), 0.0f);
  // Too short for one swing at this vibrato still kicks once.
  EXPECT_NEAR(engine::PunchCurve(0.5f, 0.01f, 1, 1.0f), 0.5f, 1e-5f);
}

}  // namespace
