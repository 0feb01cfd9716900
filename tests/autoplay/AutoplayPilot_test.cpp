// The autoplay pilot's decisions on small made-up jumps: the number of turns it flies to, a
// whole flight against a body that turns as the ragdoll does (upright at touchdown, more turns
// and a later last release for a higher drop, no spin when the flight is too short, a bounce),
// the aim chosen over flat ground, a crash strip and a trampoline, the wait for moving
// obstacles, and the touches the first tutorial waits for.
#include <gtest/gtest.h>

#include <cmath>

#include "autoplay/AutoplayPilot.h"

namespace {

constexpr float kG = 5.3f;
constexpr float kDt = 1.0f / 60.0f;

TEST(AutoplayPilot, ChoosesTheTurnsItCanReach) {
  struct Case {
    float coastEnd, holdEnd, expected;
    const char* why;
  } cases[] = {
      {10, 200, 0, "too short for a flip: no spin"},
      {10, 420, 360, "one flip with the margin in hand"},
      {100, 370, 360, "the coast passes upright: the flip without the margin"},
      {100, 200, 0, "neither upright in reach: the nearer one"},
      {60, 330, 360, "neither upright in reach: the nearer one"},
      {350, 500, 360, "the coast alone ends upright"},
      {120, 800, 720, "two flips and a little"},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(AutoplayPilot::ChooseGoal(c.coastEnd, c.holdEnd, 1.0f, 45.0f), c.expected) << c.why;
    EXPECT_FLOAT_EQ(AutoplayPilot::ChooseGoal(-c.coastEnd, -c.holdEnd, -1.0f, 45.0f), -c.expected) << c.why;
  }
}

TEST(AutoplayPilot, CoastAndHoldTurns) {
  const SpinModel m = SpinModel::Standing();
  // Let go at the coast rate: it keeps turning at that rate.
  EXPECT_NEAR(AutoplayPilot::CoastTurn(m, m.coastRate, 1.0f), m.coastRate, 1e-3f);
  // Let go fast: more than the coast, less than the held rate.
  const float fast = AutoplayPilot::CoastTurn(m, m.holdRate, 1.0f);
  EXPECT_GT(fast, m.coastRate);
  EXPECT_LT(fast, m.holdRate);
  // Held longer turns further.
  EXPECT_GT(AutoplayPilot::HoldTurn(m, m.coastRate, 0.6f, 1.0f), AutoplayPilot::HoldTurn(m, m.coastRate, 0.3f, 1.0f));
  EXPECT_NEAR(AutoplayPilot::HoldTurn(m, m.coastRate, 0.0f, 1.0f), AutoplayPilot::CoastTurn(m, m.coastRate, 1.0f), 1e-3f);
}

// A body that flies ballistically and turns as the model says, pitch signed as the tilt (a
// standing front flip turns it down). It lands when its origin comes to the plane.
struct FakeFlight {
  SpinModel model = SpinModel::Standing();
  engine::Vec3 position{0}, velocity{0};
  float pitch = 0, rate = 0;
  bool held = false, collided = false;
  int frames = 0, lastRelease = -1;
  float padY = -100;  // a trampoline the probe does not report: a bounce when coming down to it
  bool bounced = false;

