// Framings of the gameplay and preview cameras for both camera styles and two screen shapes,
// the follow speeds, the back-flip heading and the shake's decay.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "gameplay/CameraFraming.h"

namespace {

using engine::Quat;
using engine::Vec3;

// Absolute tolerance for one component: loose enough for the float rounding of a few sines and
// products, tight against offsets that are written in tenths of a unit.
constexpr float kEps = 1e-4f;

void ExpectNear(const Vec3& a, const Vec3& b, float eps = kEps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Forward axis of a camera with Euler angles (pitch, yaw, 0): written out, not taken from the
// code under test.
Vec3 ForwardOf(float pitchDeg, float yawDeg) {
  float a = pitchDeg * engine::kDeg2Rad, b = yawDeg * engine::kDeg2Rad;
  // Positive pitch looks down, hence the minus on y, and yaw 0 looks along +z. Pitch 40 with yaw
  // -55 gives about (-0.627, -0.643, 0.439), a vector of length 1.
  return Vec3(std::cos(a) * std::sin(b), -std::sin(a), std::cos(a) * std::cos(b));
}

struct FramingCase {
  const char* name;
  cameraStyle style;
  int width, height;
  float pitch;       // extra pitch over the jump's own
  float f, u, r;     // steps along the jump's axes
  bool closer;       // one unit in along the camera's forward axis
};

class FlightFramingTest : public ::testing::TestWithParam<FramingCase> {};

TEST_P(FlightFramingTest, StandsAtTheStyleOffsetAndComesInOnTallScreens) {
  const FramingCase& c = GetParam();
  // A heading off the axes keeps the jump's forward and right steps apart: here f is (0.5, 0,
  // 0.866) and r is (0.866, 0, -0.5), so swapping them or flipping a sign moves the expected
  // position.
  const float heading = 30.0f;
  const Quat q = engine::EulerDegrees(0, heading, 0);
  const Vec3 f(std::sin(heading * engine::kDeg2Rad), 0, std::cos(heading * engine::kDeg2Rad));
  const Vec3 r(std::cos(heading * engine::kDeg2Rad), 0, -std::sin(heading * engine::kDeg2Rad));
  const Vec3 u(0, 1, 0);
  const Vec3 character(4, 2, -7), characterUp(0, 1, 0);

  const float aspect = camera::AspectRatio(c.width, c.height);
  const camera::Pose p = camera::FlightFraming(c.style, q, character, characterUp, aspect);

  const Vec3 forward = ForwardOf(c.pitch, heading - 55.0f);
  ExpectNear(p.forward(), forward);
  // The offset starts one character-up above the character. For DefaultPhone that is (4, 3, -7) -
  // f + 2u + 3r, about (6.098, 5, -9.366).
  Vec3 expected = character + characterUp + c.f * f + c.u * u + c.r * r;
  // Forward has length 1, so this shifts the expected position one unit against the view
  // direction; at pitch 40 that also raises it by sin 40, about 0.643.
  if (c.closer) expected -= forward;
  ExpectNear(p.position, expected);
}

INSTANTIATE_TEST_SUITE_P(
    StylesAndScreens, FlightFramingTest,
    ::testing::Values(FramingCase{"DefaultPhone", cameraStyle::Default, 1080, 1920, 40, -1, 2, 3, false},
                      FramingCase{"DefaultTall", cameraStyle::Default, 1080, 2400, 40, -1, 2, 3, true},
                      FramingCase{"LowPhone", cameraStyle::Low, 1080, 1920, 15, -1.2f, 1, 3.2f, false},
                      FramingCase{"LowTall", cameraStyle::Low, 1080, 2400, 15, -1.2f, 1, 3.2f, true}),
    [](const ::testing::TestParamInfo<FramingCase>& p) { return std::string(p.param.name); });

TEST(CameraFraming, TallScreenThresholdSitsBetweenSixteenNineAndTwentyNine) {
  EXPECT_NEAR(camera::AspectRatio(1080, 1920), 1.778f, 1e-3f);
  EXPECT_NEAR(camera::AspectRatio(1080, 2400), 2.222f, 1e-3f);
  EXPECT_FALSE(camera::IsTallScreen(camera::AspectRatio(1080, 1920)));
  EXPECT_TRUE(camera::IsTallScreen(camera::AspectRatio(1080, 2400)));
  // Just above 16:9 must still count as not tall, which leaves the switch somewhere between 1.8
  // and 2.222.
  EXPECT_FALSE(camera::IsTallScreen(1.8f));
  EXPECT_EQ(camera::AspectRatio(0, 0), 1.0f);  // a window not yet sized
}

TEST(CameraFraming, LowStyleIsFlatterAndCloserThanDefault) {
  // The quaternion takes w first, so this is the identity: heading along +z, right along +x.
  const Quat q(1, 0, 0, 0);
  const Vec3 c(0, 0, 0);
  const camera::Pose low = camera::FlightFraming(cameraStyle::Low, q, c, Vec3(0, 1, 0), 1.78f);
  const camera::Pose def = camera::FlightFraming(cameraStyle::Default, q, c, Vec3(0, 1, 0), 1.78f);
  // The y components are -sin 15, about -0.259, against -sin 40, about -0.643. The heights below
  // are 2 and 3, because 1.78 is not a tall screen and adds no further step.
  EXPECT_GT(low.forward().y, def.forward().y);  // looks down less
  EXPECT_LT(low.position.y, def.position.y);
  // Both look 55 degrees to the side of the heading.
  for (const auto& p : {low, def}) {
    // Dropping y leaves only the heading, so the two different pitches cannot affect the angle. In
    // the next line x comes first in atan2 because yaw is measured from +z.
    Vec3 flat = glm::normalize(Vec3(p.forward().x, 0, p.forward().z));
    EXPECT_NEAR(std::atan2(flat.x, flat.z) * engine::kRad2Deg, -55.0f, 1e-3f);
  }
}

struct HipsCase {
  cameraStyle style;
  float pitch, f, u, r;
};

TEST(CameraFraming, HipsFramingPerStyleIgnoresTallScreens) {
  const Quat q(1, 0, 0, 0);
  const Vec3 hips(1, 0.5f, 2);
  for (const HipsCase& c : {HipsCase{cameraStyle::Default, 40, -2, 3, 3}, HipsCase{cameraStyle::Low, 15, -1.3f, 1.5f, 3.3f}}) {
    const camera::Pose p = camera::HipsFraming(c.style, q, hips);
    // The steps start at the hips themselves, with no up vector added, and the call takes no
    // aspect ratio. With the identity heading they map straight to x, y, z: Default gives (1, 0.5,
    // 2) + (3, 3, -2) = (4, 3.5, 0).
    ExpectNear(p.position, hips + Vec3(c.r, c.u, c.f));
    ExpectNear(p.forward(), ForwardOf(c.pitch, -55.0f));
  }
}

TEST(CameraFraming, PreviewUsesTheDefaultPitchWithItsOwnSideStep) {
  const Quat q = engine::EulerDegrees(0, 90, 0);  // heading along +x: f = +x, r = -z
  const Vec3 target(0, 1, 0), up(0, 1, 0);
  const camera::Pose phone = camera::PreviewFraming(q, target, up, 1.78f);
  // One step back is -x and two steps to the right are -z, so the camera stands at (-1, 4, -2).
  // The side step is 2 here, where the flight framing in the Default style uses 3.
  ExpectNear(phone.position, target + up + Vec3(-1, 2, -2));
  const camera::Pose tall = camera::PreviewFraming(q, target, up, 2.22f);
  // Yaw 35 is the heading of 90 less the 55 degrees to the side.
  ExpectNear(tall.position, phone.position - ForwardOf(40, 35));
}

TEST(CameraFraming, FollowFractionBySnapAndPhase) {
  const float dt = 1.0f / 60.0f;
  // The snap flag wins whatever the second flag says. Without it the rate is 10 or 3 per second,
  // so a 60 Hz frame covers about 0.167 or 0.05 of the way, and half a second would give 5 if it
  // were not capped at 1.
  EXPECT_FLOAT_EQ(camera::FollowFraction(true, false, dt), 1.0f);
  EXPECT_FLOAT_EQ(camera::FollowFraction(true, true, dt), 1.0f);
  EXPECT_FLOAT_EQ(camera::FollowFraction(false, false, dt), 10 * dt);
  EXPECT_FLOAT_EQ(camera::FollowFraction(false, true, dt), 3 * dt);
  EXPECT_FLOAT_EQ(camera::FollowFraction(false, false, 0.5f), 1.0f);  // a long frame never overshoots
  EXPECT_FLOAT_EQ(camera::FollowFraction(false, true, 0.0f), 0.0f);   // paused
  EXPECT_FLOAT_EQ(camera::HipsFollowFraction(1.0f), 1.0f);
}

TEST(CameraFraming, BackFlipTurnsTheHeadingHalfWayRound) {
  // The pitch of 10 makes the racer's up differ from the world's. A half turn about world up would
  // keep forward.y at about -0.174, while the exact opposite needs +0.174.
  const Quat racer = engine::EulerDegrees(10, 20, 0);
  const Quat front = camera::ReferenceRotation(racer, 0);
  const Quat back = camera::ReferenceRotation(racer, 1);
  ExpectNear(front * engine::kForward, racer * engine::kForward);
  ExpectNear(back * engine::kForward, -(racer * engine::kForward));
  // A half turn about the right axis would reverse forward as well, but would also turn the racer
  // upside down; this check tells the two apart.
  ExpectNear(back * engine::kUp, racer * engine::kUp);  // a yaw about the racer's own up
}

// ---- The view's corrections ----

TEST(CameraFraming, PulledInStandsTheMarginShortOfTheHitAndNeverPastTheBody) {
  const Vec3 look(0, 1, 0), wanted(0, 1, 4);
  struct Case {
    float hit, expectedZ;
  } cases[] = {{3.0f, 3.0f - camera::kSightMargin}, {0.05f, 0.0f}, {9.0f, 4.0f}};
  for (const auto& c : cases) ExpectNear(camera::PulledIn(look, wanted, c.hit), Vec3(0, 1, c.expectedZ));
  ExpectNear(camera::PulledIn(look, look, 1.0f), look);  // no line: where it is
}

// A camera at the origin looking along +z with a 90 degree lens on a square screen: a point at
// (x, y, z) is inside when |x| and |y| stay under z times the margins.
TEST(CameraFraming, StepBackToFrameIsWhatBringsEveryPointInsideTheMargins) {
  const camera::Pose pose{Quat(1, 0, 0, 0), Vec3(0)};
  const camera::Lens lens{1.0f, 1.0f};
  const float side = 1.0f - camera::kFrameMargin, up = 1.0f - 2.0f * camera::kHudStrip;
  struct Case {
    const char* what;
    Vec3 point;
    float back;
  } cases[] = {
      {"in the middle", Vec3(0, 0, 5), 0},
      {"out to the side", Vec3(3, 0, 2), 3 / side - 2},
      {"under the HUD strip", Vec3(0, 2, 2), 2 / up - 2},
      {"low: only the bottom margin", Vec3(0, -2, 2), 2 / side - 2},
      {"behind the camera", Vec3(0, 0, -1), camera::kFrameNearest + 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const float back = camera::StepBackToFrame(pose, lens, &c.point, 1);
    EXPECT_NEAR(back, c.back, 1e-4f);
    // Stepped back that far, the point sits on (or inside) the margins.
    const camera::Pose moved{pose.rotation, pose.position - pose.forward() * back};
    EXPECT_NEAR(camera::StepBackToFrame(moved, lens, &c.point, 1), 0.0f, 1e-4f);
  }
}

TEST(CameraFraming, LiftTurnsTheOffsetUpTowardsWorldUpAndNothingAboutTheVertical) {
  const Vec3 offset(3, 0, 0);
  ExpectNear(camera::Lifted(offset, 30), Vec3(3 * std::cos(glm::radians(30.0f)), 3 * std::sin(glm::radians(30.0f)), 0));
  ExpectNear(camera::Lifted(offset, 0), offset);
  ExpectNear(camera::Lifted(Vec3(0, 2, 0), 30), Vec3(0, 2, 0));  // straight above: no axis to turn about
}

// The turn onto a direction brings the forward axis onto it by the shortest way: the axes square
// to both directions stay put, so the camera does not roll. Degenerate directions keep the turn.
TEST(CameraFraming, TurnedTowardsBringsForwardOntoTheDirectionWithoutRoll) {
  struct Case {
    const char* name;
    Quat rotation;
    Vec3 direction;
    Vec3 forward;  // expected
  };
  const Quat pitched = engine::EulerDegrees(40, -55, 0);
  const Case cases[] = {
      {"a quarter turn right", Quat(1, 0, 0, 0), Vec3(3, 0, 0), Vec3(1, 0, 0)},
      {"down from a pitched camera", pitched, Vec3(0, -2, 0), Vec3(0, -1, 0)},
      {"a slight correction", pitched, pitched * Vec3(0.1f, 0, 1), glm::normalize(pitched * Vec3(0.1f, 0, 1))},
      {"already along it", pitched, pitched * Vec3(0, 0, 5), pitched * Vec3(0, 0, 1)},
      {"no direction", pitched, Vec3(0), pitched * Vec3(0, 0, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Quat turned = camera::TurnedTowards(c.rotation, c.direction);
    ExpectNear(turned * Vec3(0, 0, 1), c.forward);
    const Vec3 before = c.rotation * Vec3(0, 0, 1);
    const Vec3 square = glm::cross(before, c.forward);
    if (glm::length(square) > 1e-4f) {  // the axis of the turn itself is left where it was
      const Vec3 axis = glm::normalize(square);
      ExpectNear(turned * (glm::inverse(c.rotation) * axis), axis);
    }
  }
}

// ---- Shake ----

TEST(CameraShake, EndsAtHalfTheAskedTimeAndDecays) {
  engine::Random rng(3);
  camera::Shake s;
  s.Start(10, 0.3f, 0.5f, rng);
  EXPECT_TRUE(s.isShaking);
  // The start direction is random but mostly downward; the extra 1e-6 allows for float rounding at
  // the edge of the range.
  EXPECT_NEAR(s.m_shakeStartDir.y, -1.0f, 0.1f + 1e-6f);
  EXPECT_GE(s.m_shakeStartDir.x, 0.0f);
  EXPECT_LT(s.m_shakeStartDir.x, 0.1f);

  const float dt = 1.0f / 60.0f;
  float t = 0, firstHalfPeak = 0, secondHalfPeak = 0;
  // The time limit ends the loop if the shake never stops, so a failure shows in the checks below
  // instead of as a hang.
  while (s.isShaking && t < 1.0f) {
    s.CountDown(dt);
    Vec3 o = s.Advance(dt);
    t += dt;
    EXPECT_EQ(o.z, 0.0f);
    // The split lies just under half of the quarter second the shake lasts, so both peaks cover
    // several frames.
    if (t < 0.12f) firstHalfPeak = std::max(firstHalfPeak, std::fabs(o.y));
    else secondHalfPeak = std::max(secondHalfPeak, std::fabs(o.y));
  }
  // Half a second was asked for and about half of it is expected; the margin is just under two
  // frames.
  EXPECT_NEAR(t, 0.25f, 0.03f);
  EXPECT_GT(firstHalfPeak, 0.05f);
  EXPECT_LT(secondHalfPeak, firstHalfPeak);
  EXPECT_EQ(s.shakeOffset, Vec3(0));
  // Once over, the duration rests at 0 and the offset stays zero.
  for (int i = 0; i < 30; ++i) s.CountDown(dt);
  // Those 30 frames are another half second, more than can be left of the duration, so an exact 0
  // shows that the countdown stops there and does not go negative.
  EXPECT_EQ(s.shakeDuration, 0.0f);
  EXPECT_EQ(s.Advance(dt), Vec3(0));
}

TEST(CameraShake, ASecondShakeRestartsWithItsValues) {
  engine::Random rng(5);
  camera::Shake s;
  s.Start(10, 0.3f, 0.5f, rng);
  // Ten frames are about 0.167 s, short of the quarter second at which this shake ends, so the
  // second start interrupts one that is still running.
  for (int i = 0; i < 10; ++i) {
    s.CountDown(1.0f / 60);
    s.Advance(1.0f / 60);
  }
  s.Start(20, 1.0f, 2.0f, rng);
  EXPECT_TRUE(s.isShaking);
  EXPECT_EQ(s.shakeTimer, 0.0f);
  // The new duration replaces what was left of the first one and is not added to it.
  EXPECT_EQ(s.shakeDuration, 2.0f);
  EXPECT_EQ(s.m_shakeFrequency, 20.0f);
  EXPECT_EQ(s.m_shakeBounds, 1.0f);
}

}  // namespace