  PilotBody Body() const {
    PilotBody b;
    b.position = position;
    b.velocity = velocity;
    b.pitch = std::remainder(pitch, 360.0f);
    b.jumped = true;
    b.collided = collided;
    b.hasGround = true;
    b.groundY = 0;
    b.dt = kDt;
    return b;
  }
  void Step() {
    ++frames;
    const float goal = held ? model.holdRate : model.coastRate;
    const float tau = held ? model.holdTime : model.coastTime;
    rate = goal + (rate - goal) * std::exp(-kDt / tau);
    pitch -= rate * kDt;
    position += velocity * kDt;
    velocity.y -= kG * kDt;
    if (!bounced && velocity.y < 0 && position.y <= padY) {
      bounced = true;
      velocity.y = 5;
      rate = 0;
    }
    if (position.y <= model.rootAboveFeet) collided = true;
  }
};

struct FlightResult {
  float pitch;
  int presses, lastRelease;
};

// Sweeps the aim until the pilot lets go, then flies the fake body under the pilot's presses
// until the flight ends (or 20 s pass).
void AimAndFly(AutoplayPilot& pilot, const PilotJump& jump, FakeFlight& f, float aimStep) {
  PilotBody aim;
  pilot.BeginAim(jump, aim);
  for (int i = 0; i < 700 && !pilot.AimFrame(aim); ++i) aim.aimAngle += aimStep;
  while (pilot.Flying() && f.frames < 1200) {
    switch (pilot.FlyFrame(f.Body())) {
      case AutoplayPilot::Act::Press: f.held = true; break;
      case AutoplayPilot::Act::Release:
        f.held = false;
        f.lastRelease = f.frames;
        break;
      case AutoplayPilot::Act::None: break;
    }
    if (pilot.Flying()) f.Step();
  }
}

FlightResult Fly(float height, float vy) {
  PilotJump jump;
  jump.gravity = kG;
  jump.start = engine::Vec3(0, height, 0);
  jump.target = engine::Vec3(0, 0, 4);
  AutoplayPilot pilot;
  pilot.SetModel(SpinModel::Standing());
  FakeFlight f;
  f.position = jump.start;
  f.velocity = engine::Vec3(0, vy, 2.2f);
  f.rate = f.model.coastRate;
  AimAndFly(pilot, jump, f, 0.5f);
  return {f.pitch, pilot.presses(), f.lastRelease};
}

float Upright(float pitch) { return std::fabs(std::remainder(pitch, 360.0f)); }

TEST(AutoplayPilot, FliesToUprightAtTouchdown) {
  // A hop too short for a flip: no spin at all.
  const FlightResult hop = Fly(0.0f, 0.0f);
  EXPECT_EQ(hop.presses, 0);
  EXPECT_LT(Upright(hop.pitch), 35.0f) << hop.pitch;
  // Higher and higher drops: upright each time, never fewer turns, and when there are more
  // turns the spin is let go later.
  long previousTurns = 0;
  int previousRelease = -1;
  for (float height : {0.5f, 1.5f, 4.0f, 7.0f, 11.0f, 16.0f}) {
    const FlightResult r = Fly(height, 4.5f);
    EXPECT_LT(Upright(r.pitch), 15.0f) << "drop " << height << " ends at " << r.pitch;
    const long turns = std::lround(-r.pitch / 360.0f);
    EXPECT_GE(turns, std::max(1L, previousTurns)) << "drop " << height;
    if (turns > previousTurns) {
      EXPECT_GT(r.lastRelease, previousRelease) << "drop " << height;
    }
    previousTurns = turns;
    previousRelease = r.lastRelease;
  }
  EXPECT_GE(previousTurns, 3);
}

TEST(AutoplayPilot, PressesAgainWhenTheCoastFallsShort) {
  // The body slows more than the model expects once let go: the pilot presses again.
  PilotJump jump;
  jump.gravity = kG;
  jump.start = engine::Vec3(0, 5, 0);
  AutoplayPilot pilot;
  pilot.SetModel(SpinModel::Standing());
  FakeFlight f;
  f.model.coastRate = 20;  // the body's real coast
  f.position = jump.start;
  f.velocity = engine::Vec3(0, 4.5f, 2.2f);
  AimAndFly(pilot, jump, f, 1.0f);
  EXPECT_GE(pilot.presses(), 2);
  EXPECT_LT(Upright(f.pitch), 20.0f) << f.pitch;
}

TEST(AutoplayPilot, PlansTheTurnsAnewAfterABounce) {
  PilotJump jump;
  jump.gravity = kG;
  jump.start = engine::Vec3(0, 6, 0);
  AutoplayPilot pilot;
  pilot.SetModel(SpinModel::Standing());
  FakeFlight f;
  f.padY = 1.0f;
  f.position = jump.start;
  f.velocity = engine::Vec3(0, 4.5f, 2.2f);
  AimAndFly(pilot, jump, f, 1.0f);
  ASSERT_TRUE(f.bounced);
  EXPECT_LT(Upright(f.pitch), 20.0f) << f.pitch;
}

// Level surfaces for the aim: flat ground at y 0 with optional strips along z.
struct Strip {
  float z0, z1;
  ProbeHit::Kind kind;
  float y = 0;
};

SurfaceProbe Surfaces(std::vector<Strip> strips) {
  return [strips](const engine::Vec3& from, const engine::Vec3& to) {
    ProbeHit hit;
    for (const auto& s : strips) {
      if (from.y >= s.y && to.y < s.y) {
        const float k = (from.y - s.y) / (from.y - to.y);
        const engine::Vec3 p = from + (to - from) * k;
        if (p.z >= s.z0 && p.z <= s.z1) return ProbeHit{s.kind, p};
      }
    }
    if (from.y >= 0 && to.y < 0) {
      const float k = from.y / (from.y - to.y);
      hit.kind = ProbeHit::Ground;
      hit.point = from + (to - from) * k;
    }
    return hit;
  };
}

PilotJump AimJump(float targetZ, std::vector<Strip> strips) {
  PilotJump j;
  j.gravity = kG;
  j.start = engine::Vec3(0, 3, 0);
  j.target = engine::Vec3(0, 0, targetZ);
  j.probe = Surfaces(std::move(strips));
  return j;
}

TEST(AutoplayPilot, AimsWhereTheArcComesDown) {
  // A back flip's range is negative (the racer turned round, `forward` already the launch's
  // way): the same arc, its aim signed.
  for (const bool back : {false, true})
    for (float z : {3.0f, 4.5f, 6.0f}) {
      PilotJump j = AimJump(z, {});
      if (back) {
        j.minAngle = -j.minAngle;
        j.maxAngle = -j.maxAngle;
      }
      const float aim = AutoplayPilot::ChooseAim(j);
      const ProbeHit hit = AutoplayPilot::Landing(j, aim);
      ASSERT_EQ(hit.kind, ProbeHit::Ground) << (back ? "back " : "") << "aim " << aim;
      EXPECT_NEAR(hit.point.z, z, 0.25f) << (back ? "back " : "") << "aim " << aim;
      EXPECT_EQ(aim < 0, back);
      EXPECT_EQ(AutoplayPilot::ArcAim(j) < 0, back);
    }
}

TEST(AutoplayPilot, AimAvoidsACrashStripAndUsesATrampoline) {
  // A crash strip right over the target's near half: the aim comes down beyond it.
  const PilotJump crash = AimJump(4.5f, {{3.0f, 4.6f, ProbeHit::Crash, 0.3f}});
  const ProbeHit past = AutoplayPilot::Landing(crash, AutoplayPilot::ChooseAim(crash));
  EXPECT_EQ(past.kind, ProbeHit::Ground);
  EXPECT_GT(past.point.z, 4.6f);
  // A pad half way: the aim comes down on its middle, from where the bounce carries on.
  const PilotJump pad = AimJump(12.0f, {{2.5f, 4.3f, ProbeHit::Bounce, 0.5f}});
  const float aim = AutoplayPilot::ChooseAim(pad);
  PilotJump noBounce = pad;
  noBounce.probe = Surfaces({{2.5f, 4.3f, ProbeHit::Ground, 0.5f}});
  EXPECT_NEAR(AutoplayPilot::Landing(noBounce, aim).point.z, 3.4f, 0.35f);
  EXPECT_TRUE(AutoplayPilot::Landing(pad, aim).bounced);
}

// Frames until the pilot lets go of an aim that swings over the range as the game's does;
// `clearFrom`: the frame from which moving obstacles leave the arc (negative: no obstacles).
int FramesToRelease(int clearFrom) {
  PilotJump jump;
  jump.gravity = kG;
  jump.start = engine::Vec3(0, 3, 0);
  jump.target = engine::Vec3(0, 0, 4);
  int frames = 1;
  if (clearFrom >= 0)
    jump.clearNow = [&frames, clearFrom](const engine::Vec3&, const engine::Vec3&) { return frames >= clearFrom; };
  AutoplayPilot pilot;
  PilotBody b;
  b.aimAngle = jump.minAngle;
  pilot.BeginAim(jump, b);
  for (; frames < 2000 && !pilot.AimFrame(b); ++frames)
    b.aimAngle = 25.0f - 20.0f * std::cos(static_cast<float>(frames) * kDt * 2.0f * 3.14159f / 4.3f);
  return frames;
}

TEST(AutoplayPilot, WaitsForMovingObstaclesToLeaveTheArc) {
  const int free = FramesToRelease(-1);
  EXPECT_LT(free, 200);
  // In the way at the first pass: the release comes at the next pass after the arc clears.
  const int later = FramesToRelease(free + 20);
  EXPECT_GT(later, free + 20);
  EXPECT_LT(later, 240);
  // Never clear: the aim still goes, after a few seconds.
  const int anyway = FramesToRelease(100000);
  EXPECT_GE(anyway, 240);
  EXPECT_LT(anyway, 601);
}

TEST(AutoplayPilot, TouchesTheStoppedTutorial) {
  for (bool tutorial : {false, true}) {
    PilotJump jump;
    jump.tutorial = tutorial;
    jump.start = engine::Vec3(0, 3, 0);
    AutoplayPilot pilot;
    PilotBody b;
    pilot.BeginAim(jump, b);
    while (!pilot.AimFrame(b)) b.aimAngle += 1;
    b.jumped = true;
    b.position = jump.start;
    for (int i = 0; i < 3; ++i) pilot.FlyFrame(b);
    b.dt = 0;  // the game stands still
    const auto first = pilot.FlyFrame(b);
    EXPECT_EQ(first, tutorial ? AutoplayPilot::Act::Press : AutoplayPilot::Act::None);
    int touches = first == AutoplayPilot::Act::None ? 0 : 1;
    for (int i = 0; i < 12; ++i) touches += pilot.FlyFrame(b) == AutoplayPilot::Act::None ? 0 : 1;
    EXPECT_EQ(touches, tutorial ? 4 : 0) << "one touch every few frames, not every frame";
  }
}

TEST(AutoplayPilot, TutorialAimIsHeldLongEnough) {
  PilotJump jump;
  jump.minAimSeconds = 1.0f;
  jump.start = engine::Vec3(0, 3, 0);
  jump.hasZone = false;  // the middle of the range: 25
  AutoplayPilot pilot;
  PilotBody b;
  b.aimAngle = 25;  // already pointing there
  pilot.BeginAim(jump, b);
  int frames = 1;
  while (!pilot.AimFrame(b)) ++frames;
  EXPECT_GE(frames, 60);
}

}  // namespace
